// Text fields and alignment names.
#include "engine/ui/text.h"

#include <array>

#include "engine/core/component_registry.h"

namespace sl {

// Supplies the alignment names and the described fields of a text; the names stand in the order of
// the TextAlignment values, so a change to one list needs the same change in the other.
std::span<const std::string_view> enumNames(TextAlignment) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return kNames;
}

void Text::describe(TypeBuilder<Text>& t) {
    describeGraphic(t);
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("font", &Text::font)
        .field("alignment", &Text::alignment);
}

}  // namespace sl
