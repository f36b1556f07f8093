// The progress item screen.
#include "game/skins/progress_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/coin_count.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"
#include "game/skins/skin_icon.h"
#include "game/skins/skin_rules.h"

namespace sl::game {

namespace {

// Moves one catalogue item toward ownership and shows how far it has come. Enabling the screen
// runs SetupItem, where advance picks and changes a record in place, and cUrrentProgres keeps
// pointing at it for the later calls. ShowVideo sets IsWatched, and the reward event then takes a
// step off that record in VideoBonuseRewarded until it is owned and UseSKin may put it on.
// Catalogue changes are followed by a save through the profile, if there is one.
void save() {
    if (Singleton* profile = Singleton::_instance.get())
        profile->save();
}

}  // namespace

void ProgressManager::describe(TypeBuilder<ProgressManager>& t) {
    t.field("skins", &ProgressManager::skins)
        .field("ItemSkin", &ProgressManager::ItemSkin)
        .field("SlideItemSkin", &ProgressManager::SlideItemSkin)
        .field("NbVideo", &ProgressManager::NbVideo)
        .field("_watchButton", &ProgressManager::_watchButton)
        .field("UseButton", &ProgressManager::UseButton)
        .field("gameControl", &ProgressManager::gameControl)
        .handler("ShowItem", &ProgressManager::ShowItem)
        .handler("WatchVideo", &ProgressManager::WatchVideo)
        .handler("ShowVideo", &ProgressManager::ShowVideo)
        .handler("UseSKin", &ProgressManager::UseSKin)
        .handler("LoadNextScene", &ProgressManager::LoadNextScene);
}

void ProgressManager::onEnable() {
    SetupItem();
    EventController::videoRewarded.join(*this, &ProgressManager::VideoBonuseRewarded);
}

void ProgressManager::onDisable() {
    EventController::videoRewarded.leave(*this, &ProgressManager::VideoBonuseRewarded);
}

void ProgressManager::onUpdate() {
    if (Button* b = _watchButton.get()) {
        AdsManager* ads = AdsManager::_instance.get();
        b->interactable = ads && ads->VerifRewarded();
    }
}

Skin* ProgressManager::advance(Skins& skins) {
    for (Skin& s : skins.allSkins) {
        // A count of 3 comes down to 2 here. A record at 1 is passed over by both loops, so an
        // opening alone never makes an item owned; the last step needs a rewarded video.
        if (s.state == SkinState::none && s.inProgress && s.nbWatch >= 2) {
            s.nbWatch -= 1;
            return &s;
        }
    }
    for (Skin& s : skins.allSkins) {
        // Marking leaves the count alone: an item with 3 steps shows 3 on its first opening and 2
        // on the next.
        if (s.state == SkinState::none && s.nbWatch >= 2) {
            s.inProgress = true;
            return &s;
        }
    }
    return nullptr;
}

void ProgressManager::SetupItem() {
    GameControl* control = gameControl.get();
    if (Singleton* profile = Singleton::_instance.get(); profile && control) {
        profile->level = CoinCount::addSaturated(control->LevelIndex, 1);
        // Saved before the item search, so the new level is kept even when no item is left and the
        // screen exits early.
        profile->save();
    }
    Skins* catalogue = skins.get();
    Skin* item = catalogue ? advance(*catalogue) : nullptr;
    if (!item) {
        LoadNextScene();
        object().setActive(false);
        return;
    }
    save();
    cUrrentProgres = item;
    showItem();
}

void ProgressManager::showItem() {
    const Skin& s = *cUrrentProgres;
    showSprite(ItemSkin.get(), s.icon);
    showSprite(SlideItemSkin.get(), s.icon);
    // 4 steps left fill a quarter and 1 fills it all; a count of zero or less gives a full bar
    // instead of a division by zero.
    if (Image* bar = SlideItemSkin.get())
        bar->setFillAmount(s.nbWatch > 0 ? 1.0f / static_cast<float>(s.nbWatch) : 1.0f);
    showText(NbVideo, std::to_string(s.nbWatch));
}

void ProgressManager::ShowVideo() {
    // Set before the request, because VideoBonuseRewarded ignores a reward this screen did not ask
    // for.
    IsWatched = true;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kProgressItem));
}

void ProgressManager::VideoBonuseRewarded(bool b) {
    if (b && IsWatched && cUrrentProgres) {
        Skin& s = *cUrrentProgres;
        s.nbWatch = CoinCount::addSaturated(s.nbWatch, -1);
        showText(NbVideo, std::to_string(s.nbWatch));
        if (s.nbWatch <= 0) {
            // buttonsFor tests toWatch before the state, so a card would go on offering the video
            // if this stayed true.
            s.toWatch = false;
            s.state = SkinState::buyIt;
            s.inProgress = false;
            if (Button* use = UseButton.get())
                use->object().setActive(true);
            if (Button* watchButton = _watchButton.get())
                watchButton->object().setActive(false);
        }
        save();
    }
    // Cleared on failure too, so one request gives at most one step.
    IsWatched = false;
}

void ProgressManager::UseSKin() {
    Skin* s = cUrrentProgres;
    Skins* catalogue = skins.get();
    // Only an owned item is put on; the use button shows once it is.
    if (!s || !catalogue || !skinrules::owned(*s))
        return;
    skinrules::putOn(*catalogue, *s);
    // Raised after putOn, so that listeners such as SkinSelected::SetSkin find the record already
    // in use.
    EventController::useSkin.raise(s);
    save();
}

void ProgressManager::LoadNextScene() {
    if (GameControl* control = gameControl.get())
        control->LoadScene();
    else
        logLine("ProgressManager: no game controller to move on with");
}

void ProgressManager::ChangeRewardStatut(bool b) {
    if (Button* button = _watchButton.get())
        button->interactable = b;
}

}  // namespace sl::game
