// What a player sees of the advertising service in a window: a full-screen
// panel while a video or interstitial plays, with its time left and a close
// button, and the banner strip while a banner is on screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sl {
class AdsService;
}

namespace sl::game {

/// Follows the service each frame. It acts only while the service leaves
/// closing to the viewer (a window); where adverts close themselves
/// (headless runs) everything stays hidden, so nothing covers the screens.
class AdvertScreen : public Component {
public:
    /// The full-screen panel; it takes every tap while it shows.
    Ref<Object> Panel;
    /// What plays ("Video" or "Advert") and the seconds left on it.
    Ref<Text> KindText;
    Ref<Text> TimeText;
    /// The bottom and top banner strips; the one at the banner's place shows.
    Ref<Object> BannerBottom;
    Ref<Object> BannerTop;

    /// The close button: ends the advert. Before a video's countdown has run
    /// out this gives no reward, as a viewer leaving early gets none.
    void Close();

    static void describe(TypeBuilder<AdvertScreen>& t);

protected:
    void onUpdate() override;

private:
    AdsService* service() const;
};

}  // namespace sl::game
