// What the built-in player may do: the inputs a person has. The program
// routes them to the same joystick and buttons a script's `stick` and `tap`
// reach, so a run of the built-in player can be recorded and replayed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"

namespace sl::game {

class BotInputs {
public:
    virtual ~BotInputs() = default;
    /// Holds the joystick at `axes` (each in [-1, 1]) until changed.
    virtual void stick(Vec2 axes) = 0;
    /// Presses a button as a finger would: an object path, or Component.method
    /// (and its argument). False when no such button could be pressed.
    virtual bool tap(std::string_view target, std::optional<std::string> arg = std::nullopt) = 0;
};

}  // namespace sl::game
