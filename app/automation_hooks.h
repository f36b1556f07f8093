// What the automation script needs from the engine modules and the game beyond
// the world itself. Modules fill in the pieces they own at start-up; a piece
// left empty answers "not available".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl::app {

/// The outcome of a command: empty on success, else the reason.
using CommandError = std::optional<std::string>;

struct AutomationHooks {
    /// Presses a button (or flips a toggle) at an object path, or the first
    /// active, interactable one bound to Component.method (and arg).
    std::function<CommandError(std::string_view target, std::optional<std::string> arg)> tap;
    std::function<CommandError(std::string_view path, float value)> slide;
    /// Where a tap at the same target would land: the object's rectangle in
    /// window pixels (origin top left), the screen's size, and whether a
    /// finger at its centre reaches it (and what lies on top there); an error
    /// when it has no place there.
    std::function<CommandError(std::string_view target, std::optional<std::string> arg,
                               nlohmann::json& place)>
        where;
    std::function<void(float x, float y)> stick;
    /// A key (by its script name) goes down or up as on the keyboard; Escape
    /// going down is offered to the game's back handler, as the window does.
    std::function<CommandError(std::string_view name, bool down)> key;
    /// Hands the controls to the built-in player (true) or back.
    std::function<CommandError(bool on)> bot;
    /// Whether the built-in player has the controls.
    std::function<bool()> botPlaying;
    /// Runs before every frame: the built-in player acts there, as a script's
    /// commands do between frames.
    std::function<void()> beforeFrame;
    std::function<CommandError(std::string_view settings)> ads;
    /// Moves the game's wall clock forward by a step such as "+4h".
    std::function<CommandError(std::string_view step)> clock;
    /// Writes the current frame; empty when there is no window.
    std::function<CommandError(const std::string& file)> screenshot;
    /// Lets the player's input (touch, mouse, keys) through the window during
    /// a script, or not (the default); empty when there is no window.
    std::function<void(bool on)> playerInput;
    /// How many times a pointer (a finger, the mouse button) has gone up on the
    /// interface so far, whoever moved it; `until released` waits on it.
    std::function<long()> pointerReleases;
    /// Adds the game's parts of `state` (profile, level, player, ...).
    std::function<void(nlohmann::json& state)> addState;
    /// Evaluates game conditions for `until` ("win", "loss"); nullopt if unknown.
    std::function<std::optional<bool>(std::string_view condition)> condition;
};

}  // namespace sl::app
