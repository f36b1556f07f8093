// The pause menu: the game stands still while it shows; it switches the game's
// sound and opens the store page for rating.
#pragma once

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/common/build_settings.h"

namespace sl::game {

/// Enabled: time scale 0, and the level's opening cover is finished. Disabled:
/// time scale 1, whatever it was before.
class SettingMenuController : public Component {
public:
    /// The level's opening cover (drawn over every screen). It fades on game
    /// time, so with the game stopped it would stay half-dark over the menu.
    Ref<CanvasGroup> cover;
    /// The sound button's looks when the sound is on and off.
    AssetRef<Sprite> enblesound;
    AssetRef<Sprite> disablesound;
    Ref<Image> ButtonImage;
    /// The build settings ("settings"): the store page address.
    AssetRef<BuildSettings> settings;

    /// Inverts the profile's sound switch and saves (which mutes or unmutes the game's sound).
    void OnclickButton();
    /// Opens the store page in the browser, without a shell.
    void RateUs();

    static void describe(TypeBuilder<SettingMenuController>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void showSoundLook();
};

}  // namespace sl::game
