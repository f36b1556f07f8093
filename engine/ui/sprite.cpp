// Sprite loading: validates the name and reads the size from the PNG header.
#include "engine/ui/sprite.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "engine/core/asset_store.h"

namespace sl {

namespace {

// Builds a Sprite from a name after checking the file's first 24 bytes, without decoding the
// picture. loadSprite refuses a bad name, a file that cannot be opened and an unexpected header in
// that order, each with a message in error and a null result. PNG stores sizes with the high byte
// first, so bytes 0, 0, 1, 0 read as 256.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

std::shared_ptr<Sprite> loadSprite(AssetStore& store, std::string_view name, std::string& error) {
    // The check comes first because the name becomes part of a path below.
    if (!AssetStore::isSafeName(name)) {
        error = "bad sprite name '" + std::string(name) + "'";
        return nullptr;
    }
    auto file = store.root() / "sprites" / (std::string(name) + ".png");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no sprite '" + std::string(name) + "' (" + file.string() + " is missing)";
        return nullptr;
    }
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file shorter than 24 bytes fails on gcount, so the zeros left in head are not taken for a
    // header.
    bool png = in.gcount() == static_cast<std::streamsize>(head.size()) &&
               std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) &&
               std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) == "IHDR";
    uint32_t w = png ? bigEndian32(head.data() + 16) : 0;
    uint32_t h = png ? bigEndian32(head.data() + 20) : 0;
    // Sides from 1 to 32768 pass, which also keeps the casts to int below in range.
    if (!png || w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) {
        error = "sprite '" + std::string(name) + "': " + file.string() + " is not a PNG picture";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->file = file;
    sprite->width = static_cast<int>(w);
    sprite->height = static_cast<int>(h);
    return sprite;
}

}  // namespace sl
