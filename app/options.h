// The command line of build/sightline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"

namespace sl::app {

/// The shortest frame time --dt accepts: shorter ones make `seconds` and
/// `until` run millions of frames per second of play.
inline constexpr float kMinFrameSeconds = 0.0001f;

struct Options {
    bool headless = false;
    std::string dataDir;  // empty: the default data folder
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::string adsSpec;
    std::string culture = "en-US";
    std::string script;  // a file, "-" for standard input, empty for none
    std::optional<long> frames;
    std::string screenshot;
    /// The local time the game's wall clock starts from; empty: the system's.
    std::optional<DateTime> clock;
    std::string assetsDir;  // empty: the assets folder next to the program's sources
    bool help = false;
};

/// Parses argv; on a mistake returns nullopt with a message for the user.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text printed by --help and after a mistake.
const char* usageText();

}  // namespace sl::app
