// Materials: a named set of shader properties (colours and numbers by
// property name) with an optional texture. The main colour is "_BaseColor".
// Shared materials live in the asset store; a renderer's own copy comes from
// Renderer::material().
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace sl {

/// The shader colour property that tints a surface.
inline constexpr std::string_view kBaseColor = "_BaseColor";

class Material {
public:
    /// A white material.
    Material();
    explicit Material(std::string name, Color color = Color::white());

    std::string name;
    /// Shader family the drawing backend picks ("Lit" by default; "Unlit"
    /// for flat-coloured effects such as the vision cones).
    std::string shader = "Lit";
    /// Texture asset name, empty for none.
    std::string texture;

    /// "_BaseColor".
    Color color() const { return getColor(kBaseColor); }
    void setColor(Color c) { setColor(kBaseColor, c); }

    /// The colour property, or `fallback` when the material has none.
    Color getColor(std::string_view property, Color fallback = Color::white()) const;
    void setColor(std::string_view property, Color c);
    bool hasColor(std::string_view property) const;
    float getFloat(std::string_view property, float fallback = 0) const;
    void setFloat(std::string_view property, float v);
    bool hasFloat(std::string_view property) const;

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    /// Grows on every property change.
    uint32_t version() const { return version_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    uint32_t version_ = 0;
};

}  // namespace sl
