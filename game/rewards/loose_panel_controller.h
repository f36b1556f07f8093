// The loss panel's skip: a rewarded video moves the profile on to the next
// level and loads it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace sl::game {

class GameControl;

/// The request flag stays set for the rest of the scene (a closed video
/// leaves it waiting for a reward); the skip happens once, whatever the
/// number of rewards that reach it before the next scene is in place.
class LoosePanelController : public Component {
public:
    /// Clickable exactly when a video is ready.
    Ref<Button> SkipLevel;
    Ref<GameControl> gameControl;

    void OnclickSkipLevel();
    void VideoBonuseRewarded(bool b);

    bool videoRequested() const { return IsBonuseReward; }
    bool skipped() const { return skipped_; }

    static void describe(TypeBuilder<LoosePanelController>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    bool IsBonuseReward = false;
    bool skipped_ = false;
};

}  // namespace sl::game
