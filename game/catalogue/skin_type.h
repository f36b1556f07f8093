// Kind of a catalogue item. The value names double as text keys: the shop's tab
// names and, with "Button" appended, its tab button names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sl::game {

enum class SkinType : std::int32_t {
    hat = 0,
    bette = 1,    // pet
    skin = 2,     // body material
    glasse = 3,   // glasses
    wap = 4,      // weapon
    special = 5,  // package of hat, body material and weapon
};

inline std::span<const std::string_view> enumNames(SkinType) {
    static constexpr std::array<std::string_view, 6> kNames = {"hat",    "bette", "skin",
                                                               "glasse", "wap",   "special"};
    return kNames;
}

/// The value's name ("hat", "bette", ...); empty for a value outside the enumeration.
inline std::string_view skinTypeName(SkinType type) {
    auto names = enumNames(type);
    auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace sl::game
