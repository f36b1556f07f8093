// The save record: what the save file holds, member for member, built from the
// profile and its catalogue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "game/profile/player_data_record.h"
#include "game/profile/save_dialect.h"

namespace sl::game {

class Singleton;

/// The members in file order. The three lists hold, for each catalogue entry
/// in catalogue order, its `state` (as the SkinState value), `toWatch` and
/// `nbWatch`.
class GeneralPlayerData {
public:
    GeneralPlayerData() = default;
    /// The record of the profile as it is now; lists have the catalogue's length.
    explicit GeneralPlayerData(const Singleton& profile);

    std::int32_t level = 0;
    std::int32_t coins = 0;
    bool sound = false;
    std::int32_t AdsSpinVideo = 0;
    /// A null string in the file reads as nullopt.
    std::optional<std::string> spinDate;
    DateTime AdsspinDate;
    std::vector<std::int32_t> state;
    std::vector<bool> toWatch;
    std::vector<std::int32_t> nbWatch;

    /// Not a member of the file: the library and list type names of the file it
    /// was read from (or the profile's), written back unchanged so a file keeps
    /// the dialect of the runtime that wrote it.
    NrbfDialect dialect;

    PlayerDataRecord toRecord() const;
    static GeneralPlayerData fromRecord(const PlayerDataRecord& record, const NrbfDialect& dialect);
};

}  // namespace sl::game
