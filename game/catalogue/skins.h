// The skin catalogue: the authored data asset holding every item record. One
// object per run, shared by the profile, the shop, the progress screens and the
// appliers through the asset store.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"
#include "game/catalogue/skin.h"

namespace sl::game {

/// The catalogue. The order of `allSkins` is part of the save format: the
/// profile stores the changing fields of entry i at position i.
///
/// Components name it with an `AssetRef<Skins>` field ("skins": "catalogue");
/// the store loads it once and every field naming it shares the same object,
/// so a change made through one is seen by all and saved by the profile.
/// The list is never resized after loading, so pointers to its records stay
/// valid for the whole run.
struct Skins {
    std::vector<Skin> allSkins;

    static void describe(RecordBuilder<Skins>& b) { b.field("allSkins", &Skins::allSkins); }
};

/// The list a `SkinHandle` indexes.
inline std::vector<Skin>& catalogueEntries(Skins& skins) {
    return skins.allSkins;
}

/// The asset name of the game's catalogue (assets/catalogue.json).
inline constexpr std::string_view kCatalogueAsset = "catalogue";

/// Loader for `Skins` assets: `name` is a relative path without "." or ".."
/// parts naming <assets>/<name>.json, an object {"allSkins": [records]}; enum
/// fields by name ("useIt", "wap") or number, unknown keys refused. The game
/// requires a weapon named "Knife1" and special package names of three parts
/// joined by "/"; a catalogue without them is refused. Null with a message
/// naming the file and the JSON path otherwise.
std::shared_ptr<Skins> loadSkins(AssetStore& store, std::string_view name, std::string& error);

/// The same checks on a JSON document already read; `file` names it in messages.
std::shared_ptr<Skins> parseSkins(const Json& document, const std::string& file,
                                  std::string& error);

}  // namespace sl::game
