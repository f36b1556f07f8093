// Key names, one table in the enum's order.
#include "engine/input/key_names.h"

#include <array>

namespace sl {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "up", "down", "left", "right",
    "space", "enter", "escape", "tab", "backspace",
    "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt",
    "f2",
};
// clang-format on

}  // namespace

// Translates between keys and names through one table indexed by enum value, so its strings must
// follow the order of Key. A key added without a name would still compile and read as empty.
std::string_view keyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, so "Space" finds nothing while "space" does.
        if (kNames[i] == name)
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace sl
