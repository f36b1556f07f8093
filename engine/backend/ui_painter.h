// Turns the interface's draw list into textured, coloured triangles in
// screen pixels (y up), grouped into batches that share a texture. The GPU
// side only uploads and draws the result, so ordering, tinting, fills, slicing
// and text placement are tested without a display.
#pragma once

#include <vector>

#include "engine/backend/ui_geometry.h"
#include "engine/backend/ui_resources.h"
#include "engine/math/color.h"
#include "engine/ui/rect2.h"
#include "engine/ui/ui_system.h"

namespace sl {

class Image;
class RawImage;
class Text;

class UiPainter {
public:
    explicit UiPainter(UiResources& resources) : res_(resources) {}

    /// Replaces `out` with the items drawn back to front (the draw list's order).
    void paint(const UiSystem& ui, const std::vector<UiDrawItem>& items, UiGeometry& out);

private:
    void image(const UiSystem& ui, const Image& img, const UiDrawItem& item, Color c);
    void rawImage(const RawImage& img, Rect2 r, Color c);
    void text(const UiSystem& ui, const Text& t, Rect2 r, Color c);
    /// Starts a batch unless the last one has the same texture and kind.
    void use(uint32_t texture, bool distanceField);
    void vertex(float x, float y, float u, float v, Color c);
    /// A rectangle with texture coordinates (u0, v0) at its bottom left.
    void quad(Rect2 r, float u0, float v0, float u1, float v1, Color c);
    void sliced(Rect2 r, const UiTexture& t, float pixelsPerTexel, Color c);

    UiResources& res_;
    UiGeometry* out_ = nullptr;
    /// The clip of the item being painted; batches break where it changes.
    bool clipped_ = false;
    Rect2 clip_;
};

}  // namespace sl
