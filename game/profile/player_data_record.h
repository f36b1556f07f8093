// The saved part of the player profile as plain data: what the save file holds,
// member for member, without any game type. The game's save class is built on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/nrbf_date_time.h"

namespace sl::game {

/// One save record. The file member each field maps to is named beside it; the
/// order of the fields is the order of the members in the file.
struct PlayerDataRecord {
    std::int32_t level = 0;               // level
    std::int32_t coins = 0;               // coins
    bool sound = false;                   // sound
    std::int32_t adsSpinVideo = 0;        // AdsSpinVideo
    std::optional<std::string> spinDate;  // spinDate: UTF-8 text; nullopt is a null string
    NrbfDateTime adsSpinDate;             // AdsspinDate
    std::vector<std::int32_t> state;      // state: one entry per catalogue item
    std::vector<bool> toWatch;            // toWatch: same order
    std::vector<std::int32_t> nbWatch;    // nbWatch: same order

    bool operator==(const PlayerDataRecord&) const = default;
};

}  // namespace sl::game
