// The build settings of assets/settings.json: the advertising SDK's
// application key, the terms page and the store page. An asset kind, so that
// content names it ("settings": "settings") and a bad file stops the content
// that needs it with the file, the JSON path and the reason.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset_store.h"
#include "engine/core/field_codec.h"

namespace sl::game {

struct BuildSettings {
    /// Given to the advertising SDK at initialisation: 9 lowercase hexadecimal characters.
    std::string adsAppKey;
    /// The full terms of use, opened from the terms panel.
    std::string termsUrl;
    /// The game's store page, opened by the rating button.
    std::string storeUrl;
};

/// The asset name of the game's build settings (assets/settings.json).
inline constexpr std::string_view kBuildSettingsAsset = "settings";

/// Loader for `BuildSettings` assets: `name` is a relative path without "." or
/// ".." parts naming <assets>/<name>.json.
std::shared_ptr<BuildSettings> loadBuildSettings(AssetStore& store, std::string_view name,
                                                 std::string& error);

/// Checks a document already read: an object with exactly the keys "adsAppKey"
/// (9 characters 0-9 a-f), "termsUrl" and "storeUrl" (http or https addresses
/// the browser opener accepts). Null with "file: /json/path: reason" otherwise.
std::shared_ptr<BuildSettings> parseBuildSettings(const Json& document, const std::string& file,
                                                  std::string& error);

}  // namespace sl::game
