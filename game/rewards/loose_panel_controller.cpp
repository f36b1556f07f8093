// Skipping a lost level for a video.
#include "game/rewards/loose_panel_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/coin_count.h"
#include "game/common/event_controller.h"
#include "game/level/game_control.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Lets the player pass a lost level by watching a rewarded video. OnclickSkipLevel asks for the
// video and marks the request; the answer arrives through the `videoRewarded` event, heard only
// while the component is enabled. A granted answer raises the profile's level, saves it, then
// loads the scene through `gameControl`.
void LoosePanelController::describe(TypeBuilder<LoosePanelController>& t) {
    t.field("SkipLevel", &LoosePanelController::SkipLevel)
        .field("gameControl", &LoosePanelController::gameControl)
        .handler("OnclickSkipLevel", &LoosePanelController::OnclickSkipLevel);
}

void LoosePanelController::onEnable() {
    EventController::videoRewarded.join(*this, &LoosePanelController::VideoBonuseRewarded);
}

void LoosePanelController::onDisable() {
    EventController::videoRewarded.leave(*this, &LoosePanelController::VideoBonuseRewarded);
}

void LoosePanelController::onUpdate() {
    if (Button* button = SkipLevel.get()) {
        AdsManager* ads = AdsManager::_instance.get();
        button->interactable = !skipped_ && ads && ads->VerifRewarded();
    }
}

void LoosePanelController::OnclickSkipLevel() {
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kFailSkipLevel));
    IsBonuseReward = true;
}

void LoosePanelController::VideoBonuseRewarded(bool b) {
    if (!b || !IsBonuseReward || skipped_)
        return;
    // Set before the save and the scene load, so another reward arriving meanwhile returns above
    // instead of raising the level twice.
    skipped_ = true;
    if (Singleton* profile = Singleton::_instance.get()) {
        // Saved before the load, so the file already holds the new level; at the 32-bit maximum
        // the level stays put.
        profile->level = CoinCount::addSaturated(profile->level, 1);
        profile->save();
    }
    if (GameControl* control = gameControl.get())
        control->LoadScene();
    else
        logLine("LoosePanelController: no game controller to load the next level");
}

}  // namespace sl::game
