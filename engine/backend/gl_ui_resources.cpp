// Loading interface pictures with stb_image and fonts with the atlas baker.
#include "engine/backend/gl_ui_resources.h"

#include <algorithm>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/backend/gl_renderer.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/ui/sprite.h"

namespace sl {

namespace {

/// A plain file name: no folders, no "." or "..".
bool isPlainName(std::string_view name) {
    // The NUL test matters because a string_view may hold one, and a C file call would end the
    // path there.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDefaultFont = "DejaVuSans";

}  // namespace

// `gl_` is only a reference, so the renderer must outlive this object: the destructor still
// deletes textures through it.
GlUiResources::GlUiResources(GlRenderer& gl, std::filesystem::path assetsRoot)
    : gl_(gl), root_(std::move(assetsRoot)) {}

GlUiResources::~GlUiResources() {
    for (auto* map : {&sprites_, &textures_}) {
        for (auto& [name, t] : *map) {
            if (t)
                gl_.deleteTexture(t->id);
        }
    }
    // A fallback font is shared by every name that fell back to it.
    std::vector<const LoadedFont*> done;
    // Compares by pointer, not by name. If "A" and "B" both fell back, then "A", "B" and
    // "DejaVuSans" hold one LoadedFont; the first entry deletes its texture and the other two are
    // skipped.
    for (auto& [name, f] : fonts_) {
        if (f && std::find(done.begin(), done.end(), f.get()) == done.end()) {
            gl_.deleteTexture(f->texture);
            done.push_back(f.get());
        }
    }
}

uint32_t GlUiResources::whiteTexture() {
    return gl_.whiteTexture();
}

bool GlUiResources::readBorder(const std::filesystem::path& file, float border[4],
                               std::string& error) {
    nlohmann::json j;
    std::string reason;
    JsonFileFault fault = JsonFileFault::None;
    // Callers tell the two kinds of false apart by `error`: it is filled for a refused or
    // malformed file and left as it was for any other load fault.
    if (!loadJsonFile(file, j, reason, kMaxJsonFileBytes, kMaxJsonDepth, &fault)) {
        // No file simply means no borders.
        if (fault == JsonFileFault::Refused)
            error = file.string() + ": not a JSON object (" + reason + ")";
        return false;
    }
    if (!j.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    auto it = j.find("border");
    if (it == j.end() || !it->is_array() || it->size() != 4) {
        error = file.string() + ": /border: expected [left, bottom, right, top]";
        return false;
    }
    float b[4];
    for (int i = 0; i < 4; ++i) {
        const auto& v = (*it)[static_cast<size_t>(i)];
        // Both ends are allowed, 0 and 4096. The negated `>=` also turns away a NaN, which a plain
        // `< 0` would let through.
        if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > 4096) {
            error = file.string() + ": /border/" + std::to_string(i) +
                    ": expected a number of texels from 0 to 4096";
            return false;
        }
        b[i] = v.get<float>();
    }
    // Copied only once all four values have passed, so a bad fourth number cannot leave `border`
    // half changed.
    std::copy(b, b + 4, border);
    return true;
}

std::optional<UiTexture> GlUiResources::loadPicture(const std::filesystem::path& file,
                                                    bool repeat) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image expand any picture to RGBA, the layout createTexture expects;
    // `n` receives the file's own channel count and is not used.
    stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!px) {
        logLine("ui: cannot read picture " + file.string() + ": " +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return std::nullopt;
    }
    UiTexture t;
    t.id = gl_.createTexture(w, h, px, repeat);
    t.width = w;
    t.height = h;
    stbi_image_free(px);
    return t;
}

std::optional<UiTexture> GlUiResources::spriteTexture(const Sprite& sprite) {
    if (sprite.file.empty())
        return std::nullopt;
    std::string key = sprite.file.string();
    auto it = sprites_.find(key);
    if (it != sprites_.end())
        return it->second;
    std::optional<UiTexture> t = loadPicture(sprite.file, false);
    if (t) {
        // For example, panel.png looks for panel.json in the same folder.
        std::filesystem::path side = sprite.file;
        side.replace_extension(".json");
        std::string error;
        if (!readBorder(side, t->border, error) && !error.empty())
            logLine("ui: " + error);
    }
    // Stored even when empty, so a failed load is neither retried nor logged again; a picture
    // changed on disk is likewise not picked up while this object lives.
    sprites_.emplace(key, t);
    return t;
}

std::optional<UiTexture> GlUiResources::namedTexture(std::string_view name) {
    auto it = textures_.find(name);
    if (it != textures_.end())
        return it->second;
    std::optional<UiTexture> t;
    // Forward slashes inside a name are allowed, so "ui/wood" finds textures/ui/wood.png. A
    // leading one is refused because joining an absolute path would discard `root_`.
    bool safe = !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
                name.find('\\') == std::string_view::npos;
    if (safe) {
        // The first existing file decides: if the one in textures cannot be decoded, sprites is
        // not tried.
        for (const char* folder : {"textures", "sprites"}) {
            auto file = root_ / folder / (std::string(name) + ".png");
            if (std::filesystem::exists(file)) {
                t = loadPicture(file, true);
                break;
            }
        }
    }
    if (!t)
        logLine("ui: no texture '" + std::string(name) + "'");
    textures_.emplace(std::string(name), t);
    return t;
}

std::vector<std::filesystem::path> GlUiResources::fontCandidates(const std::filesystem::path& root,
                                                                 std::string_view name) {
    if (!isPlainName(name))
        return {};
    std::string file = std::string(name) + ".ttf";
    return {root / "fonts" / file, std::filesystem::path(kSystemFonts) / file};
}

std::optional<UiResources::Font> GlUiResources::font(std::string_view name) {
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        std::shared_ptr<LoadedFont> loaded;
        std::string error;
        // Unlike namedTexture, a file that exists but fails to load is logged and the next
        // candidate is tried.
        for (const auto& file : fontCandidates(root_, name)) {
            if (!std::filesystem::exists(file))
                continue;
            if (auto atlas = FontAtlas::load(file.string(), error)) {
                loaded = std::make_shared<LoadedFont>();
                loaded->texture = gl_.createDistanceTexture(
                    FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, atlas->pixels().data());
                // Must follow the upload above, which reads the pixels through `atlas`; moving it
                // earlier would leave that pointer null.
                loaded->atlas = std::move(atlas);
                break;
            }
            logLine("ui: " + error);
        }
        // The name test ends the recursion: the default font never falls back to itself.
        if (!loaded && name != kDefaultFont) {
            logLine("ui: no font '" + std::string(name) + "', using " + kDefaultFont);
            (void)font(kDefaultFont);
            // The call above has already stored this entry, possibly as null; then this name is
            // remembered as missing too.
            loaded = fonts_[kDefaultFont];
        } else if (!loaded) {
            logLine("ui: no font '" + std::string(name) + "': texts are not drawn");
        }
        it = fonts_.emplace(std::string(name), loaded).first;
    }
    if (!it->second)
        return std::nullopt;
    // The atlas pointer is borrowed from the entry in `fonts_`, so it must not be used after this
    // object is destroyed.
    return Font{it->second->atlas.get(), it->second->texture};
}

}  // namespace sl
