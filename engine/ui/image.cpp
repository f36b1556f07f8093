// Image fields and fill amount clamping.
#include "engine/ui/image.h"

#include <array>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/math/scalar.h"

namespace sl {

// Gives the image enums their content names, declares the image's fields, and keeps the fill
// amount usable whether it comes from content or from code.
std::span<const std::string_view> enumNames(ImageType) {
    // Listed in the order of the enumerators, so a new type needs its name at the same position.
    static constexpr std::array<std::string_view, 4> kNames = {"Simple", "Sliced", "Tiled",
                                                               "Filled"};
    return kNames;
}

std::span<const std::string_view> enumNames(FillMethod) {
    static constexpr std::array<std::string_view, 5> kNames = {"Horizontal", "Vertical", "Radial90",
                                                               "Radial180", "Radial360"};
    return kNames;
}

float Image::fillAmount() const {
    // Content writes the raw field without the setter, so the range is enforced here too; a
    // non-finite amount shows as 0, while the setter ignores one and keeps the old amount.
    return std::isfinite(fillAmount_) ? clamp01(fillAmount_) : 0.0f;
}

void Image::setFillAmount(float amount) {
    if (std::isfinite(amount))
        fillAmount_ = clamp01(amount);
}

void Image::describe(TypeBuilder<Image>& t) {
    describeGraphic(t);
    t.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace sl
