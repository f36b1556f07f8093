// The game's enumerations carry the names of their values 0..n-1: content and
// reports write them by name, and the loaders refuse unknown ones. Declare them
// once beside the enum with SL_GAME_ENUM_NAMES.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

/// Declares enumNames(E) (what the field codecs read and write) with the
/// names of E's values 0, 1, ... in order.
#define SL_GAME_ENUM_NAMES(E, ...)                                  \
    inline std::span<const std::string_view> enumNames(E) {         \
        static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
        return kNames;                                              \
    }

namespace sl::game {

/// The name of `value`, or empty when it is not one of the named values.
template <class E>
std::string_view enumName(E value) {
    const auto names = enumNames(value);
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace sl::game
