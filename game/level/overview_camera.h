// The view of the whole level a player gets before play: a virtual camera
// framing every enemy and hazard, live from the level's start until `gameStart`,
// after which the camera brain blends down to the follow camera. It stays off
// for the rest of the level (the skin menu switching the level off and on
// does not bring it back). The level opens on it with a cut, under the fading
// cover, so a Play pressed at once still blends down from the whole level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace sl::game {

/// On the level object's overview camera, beside its VirtualCamera.
class OverviewCamera : public Component {
public:
    /// Play has started: the overview is over for this level.
    bool over() const { return over_; }

    void GameStart(bool b);

    static void describe(TypeBuilder<OverviewCamera>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void show(bool on);
    /// Cuts the main camera's brain to the overview on the frame it goes live.
    void cutIn();

    bool over_ = false;
    bool opened_ = false;
};

}  // namespace sl::game
