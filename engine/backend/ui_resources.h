// What the interface painter draws with: textures (by id, with their size
// and slicing borders) and fonts, served by the GPU texture cache in a
// window and by fakes in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sl {

class FontAtlas;
struct Sprite;

/// A texture as the painter sees it: an id for the GPU side, its size and,
/// for sprites drawn sliced, the borders that keep their size (texels: left,
/// bottom, right, top).
struct UiTexture {
    uint32_t id = 0;
    int width = 0;
    int height = 0;
    float border[4] = {0, 0, 0, 0};
};

/// Where the painter finds textures and fonts (the GPU texture cache, or a
/// fake in tests). A miss draws the item as a plain rectangle of its colour
/// (pictures) or not at all (text).
class UiResources {
public:
    struct Font {
        const FontAtlas* atlas = nullptr;
        uint32_t texture = 0;
    };
    virtual ~UiResources() = default;
    virtual uint32_t whiteTexture() = 0;
    virtual std::optional<UiTexture> spriteTexture(const Sprite& sprite) = 0;
    virtual std::optional<UiTexture> namedTexture(std::string_view name) = 0;
    virtual std::optional<Font> font(std::string_view name) = 0;
};

}  // namespace sl
