// The advert panel and banner strip.
#include "game/ads/advert_screen.h"

#include <cmath>
#include <string>

#include "engine/ads/ads_service.h"
#include "engine/core/world.h"

namespace sl::game {

namespace {

// Polls the advertising service on each update and makes the panel, its two texts and the banner
// strips match it. show and setText skip null references and write only when the value differs, so
// an unchanged state touches no object. Close goes to the same service, and the panel follows on a
// later update.
void show(const Ref<Object>& o, bool on) {
    if (Object* object = o.get(); object && object->activeSelf() != on)
        object->setActive(on);
}

void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get(); text && text->text != s)
        text->text = s;
}

}  // namespace

void AdvertScreen::describe(TypeBuilder<AdvertScreen>& t) {
    t.field("Panel", &AdvertScreen::Panel)
        .field("KindText", &AdvertScreen::KindText)
        .field("TimeText", &AdvertScreen::TimeText)
        .field("BannerBottom", &AdvertScreen::BannerBottom)
        .field("BannerTop", &AdvertScreen::BannerTop)
        .handler("Close", &AdvertScreen::Close);
}

AdsService* AdvertScreen::service() const {
    return world().system<AdsService>();
}

void AdvertScreen::Close() {
    if (AdsService* ads = service(); ads && ads->isShowing())
        ads->close();
}

void AdvertScreen::onUpdate() {
    // Null when the world has no service; showing and banner are then both false and everything is
    // hidden.
    AdsService* ads = service();
    const bool viewerCloses = ads && !ads->autoClose();
    const bool showing = viewerCloses && ads->isShowing();
    show(Panel, showing);
    if (showing) {
        const bool video = ads->showingKind() == AdKind::Rewarded;
        setText(KindText, video ? "Video" : "Advert");
        // Rounded up, so 0.2 s left still reads "1 s" and the text goes blank only at zero.
        const int left = static_cast<int>(std::ceil(ads->remainingSeconds()));
        if (video && ads->rewardEarned())
            setText(TimeText, "Reward earned");
        else
            setText(TimeText, left > 0 ? std::to_string(left) + " s" : "");
    }
    // A playing advert hides the banner strip, even if the service still reports the banner as
    // visible.
    const bool banner = viewerCloses && !showing && ads->bannerVisible();
    const bool top = ads && ads->bannerPosition() == BannerPosition::Top;
    show(BannerBottom, banner && !top);
    show(BannerTop, banner && top);
}

}  // namespace sl::game
