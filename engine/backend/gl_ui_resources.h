// The interface's textures and fonts on the GPU: sprite pictures (PNG files,
// with optional slicing borders), raw textures by name, and fonts baked on
// first use. Misses are logged once and remembered, so a missing picture
// costs nothing after the first frame.
//
// Slicing borders come from a file next to the picture,
// sprites/<name>.json = {"border": [left, bottom, right, top]} in texels.
// Fonts are fonts/<name>.ttf under the assets, else the system's DejaVu
// folder; an unknown font falls back to DejaVuSans.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/font_atlas.h"
#include "engine/backend/ui_resources.h"

namespace sl {

class GlRenderer;

class GlUiResources : public UiResources {
public:
    GlUiResources(GlRenderer& gl, std::filesystem::path assetsRoot);
    ~GlUiResources() override;
    GlUiResources(const GlUiResources&) = delete;
    GlUiResources& operator=(const GlUiResources&) = delete;

    uint32_t whiteTexture() override;
    std::optional<UiTexture> spriteTexture(const Sprite& sprite) override;
    std::optional<UiTexture> namedTexture(std::string_view name) override;
    std::optional<Font> font(std::string_view name) override;

    /// Where a font of that name is looked for, in order.
    static std::vector<std::filesystem::path> fontCandidates(const std::filesystem::path& root,
                                                             std::string_view name);
    /// Reads a slicing border file; false (borders untouched) when absent or bad.
    [[nodiscard]] static bool readBorder(const std::filesystem::path& file, float border[4],
                                         std::string& error);

private:
    std::optional<UiTexture> loadPicture(const std::filesystem::path& file, bool repeat);

    struct LoadedFont {
        std::unique_ptr<FontAtlas> atlas;
        uint32_t texture = 0;
    };

    GlRenderer& gl_;
    std::filesystem::path root_;
    std::map<std::string, std::optional<UiTexture>, std::less<>> sprites_;
    std::map<std::string, std::optional<UiTexture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<LoadedFont>, std::less<>> fonts_;
};

}  // namespace sl
