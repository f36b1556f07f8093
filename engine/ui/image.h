// A picture (sprite) in its rectangle, tinted by its colour. In fill mode only
// a part is shown: a bar from one side (horizontal, vertical) or a sector
// (radial), sized by the fill amount.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/asset_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace sl {

enum class ImageType { Simple, Sliced, Tiled, Filled };
std::span<const std::string_view> enumNames(ImageType);

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
std::span<const std::string_view> enumNames(FillMethod);

class Image : public Graphic {
public:
    /// None draws a plain rectangle of the colour.
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: for bars 0 = left/bottom, 1 = right/top; for
    /// sectors the quarter (0 bottom, 1 left, 2 top, 3 right).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// In [0, 1]; values outside are clamped. Used when the type is Filled.
    float fillAmount() const;
    void setFillAmount(float amount);

    static void describe(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1;
};

}  // namespace sl
