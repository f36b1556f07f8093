// The pause menu.
#include "game/settings/setting_menu_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Ties the pause to the component's enabled state: onEnable stops the time scale and onDisable
// sets it back to 1. The sound switch lives in the shared profile and no copy is kept here, so
// onEnable and OnclickButton both go through showSoundLook to make the button match it. RateUs is
// independent of both and only needs the build settings and the platform services.
void SettingMenuController::describe(TypeBuilder<SettingMenuController>& t) {
    t.field("enblesound", &SettingMenuController::enblesound)
        .field("disablesound", &SettingMenuController::disablesound)
        .field("ButtonImage", &SettingMenuController::ButtonImage)
        .field("settings", &SettingMenuController::settings)
        .field("cover", &SettingMenuController::cover)
        .handler("OnclickButton", &SettingMenuController::OnclickButton)
        .handler("RateUs", &SettingMenuController::RateUs);
}

void SettingMenuController::onEnable() {
    world().setTimeScale(0);
    // Ends the fade as its last step would: the menu reads clearly and the
    // level is clear when play resumes.
    if (CanvasGroup* c = cover.get()) {
        c->setAlpha(0);
        c->object().setActive(false);
    }
    // The profile's switch may have changed while the menu was hidden, so the picture is chosen
    // afresh at each enable.
    showSoundLook();
}

void SettingMenuController::onDisable() {
    world().setTimeScale(1);
}

void SettingMenuController::showSoundLook() {
    Image* image = ButtonImage.get();
    Singleton* profile = Singleton::_instance.get();
    // Without an image or a profile the button keeps the picture it has.
    if (!image || !profile)
        return;
    image->sprite = profile->sound ? enblesound : disablesound;
}

void SettingMenuController::OnclickButton() {
    Singleton* profile = Singleton::_instance.get();
    if (!profile) {
        logLine("SettingMenuController: no profile to switch the sound of");
        return;
    }
    profile->sound = !profile->sound;
    profile->save();
    showSoundLook();
}

void SettingMenuController::RateUs() {
    const BuildSettings* build = settings.get();
    PlatformServices* platform = platformOf(world());
    // The address comes from the build settings and the opener from the platform, so either one
    // missing ends the request with a log line.
    if (!build || !platform) {
        logLine("SettingMenuController: no store address to open");
        return;
    }
    if (!platform->urls().open(build->storeUrl))
        logLine("SettingMenuController: the store page was not opened");
}

}  // namespace sl::game
