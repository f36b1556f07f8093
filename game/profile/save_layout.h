// Names of the save class and of its members as they appear in the file,
// shared by the save reader and writer.
#pragma once

#include <array>
#include <string_view>

namespace sl::game {

inline constexpr std::string_view kSaveClassName = "GeneralPlayerData";

/// The save class's members, in the order they are written.
inline constexpr std::array<std::string_view, 9> kSaveMembers = {
    "level",       "coins", "sound",   "AdsSpinVideo", "spinDate",
    "AdsspinDate", "state", "toWatch", "nbWatch"};

/// The members of a generic list, in the order they are written.
inline constexpr std::array<std::string_view, 3> kListMembers = {"_items", "_size", "_version"};

/// Every name accepted for a list type starts with one of these and ends with "]]".
inline constexpr std::string_view kIntListPrefix =
    "System.Collections.Generic.List`1[[System.Int32,";
inline constexpr std::string_view kBoolListPrefix =
    "System.Collections.Generic.List`1[[System.Boolean,";
inline constexpr std::string_view kListSuffix = "]]";

}  // namespace sl::game
