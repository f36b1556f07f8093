// The item try panel.
#include "game/skins/items_panel_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"
#include "game/skins/skin_icon.h"

namespace sl::game {

// Draws one random item per kind when enabled, shows their icons, and gives one away after a
// rewarded video. Onclick notes the wanted kind and marks the panel as waiting; the answer arrives
// later through the videoRewarded event, where VideoBonuseRewarded passes the kind to Rewarded and
// then swaps this panel for MainMenu. The picks are pointers to catalogue records, so those
// records must stay in place while the panel is in use.
void ItemsPanelController::describe(TypeBuilder<ItemsPanelController>& t) {
    t.field("skins", &ItemsPanelController::skins)
        .field("GlassesImage", &ItemsPanelController::GlassesImage)
        .field("WeopenImage", &ItemsPanelController::WeopenImage)
        .field("HatImage", &ItemsPanelController::HatImage)
        .field("MainMenu", &ItemsPanelController::MainMenu)
        .field("buttons", &ItemsPanelController::buttons)
        .handler("Onclick", &ItemsPanelController::Onclick);
}

void ItemsPanelController::onEnable() {
    Singleton* profile = Singleton::_instance.get();
    // A missing profile is treated like a level other than 0. Returning here also means that no
    // items are drawn and the video event is not joined.
    if (!profile || profile->level != 0) {
        setActiveIfAlive(MainMenu, true);
        object().setActive(false);
        return;
    }
    setActiveIfAlive(MainMenu, false);
    GlassesSkin = ChooseElement(SkinType::glasse);
    WeopenSkin = ChooseElement(SkinType::wap);
    HatSkin = ChooseElement(SkinType::hat);
    InitImage();
    EventController::videoRewarded.join(*this, &ItemsPanelController::VideoBonuseRewarded);
}

void ItemsPanelController::onDisable() {
    EventController::videoRewarded.leave(*this, &ItemsPanelController::VideoBonuseRewarded);
}

void ItemsPanelController::onUpdate() {
    AdsManager* ads = AdsManager::_instance.get();
    // Checked each frame because a video can become available or run out while the panel is open;
    // without an ads manager the buttons stay disabled.
    ChangeRewardStatut(ads && ads->VerifRewarded());
}

void ItemsPanelController::Onclick(std::string t) {
    switchSkin = std::move(t);
    // Set before the video is asked for, so an answer raised during that call is accepted too.
    IsBonuseReward = true;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kStartlevelItemTry));
}

void ItemsPanelController::VideoBonuseRewarded(bool b) {
    // The event is shared with other listeners, such as the special offer, so the panel's own flag
    // tells whether this answer belongs to it.
    if (!b || !IsBonuseReward)
        return;
    Rewarded(switchSkin);
    setActiveIfAlive(MainMenu, true);
    object().setActive(false);
}

void ItemsPanelController::Rewarded(const std::string& t) {
    // An unknown kind ends as null, just like a kind with no pick.
    Skin* chosen = t == "hat"      ? HatSkin
                   : t == "glasse" ? GlassesSkin
                   : t == "wap"    ? WeopenSkin
                                   : nullptr;
    // A kind with every item in use has nothing to offer: nothing is raised.
    if (chosen)
        EventController::getSkinstart.raise(chosen);
    IsBonuseReward = false;
}

Skin* ItemsPanelController::ChooseElement(SkinType type) {
    Skins* catalogue = skins.get();
    if (!catalogue)
        return nullptr;
    std::vector<Skin*> candidates;
    // Iterated by reference because the address is kept: a pointer to a loop copy would dangle.
    for (Skin& s : catalogue->allSkins) {
        if (s.type == type && s.state != SkinState::useIt)
            candidates.push_back(&s);
    }
    if (candidates.empty())
        return nullptr;
    // The size is passed as an exclusive upper bound, so three candidates give index 0, 1 or 2.
    // The empty case has to return before this draw.
    const int i = world().random().range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(i)];
}

void ItemsPanelController::InitImage() {
    showSprite(GlassesImage.get(), GlassesSkin ? GlassesSkin->icon : std::string());
    showSprite(WeopenImage.get(), WeopenSkin ? WeopenSkin->icon : std::string());
    showSprite(HatImage.get(), HatSkin ? HatSkin->icon : std::string());
}

void ItemsPanelController::ChangeRewardStatut(bool b) {
    for (const Ref<Button>& button : buttons) {
        if (Button* bt = button.get())
            bt->interactable = b;
    }
}

}  // namespace sl::game
