// Reads a save file: a .NET BinaryFormatter message whose root is the save
// class. Strict and safe: it builds the save record only, never an object of a
// class named in the file, and refuses anything it cannot fully check.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/profile/player_data_record.h"
#include "game/profile/save_dialect.h"

namespace sl::game {

enum class NrbfReadStatus : std::uint8_t {
    Ok,          // a save record was read
    OtherClass,  // a well-formed message whose root is not the save class
    Malformed,   // not a well-formed message, or a save class that does not fit the record
};

struct NrbfReadResult {
    NrbfReadStatus status = NrbfReadStatus::Malformed;
    PlayerDataRecord record;  // filled only when Ok
    NrbfDialect dialect;      // the names found in the file when Ok, else the defaults
    std::string error;        // why it is not Ok (for the log); empty when Ok
};

/// Reads the save record from a whole file's bytes. Bytes after the message's
/// end record are ignored. On Ok every value is in range: the date's ticks are
/// within 0..NrbfDateTime::kMaxTicks and its kind 0..2, spinDate is UTF-8 and
/// each list holds the list's count of items.
///
/// Accepted: anything .NET may write for the save class, i.e. objects in any
/// order and references to objects defined later, shared strings, other ids,
/// reused class metadata, untyped class records with typed values, item arrays
/// longer than the list's count, libraries named anything. A null list reads
/// as an empty one (nothing of it can be applied either way). A stored
/// local date-time flagged as falling in the repeated daylight-saving hour
/// (kind bits 3) reads as local, as .NET reads it.
///
/// Refused as Malformed: a list count that is negative or beyond its item
/// array, a missing, extra or repeated member, a member of another type, a
/// boolean byte other than 0 or 1, a date beyond year 9999, and every format
/// error. OtherClass tells a readable file of another root class apart, which
/// the caller treats as no file; a Malformed one should be kept aside.
[[nodiscard]] NrbfReadResult readPlayerData(std::span<const std::uint8_t> bytes);

}  // namespace sl::game
