// One item card of the shop.
#include "game/skins/skin_start.h"

#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/coin_count.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"
#include "game/skins/maneger_skins.h"
#include "game/skins/skin_icon.h"
#include "game/skins/skin_rules.h"

namespace sl::game {

namespace {

// Ties one catalogue record to the buttons and texts of a card. `setSkin` binds the record,
// `skinrules` decides from it which buttons show, and buying, using or removing changes the record
// in place and redraws. A video unlock takes two steps: `ShowVideo` marks this card as the one
// that asked, and the later `videoRewarded` event counts the video. Putting an item on or off is
// announced through `changeSkinStat`, which enabled cards answer in `setUpStat` by releasing an
// item that clashes. The profile and the ads manager are looked up at each use, since either may
// be absent.
void saveProfile() {
    if (Singleton* profile = Singleton::_instance.get())
        profile->save();
}

// Null when there is no profile or its catalogue is not set, so callers must test the result.
Skins* catalogue() {
    Singleton* profile = Singleton::_instance.get();
    return profile ? profile->skins.get() : nullptr;
}

// `untouched` leaves the object as it was, which is not the same as hiding it.
void apply(const Ref<Object>& button, skinrules::Show show) {
    if (show != skinrules::Show::untouched)
        setActiveIfAlive(button, show == skinrules::Show::shown);
}

/// Owned from now on: no more videos, no longer the progress item.
void unlock(Skin& s) {
    s.toWatch = false;
    s.state = SkinState::buyIt;
    s.inProgress = false;
}

}  // namespace

void SkinStart::describe(TypeBuilder<SkinStart>& t) {
    // The names in quotes are separate from the C++ members. `skin`, `pric` and `IsWatched` are
    // not registered: they are filled at run time by `setSkin` and `ShowVideo`.
    t.field("useButton", &SkinStart::useButton)
        .field("watchButton", &SkinStart::watchButton)
        .field("buyButton", &SkinStart::buyButton)
        .field("removeButton", &SkinStart::removeButton)
        .field("image", &SkinStart::image)
        .field("nbWatch", &SkinStart::nbWatch)
        .field("Price", &SkinStart::Price)
        .field("_watchButton", &SkinStart::_watchButton)
        .field("playableDirector", &SkinStart::playableDirector)
        .field("LookImage", &SkinStart::LookImage)
        .field("winsLeft", &SkinStart::winsLeft)
        .handler("watch", &SkinStart::watch)
        .handler("ShowVideo", &SkinStart::ShowVideo)
        .handler("buy", &SkinStart::buy)
        .handler("use", &SkinStart::use)
        .handler("RemoveSkin", &SkinStart::RemoveSkin)
        .handler("SwitchSkin", &SkinStart::SwitchSkin);
}

void SkinStart::onEnable() {
    // Shown again after its list was hidden: the record may have changed.
    setButton();
    manegerSkins::changeSkinStat.join(*this, &SkinStart::setUpStat);
    EventController::videoRewarded.join(*this, &SkinStart::VideoBonuseRewarded);
}

void SkinStart::onDisable() {
    // Mirrors the joins in `onEnable`; a join without its leave would have a hidden card still
    // react to events.
    manegerSkins::changeSkinStat.leave(*this, &SkinStart::setUpStat);
    EventController::videoRewarded.leave(*this, &SkinStart::VideoBonuseRewarded);
}

void SkinStart::onUpdate() {
    if (Button* b = _watchButton.get()) {
        // Asked again every frame because a video can become ready, or stop being so, while the
        // card is on show. Without an ads manager the button stays disabled.
        AdsManager* ads = AdsManager::_instance.get();
        b->interactable = ads && ads->VerifRewarded();
    }
}

void SkinStart::setSkin(Skin* s) {
    skin = s;
    // Null unbinds the card: the old picture and texts stay, but the handlers that test `skin` do
    // nothing.
    if (!s)
        return;
    showSprite(image.get(), s->icon);
    showText(nbWatch, std::to_string(s->nbWatch));
    showText(Price, std::to_string(s->price));
    // `buy` charges this copy, so a later change of the record's price counts only after another
    // `setSkin`.
    pric = s->price;
    setButton();
}

void SkinStart::setButton() {
    if (!skin)
        return;
    const skinrules::CardButtons b = skinrules::buttonsFor(*skin);
    apply(useButton, b.use);
    apply(watchButton, b.watch);
    apply(buyButton, b.buy);
    apply(removeButton, b.remove);
    if (b.lock) {
        if (Image* lock = LookImage.get())
            lock->object().setActive(true);
    }
    if (Text* wins = winsLeft.get()) {
        wins->text = skinrules::winsToUnlockText(*skin);
        // An empty text means there are no wins to wait for, and the label is hidden.
        wins->object().setActive(!wins->text.empty());
    }
}

void SkinStart::ShowVideo() {
    // Set before the ads call, so that a result arriving during the call is still taken as this
    // card's.
    IsWatched = true;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kShopItem));
}

void SkinStart::VideoBonuseRewarded(bool b) {
    // The event reaches every enabled card, and only the one that asked may count it. A video that
    // ended without a reward changes nothing.
    if (b && IsWatched && skin) {
        skin->nbWatch = CoinCount::addSaturated(skin->nbWatch, -1);
        showText(nbWatch, std::to_string(skin->nbWatch));
        // With two videos left, the first brings the count to 1 and only saves; the second brings
        // it to 0 and unlocks the item.
        if (skin->nbWatch <= 0) {
            unlock(*skin);
            setButton();
        }
        saveProfile();
    }
    // Cleared whatever the result, so that a video asked for elsewhere is not counted here later.
    IsWatched = false;
}

void SkinStart::buy() {
    Singleton* profile = Singleton::_instance.get();
    if (!skin || !profile)
        return;
    // An owned item is not sold twice.
    if (skinrules::owned(*skin))
        return;
    // Having exactly the price is enough: 500 coins buy an item at 500, while 499 play the
    // timeline and leave record and coins unchanged.
    if (profile->coins < pric) {
        if (TimelinePlayer* director = playableDirector.get())
            director->play();
        return;
    }
    // The item and its price in one save: a quit never keeps one without the other.
    unlock(*skin);
    setButton();
    // Must come after `unlock`, so that the save made with the coin change already holds the owned
    // item. The price is widened before it is negated, which keeps the negation from overflowing.
    profile->addCoins(-std::int64_t{pric});
}

void SkinStart::use() {
    if (!skin)
        return;
    // Clashing items are released in the catalogue itself, which also reaches records that no
    // enabled card shows. It runs before this item is marked as worn.
    if (Skins* skins = catalogue())
        skinrules::releaseForUse(*skins, *skin);
    skin->state = SkinState::useIt;
    manegerSkins::changeSkinStat.raise(skin);
    setButton();
    EventController::useSkin.raise(skin);
    // Saved last, so the profile holds both the released items and the one now worn.
    saveProfile();
}

void SkinStart::RemoveSkin() {
    if (!skin)
        return;
    // `buyIt` is the state of an item that is owned but not worn, so taking it off does not lose
    // it.
    skin->state = SkinState::buyIt;
    manegerSkins::changeSkinStat.raise(skin);
    setButton();
    EventController::removeSkin.raise(skin);
    saveProfile();
}

void SkinStart::setUpStat(Skin* s) {
    if (!s || !skin)
        return;
    // `s` is the item whose state changed and `skin` is this card's own; the rule tells whether
    // this one must come off because of it.
    switch (skinrules::releaseFor(*s, *skin)) {
        case skinrules::Release::keep:
            return;
        case skinrules::Release::package:
            if (Skins* skins = catalogue()) {
                for (Skin& r : skins->allSkins) {
                    // Matched by name; the search stops at the first record found, which is
                    // changed before the save.
                    if (r.name == skin->name) {
                        r.state = SkinState::buyIt;
                        saveProfile();
                        break;
                    }
                }
            }
            skin->state = SkinState::buyIt;
            setButton();
            return;
        case skinrules::Release::sameKind:
            skin->state = SkinState::buyIt;
            setButton();
            return;
    }
}

void SkinStart::SwitchSkin() {
    if (skin)
        EventController::switchKin.raise(skin);
}

void SkinStart::ChangeRewardStatut(bool b) {
    if (Button* button = _watchButton.get())
        button->interactable = b;
}

}  // namespace sl::game
