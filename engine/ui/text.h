// A line or block of text in its rectangle. Only the content and its style
// live here; the renderer lays out and draws the glyphs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace sl {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const std::string_view> enumNames(TextAlignment);

class Text : public Graphic {
public:
    std::string text;
    /// Height of a line in canvas units.
    int fontSize = 14;
    /// Font asset name (the renderer's fonts folder).
    std::string font = "DejaVuSans";
    TextAlignment alignment = TextAlignment::UpperLeft;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace sl
