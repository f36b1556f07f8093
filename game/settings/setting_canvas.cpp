// The settings panel.
#include "game/settings/setting_canvas.h"

#include <charconv>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/profile/preference_keys.h"

namespace sl::game {

namespace {

/// The shortest text that reads back as the same float ("8", "7.5").
std::string decimal(float value) {
    // Called without a format, to_chars picks the shortest text that reads back to the same float,
    // and 32 characters hold any such text. It writes no terminating zero, so the string is built
    // from the range up to the returned end.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Null when the world has no platform services. Callers then keep working on the fields alone and
// store nothing.
Preferences* prefsOf(World& world) {
    PlatformServices* platform = platformOf(world);
    return platform ? &platform->preferences() : nullptr;
}

}  // namespace

// The two private defaults are not registered: onCreate takes them from the registered PlayerSpeed
// and EnnemieDetectTime.
void SettingCanvas::describe(TypeBuilder<SettingCanvas>& t) {
    t.field("PlayerSpeed", &SettingCanvas::PlayerSpeed)
        .field("EnnemieDetectTime", &SettingCanvas::EnnemieDetectTime)
        .field("autoFocuse", &SettingCanvas::autoFocuse)
        .field("vibration", &SettingCanvas::vibration)
        .field("PlayerSpeedText", &SettingCanvas::PlayerSpeedText)
        .field("AlertTimeText", &SettingCanvas::AlertTimeText)
        .field("SpeedSlider", &SettingCanvas::SpeedSlider)
        .field("DetectTime", &SettingCanvas::DetectTime)
        .field("autoTogle", &SettingCanvas::autoTogle)
        .field("vibrationTogle", &SettingCanvas::vibrationTogle)
        .handler("Onsppedchange", &SettingCanvas::Onsppedchange)
        .handler("OnAlertchange", &SettingCanvas::OnAlertchange)
        .handler("OnchangeFocuseToogle", &SettingCanvas::OnchangeFocuseToogle)
        .handler("OnchangeVibrationToogle", &SettingCanvas::OnchangeVibrationToogle)
        .handler("OkButon", &SettingCanvas::OkButon);
}

// Has to run before onEnable, which overwrites both fields; a copy taken afterwards would turn a
// stored value into the default.
void SettingCanvas::onCreate() {
    // The editor values, kept as the defaults once the fields follow the store.
    defaultSpeed_ = PlayerSpeed;
    defaultDetect_ = EnnemieDetectTime;
}

float SettingCanvas::storedOrDefault(std::string_view key, float fallback) {
    Preferences* prefs = prefsOf(world());
    if (!prefs)
        return fallback;
    if (prefs->hasKey(key)) {
        const float stored = prefs->getFloat(key, fallback);
        // Infinity would pass the comparison with 0, so finiteness is tested as well. A stored -3
        // with a fallback of 8 fails here, is logged, and 8 is written and returned.
        if (std::isfinite(stored) && stored > 0)
            return stored;
        logLine("SettingCanvas: stored '" + std::string(key) + "' is not usable; using " +
                decimal(fallback));
    }
    // Reached for a missing key and for an unusable number alike, so with a usable fallback the
    // next call finds a good value and logs nothing.
    prefs->setFloat(key, fallback);
    return fallback;
}

void SettingCanvas::onEnable() {
    PlayerSpeed = storedOrDefault(PreferenceKeys::speed, defaultSpeed_);
    EnnemieDetectTime = storedOrDefault(PreferenceKeys::detect, defaultDetect_);
    // The controls show what is stored; moving them is what stores.
    if (Slider* s = SpeedSlider.get()) {
        s->setValueWithoutNotify(PlayerSpeed);
        // Read back because the slider may hold the value to its range: with a maximum of 10, a
        // stored 50 makes the field 10, while the store keeps 50 until the slider is moved.
        PlayerSpeed = s->value();
    }
    if (Slider* s = DetectTime.get()) {
        s->setValueWithoutNotify(EnnemieDetectTime);
        EnnemieDetectTime = s->value();
    }
    // Written after the sliders have had their say, so text, slider and field agree.
    showText(PlayerSpeedText, decimal(PlayerSpeed));
    showText(AlertTimeText, decimal(EnnemieDetectTime));
    Preferences* prefs = prefsOf(world());
    // Without preferences both switches count as on.
    autoFocuse = !prefs || PreferenceKeys::autoFocusOn(*prefs);
    vibration = !prefs || PreferenceKeys::vibrationOn(*prefs);
    if (Toggle* t = autoTogle.get())
        t->setIsOnWithoutNotify(autoFocuse);
    if (Toggle* t = vibrationTogle.get())
        t->setIsOnWithoutNotify(vibration);
}

// The value is stored unchecked; storedOrDefault tests it at the next onEnable.
void SettingCanvas::Onsppedchange(float value) {
    PlayerSpeed = value;
    showText(PlayerSpeedText, decimal(value));
    if (Preferences* prefs = prefsOf(world()))
        prefs->setFloat(PreferenceKeys::speed, value);
}

void SettingCanvas::OnAlertchange(float value) {
    EnnemieDetectTime = value;
    showText(AlertTimeText, decimal(value));
    if (Preferences* prefs = prefsOf(world()))
        prefs->setFloat(PreferenceKeys::detect, value);
}

void SettingCanvas::OnchangeFocuseToogle(bool on) {
    autoFocuse = on;
    if (Preferences* prefs = prefsOf(world()))
        prefs->setInt(PreferenceKeys::autoFocus, PreferenceKeys::toggleValue(on));
}

void SettingCanvas::OnchangeVibrationToogle(bool on) {
    vibration = on;
    if (Preferences* prefs = prefsOf(world()))
        prefs->setInt(PreferenceKeys::vibration, PreferenceKeys::toggleValue(on));
}

void SettingCanvas::OkButon() {
    // Sends the fields as they stand, including values the sliders limited in onEnable. Nothing is
    // stored here, since the change handlers have already done that.
    EventController::sendSettingData.raise(PlayerSpeed, EnnemieDetectTime, autoFocuse, vibration);
}

}  // namespace sl::game
