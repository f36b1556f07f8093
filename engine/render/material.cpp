// Material properties.
#include "engine/render/material.h"

namespace sl {

// Holds colours and numbers in two separate maps, so one property name can have a value in each.
// Lookups search by string_view; a std::string key is built only when a property is first
// inserted.
Material::Material() : Material("", Color::white()) {}

Material::Material(std::string n, Color color) : name(std::move(n)) {
    // Goes straight into the map, so a new material has its base colour while version_ is still 0.
    colors_.emplace(std::string(kBaseColor), color);
}

Color Material::getColor(std::string_view property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

void Material::setColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
    // Grows even when the new value equals the old one.
    ++version_;
}

bool Material::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

float Material::getFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view property, float v) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), v);
    else
        it->second = v;
    ++version_;
}

bool Material::hasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

}  // namespace sl
