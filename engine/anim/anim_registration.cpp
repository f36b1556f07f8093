// Animation components and asset loaders.
#include "engine/anim/anim_registration.h"

#include "engine/anim/anim_json.h"
#include "engine/anim/animator.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"

namespace sl {

// Connects the animation module to the engine: one function adds the component types to the
// registry, the other gives the asset store its loaders for clips, controllers and timelines. The
// loaders share one path: the name becomes a file under "animations", the file is parsed as JSON,
// and the asset type's own fromJson builds the object. A step that fails ends the load with null.
void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");
    registry.add<TimelinePlayer>("TimelinePlayer");
}

namespace {

/// Reads the JSON of asset `name` and hands it to `parse`.
template <class T, class Parse>
std::shared_ptr<T> loadJsonAsset(AssetStore& store, std::string_view name, std::string_view suffix,
                                 std::string& error, Parse parse) {
    std::filesystem::path file;
    // A name that could leave the folder stops here, before a file is opened.
    if (!assetFile(store.root(), "animations", name, suffix, file, error))
        return nullptr;
    Json j;
    if (!readJsonFile(file, j, error))
        return nullptr;
    // The file path becomes the prefix of content error messages.
    return parse(j, file.string());
}

}  // namespace

void registerAnimAssets(AssetStore& assets) {
    assets.setLoader<AnimationClip>([](AssetStore& s, std::string_view name, std::string& error) {
        return loadJsonAsset<AnimationClip>(
            s, name, ".clip.json", error, [&](const Json& j, const std::string& file) {
                return AnimationClip::fromJson(std::string(name), j, file, error);
            });
    });
    assets.setLoader<AnimatorController>(
        [](AssetStore& s, std::string_view name, std::string& error) {
            // The controller also receives the store, because its states may name clips that are
            // loaded from there.
            return loadJsonAsset<AnimatorController>(
                s, name, ".json", error, [&](const Json& j, const std::string& file) {
                    return AnimatorController::fromJson(std::string(name), j, &s, file, error);
                });
        });
    assets.setLoader<TimelineAsset>([](AssetStore& s, std::string_view name, std::string& error) {
        return loadJsonAsset<TimelineAsset>(
            s, name, ".timeline.json", error, [&](const Json& j, const std::string& file) {
                return TimelineAsset::fromJson(std::string(name), j, file, error);
            });
    });
}

}  // namespace sl
