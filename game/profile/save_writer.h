// Writes a save file: the save record serialised as .NET's BinaryFormatter
// writes the game's save class, byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "game/profile/player_data_record.h"
#include "game/profile/save_dialect.h"

namespace sl::game {

/// The whole file for the record, with the dialect's library and list type
/// names. Lists are written as the game builds them, one item added at a time:
/// item arrays of capacity 0, 4, 8, ... (doubling) padded with zeros, and a
/// list version equal to the count. Never fails; values a reader would refuse
/// are made safe instead: ticks are clamped to 0..NrbfDateTime::kMaxTicks, a
/// kind outside 0..2 is written as unspecified, and invalid UTF-8 in any text
/// is replaced by U+FFFD.
[[nodiscard]] std::vector<std::uint8_t> writePlayerData(const PlayerDataRecord& record,
                                                        const NrbfDialect& dialect = {});

}  // namespace sl::game
