// Level objects meet the player through components they cannot include (the
// player is a subsystem of its own, above this one): they recognise it by the
// registered type names of its components, which content names too.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sl::game {

/// The first component of `o` registered under `typeName`, or null.
inline Component* componentNamed(const Object& o, std::string_view typeName) {
    for (const auto& c : o.components()) {
        if (c->typeName() == typeName)
            return c.get();
    }
    return nullptr;
}

}  // namespace sl::game
