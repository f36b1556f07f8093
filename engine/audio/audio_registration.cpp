// Audio components and the sound loader.
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_source.h"
#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"

namespace sl {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
}

namespace {
/// Names are relative paths of plain parts: nothing may leave the folder.
bool validSoundName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}
}  // namespace

void registerAudioAssets(AssetStore& assets) {
    assets.setLoader<AudioClip>([](AssetStore& s, std::string_view name, std::string& error) {
        if (!validSoundName(name)) {
            error = "bad sound name '" + std::string(name) + "'";
            return std::shared_ptr<AudioClip>();
        }
        return AudioClip::loadWav(std::string(name),
                                  s.root() / "sounds" / (std::string(name) + ".wav"), error);
    });
}

}  // namespace sl
