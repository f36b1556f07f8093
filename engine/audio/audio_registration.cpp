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
}  // namespace

void registerAudioAssets(AssetStore& assets) {
    assets.setLoader<AudioClip>([](AssetStore& s, std::string_view name, std::string& error) {
        // The name becomes part of a path below, so it is checked before any file is touched.
        // "jump" leads to sounds/jump.wav under the store's root.
        if (!AssetStore::isSafeName(name)) {
            error = "bad sound name '" + std::string(name) + "'";
            // A typed empty pointer, because both returns must have the same type for the lambda's
            // return type to be deduced.
            return std::shared_ptr<AudioClip>();
        }
        return AudioClip::loadWav(std::string(name),
                                  s.root() / "sounds" / (std::string(name) + ".wav"), error);
    });
}

}  // namespace sl
