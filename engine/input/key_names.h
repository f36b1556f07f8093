// The names keys go by in automation scripts and recordings: letters and
// digits as themselves ("a", "7"), then "up", "down", "left", "right",
// "space", "enter", "escape", "tab", "backspace", "lshift", "rshift",
// "lctrl", "rctrl", "lalt", "ralt", "f2".
#pragma once

#include <optional>
#include <string_view>

#include "engine/input/key.h"

namespace sl {

/// The key's name; empty for Key::Count.
std::string_view keyName(Key key);
/// The key of a name (lower case, as keyName writes it); none for others.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace sl
