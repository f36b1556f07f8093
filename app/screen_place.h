// The `where` command: where on the screen a finger would press a target.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/automation_hooks.h"

namespace sl {
class World;
}

namespace sl::app {

/// The place of an object path, or of the first button bound to
/// Component.method (and `arg`) that a finger at its centre would press (else
/// the first one that has a place): its rectangle in window pixels, origin top
/// left, the screen's size, whether a finger at its centre reaches it and what
/// lies on top there. An error when the target has no place on the screen.
CommandError screenPlace(World& world, std::string_view target, std::optional<std::string> arg,
                         nlohmann::json& place);

}  // namespace sl::app
