// The level checker's runs: the built-in player plays one level, headless and
// seeded, from a fresh profile or from a returning player's save that wears a
// weapon; the controls may go to a person (who stands still) for a while and
// back to the built-in player, as F2 or `bot on` would hand them over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sl::app {
class Runtime;
}

namespace sl::checker {

struct Config {
    std::string assets;
    std::uint32_t seed = 1;
    float dt = 0.02f;
};

/// A spell during which a person holds the controls and stands still: from
/// `at` seconds of game time after Play, for `away` seconds.
struct HandOver {
    double at = 0;
    double away = 0;
};

struct Run {
    int level = 0;
    bool bonus = false;
    /// A catalogue item (weapon or package) the profile wears, saved through
    /// the profile and read back by a new run; empty for a fresh profile.
    std::string wear;
    std::vector<HandOver> handOvers;
    /// Ends the run when its first hand-over ends: whether a player who
    /// stands still so long is seen.
    bool standOnly = false;
};

struct Outcome {
    std::string result = "lost";
    double gameSeconds = 0;
    int kills = 0, total = 0;
    /// Kills by the weapon item worn at the moment, and those of them a
    /// projectile made.
    std::map<std::string, int> killsBy;
    int projectileKills = 0;
    /// Game time after Play at which an enemy first saw a standing player, or -1.
    double seenAt = -1;
    bool passed = false;
    /// Over the run: the mean share of the floor to keep off, the share of
    /// the time every enemy near the player was on screen, and the share with
    /// more than a tenth of the field beyond the walls (measure.h).
    double watched = 0;
    double framed = 1;
    double beyond = 0;
};

/// Plays `run.level`; never throws, every failure is in the outcome.
Outcome play(const Config& c, const Run& run);

/// A headless run of the game on the data folder `data`; null with `error`.
std::unique_ptr<app::Runtime> startRuntime(const Config& c, const std::string& data,
                                           std::string& error);

/// A temporary data folder: every run starts from a fresh profile.
struct FreshFolder {
    std::string path;
    FreshFolder();
    ~FreshFolder();
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;
};

}  // namespace sl::checker
