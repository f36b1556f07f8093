// The settings panel: player speed and enemy detection time sliders, auto-focus
// and vibration switches. Every change is stored at once; the four values go
// to the player and the enemies only when OK is pressed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace sl::game {

/// Stored under "speed" and "detect" (floats) and "auto" and "vibration"
/// (1 on, -1 off). A stored number that is not finite or not above 0 is
/// replaced by the editor value (logged); a slider holds its value to its range.
class SettingCanvas : public Component {
public:
    /// Walking speed, units per second; the editor value is the default.
    float PlayerSpeed = 8;
    /// Seconds an enemy must see the player before it attacks; the editor value is the default.
    float EnnemieDetectTime = 1;
    bool autoFocuse = true;
    bool vibration = true;
    Ref<Text> PlayerSpeedText;
    Ref<Text> AlertTimeText;
    Ref<Slider> SpeedSlider;
    Ref<Slider> DetectTime;
    Ref<Toggle> autoTogle;
    Ref<Toggle> vibrationTogle;

    void Onsppedchange(float value);
    void OnAlertchange(float value);
    void OnchangeFocuseToogle(bool on);
    void OnchangeVibrationToogle(bool on);
    /// Raises `sendSettingData` with the four values.
    void OkButon();

    static void describe(TypeBuilder<SettingCanvas>& t);

protected:
    void onCreate() override;
    void onEnable() override;

private:
    /// The stored float under `key`, written from `fallback` when missing or unusable.
    float storedOrDefault(std::string_view key, float fallback);

    float defaultSpeed_ = 8;
    float defaultDetect_ = 1;
};

}  // namespace sl::game
