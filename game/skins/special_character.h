// The picture shown on the special offer for one special package.
#pragma once

#include <string>

#include "engine/core/component_registry.h"

namespace sl::game {

struct SpecialCharacter {
    /// A special package's full record name.
    std::string name;
    /// Texture asset shown for it.
    std::string texture;

    static void describe(RecordBuilder<SpecialCharacter>& b) {
        b.field("name", &SpecialCharacter::name).field("texture", &SpecialCharacter::texture);
    }
};

}  // namespace sl::game
