// Property block storage.
#include "engine/render/material_property_block.h"

namespace sl {

// Stores overrides in two maps, one for colours and one for numbers. A property that is not
// overridden simply has no entry: the getters then return the caller's fallback, and the has
// methods tell a stored value that equals the fallback from no value at all. Setting an existing
// name overwrites its entry in place.
void MaterialPropertyBlock::setColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
}

Color MaterialPropertyBlock::getColor(std::string_view property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool MaterialPropertyBlock::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

void MaterialPropertyBlock::setFloat(std::string_view property, float v) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), v);
    else
        it->second = v;
}

float MaterialPropertyBlock::getFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

bool MaterialPropertyBlock::hasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

// Afterwards isEmpty() is true and the getters return their fallbacks again.
void MaterialPropertyBlock::clear() {
    colors_.clear();
    floats_.clear();
}

}  // namespace sl
