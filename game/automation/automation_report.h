// The level flow's parts of the automation interface: the `level`, `player`
// and `enemiesAlive` parts of the `state` command, and the `win` and `loss`
// conditions of `until`.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {
class World;
}

namespace sl::game {

/// {"level": {"LevelIndex", "NbEnnemy", "IsBonuceLevel", "NBkill"} or null,
///  "player": {"position": [x, y, z], "active"} or null, "enemiesAlive": n}.
/// `level` is the loaded scene's chosen level record (null before the level
/// manager's start step, and outside level scenes), with NBkill from its game
/// controller (0 before it is enabled). `player` is the level manager's
/// player, else the first object tagged "PLayer", active or not. `enemiesAlive`
/// counts the objects tagged "Ennemie" that are active in the hierarchy.
/// Merge it into the state object: `state.update(levelReport(world))`.
nlohmann::json levelReport(World& world);

/// `until` conditions of the level flow; nullopt for any other name.
/// - "win": the profile's state is `win` (set at the last kill; reset at the
///   next level start), or the loaded scene's game controller has ended its
///   level (a bonus countdown's end leaves the state alone);
/// - "loss": the loaded scene's live game controller has handled `gameLoose`
///   (time scale set to 0 and its loss panel activated); false again once the
///   scene is left.
std::optional<bool> automationCondition(World& world, std::string_view condition);

}  // namespace sl::game
