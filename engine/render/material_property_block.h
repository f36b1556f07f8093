// Per-renderer property overrides: values set here replace the material's
// values of the same name when the renderer is drawn, without copying or
// touching the material.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace sl {

class MaterialPropertyBlock {
public:
    void setColor(std::string_view property, Color c);
    /// The colour set for `property`, or `fallback` when the block has none.
    Color getColor(std::string_view property, Color fallback = Color::white()) const;
    bool hasColor(std::string_view property) const;
    void setFloat(std::string_view property, float v);
    float getFloat(std::string_view property, float fallback = 0) const;
    bool hasFloat(std::string_view property) const;

    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void clear();

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace sl
