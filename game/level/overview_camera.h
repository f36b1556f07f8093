// The view of the whole level a player gets before play: a virtual camera
// framing every enemy and hazard, live from the level's start until `gameStart`,
// after which the camera brain blends down to the follow camera. It stays off
// for the rest of the level (the skin menu switching the level off and on
// does not bring it back).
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

    bool over_ = false;
};

}  // namespace sl::game
