// A picture the interface shows: a named asset read from assets/sprites/<name>.png.
// Only its name and pixel size are known here; the renderer uploads the pixels.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sl {

class AssetStore;

struct Sprite {
    std::string name;
    /// The picture file; empty for sprites made in code.
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

/// Loader for AssetRef<Sprite> fields: the name must be a relative path
/// without "." or ".." parts, naming assets/sprites/<name>.png under the
/// store's root; the file must start like a PNG (its size is read from its
/// header). Returns null with a message otherwise.
std::shared_ptr<Sprite> loadSprite(AssetStore& store, std::string_view name, std::string& error);

}  // namespace sl
