// The special offer.
#include "game/skins/bg_special_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/skins/special_item_progress.h"

namespace sl::game {

void BGSpecialController::describe(TypeBuilder<BGSpecialController>& t) {
    t.field("specialCharacters", &BGSpecialController::specialCharacters)
        .field("CharacterImage", &BGSpecialController::CharacterImage)
        .field("Round", &BGSpecialController::Round)
        .field("RewardButton", &BGSpecialController::RewardButton)
        .field("gameControl", &BGSpecialController::gameControl)
        .field("WinPanel", &BGSpecialController::WinPanel)
        .handler("SetSpecialPackage", &BGSpecialController::SetSpecialPackage)
        .handler("NoThanksButton", &BGSpecialController::NoThanksButton);
}

void BGSpecialController::onEnable() {
    setActiveIfAlive(WinPanel, false);
    skinSetter.reset();
    EventController::videoRewarded.join(*this, &BGSpecialController::VideoBonuseRewarded);
    specialSkin = SpecialItemProgress::skin;
    const Skin* offer = specialSkin.get();
    if (!offer)
        return;
    for (const SpecialCharacter& c : specialCharacters) {
        if (c.name == offer->name) {
            if (RawImage* image = CharacterImage.get())
                image->texture = c.texture;
            break;
        }
    }
}

void BGSpecialController::onDisable() {
    EventController::videoRewarded.leave(*this, &BGSpecialController::VideoBonuseRewarded);
}

void BGSpecialController::onUpdate() {
    AdsManager* ads = AdsManager::_instance.get();
    ChangeRewardStatut(ads && ads->VerifRewarded());
    if (Image* round = Round.get())
        round->transform().rotate(Vec3::forward(), 0.1f);
}

void BGSpecialController::SetSpecialPackage() {
    IsBonuseReward = true;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kStartlevelSpecialTry));
}

void BGSpecialController::VideoBonuseRewarded(bool b) {
    if (!b || !IsBonuseReward)
        return;
    // Once: the scene change is on its way, a second answer changes nothing.
    IsBonuseReward = false;
    // Set after the scene change is asked for: that change ends the trial
    // running in this level, and must not end the one just won.
    leave();
    skinSetter = specialSkin;
}

void BGSpecialController::NoThanksButton(std::string /*s*/) {
    if (!GameControl::IsRewardedAfterWin) {
        if (AdsManager* ads = AdsManager::_instance.get())
            ads->ShowIntertiate(std::string(placements::kDefaultInterstitial));
    }
    leave();
}

void BGSpecialController::leave() {
    // The offer has been answered: the next win's panel is not held back
    // by a stale pending offer.
    SharedFlags::Topen = false;
    if (GameControl* control = gameControl.get())
        control->LoadScene();
    else
        logLine("BGSpecialController: no game controller to move on with");
}

void BGSpecialController::ChangeRewardStatut(bool b) {
    if (Button* button = RewardButton.get())
        button->interactable = b;
}

}  // namespace sl::game
