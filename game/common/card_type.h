// Colours of the key cards that enemies carry and doors require.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sl::game {

enum class CardType : std::int32_t { red = 0, blue = 1, white = 2 };

/// Value names as content writes them ("red", "blue", "white").
inline std::span<const std::string_view> enumNames(CardType) {
    static constexpr std::array<std::string_view, 3> kNames = {"red", "blue", "white"};
    return kNames;
}

}  // namespace sl::game
