// The keys the game keeps in the platform's preference store, and how their
// stored values read. The level, coins, sound and lucky wheel are not here:
// they are in the save file.
#pragma once

#include <string_view>

#include "engine/platform/preferences.h"

namespace sl::game {

/// Every key the game reads or writes.
struct PreferenceKeys {
    PreferenceKeys() = delete;

    /// Integer; only its presence counts: the terms were accepted (stores 1).
    static constexpr std::string_view terms = "terms";
    /// Float: the player's walking speed; stored by the settings panel the first
    /// time it is enabled, from its authored value.
    static constexpr std::string_view speed = "speed";
    /// Float: the enemies' detection time; stored like "speed".
    static constexpr std::string_view detect = "detect";
    /// Integer toggle, 1 on and -1 off: auto-focus.
    static constexpr std::string_view autoFocus = "auto";
    /// Integer toggle, 1 on and -1 off: vibration.
    static constexpr std::string_view vibration = "vibration";

    /// A stored toggle reads as off only when it is -1; any other value, and an
    /// absent key (which reads 0), is on.
    static constexpr bool toggleIsOn(int stored) { return stored != -1; }
    /// The integer a toggle is stored as.
    static constexpr int toggleValue(bool on) { return on ? 1 : -1; }

    static bool termsAccepted(const Preferences& prefs) { return prefs.hasKey(terms); }
    static bool autoFocusOn(const Preferences& prefs) {
        return toggleIsOn(prefs.getInt(autoFocus, 0));
    }
    static bool vibrationOn(const Preferences& prefs) {
        return toggleIsOn(prefs.getInt(vibration, 0));
    }
};

}  // namespace sl::game
