// Reading and checking the build settings file.
#include "game/common/build_settings.h"

#include "engine/core/asset_store.h"
#include "engine/core/json_text.h"
#include "engine/platform/url_opener.h"

namespace sl::game {

namespace {

// Turns the settings file into a `BuildSettings` record, or into null with a message. Loading
// checks the asset name, reads the file and hands the document to the parser, which goes from the
// object's shape to its keys, then to the values' types and last to their contents. The first
// failure ends the work, so `error` describes one problem even when there are several, and on
// success `error` is left untouched.
bool isAppKey(std::string_view key) {
    if (key.size() != 9)
        return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<BuildSettings> parseBuildSettings(const Json& document, const std::string& file,
                                                  std::string& error) {
    // Returns a null pointer constant that converts to the function's result, so one `return
    // fail(...)` both records the message and ends the parse.
    auto fail = [&](const std::string& path, const std::string& reason) {
        error = file + ": " + path + ": " + reason;
        return nullptr;
    };
    if (!document.is_object())
        return fail("/", "expected an object");
    // Runs before the search for missing keys, so a misspelt "termsUrls" is reported as unknown
    // rather than "termsUrl" as missing.
    for (const auto& [key, value] : document.items()) {
        if (key != "adsAppKey" && key != "termsUrl" && key != "storeUrl")
            return fail("/" + key, "unknown key '" + key + "'");
    }
    auto settings = std::make_shared<BuildSettings>();
    struct Entry {
        const char* key;
        std::string BuildSettings::*member;
    };
    // Pairs each key with the member it fills. A new setting needs an entry here and its key in
    // the test above, or it is refused as unknown.
    for (const Entry& e : {Entry{"adsAppKey", &BuildSettings::adsAppKey},
                           Entry{"termsUrl", &BuildSettings::termsUrl},
                           Entry{"storeUrl", &BuildSettings::storeUrl}}) {
        const std::string path = std::string("/") + e.key;
        auto it = document.find(e.key);
        if (it == document.end())
            return fail(path, "missing");
        if (!it->is_string())
            return fail(path, "expected a string");
        (*settings).*e.member = it->get<std::string>();
    }
    // The contents are checked only once all three entries are known to be present and strings.
    if (!isAppKey(settings->adsAppKey))
        return fail("/adsAppKey", "expected 9 lowercase hexadecimal characters, got '" +
                                      settings->adsAppKey + "'");
    if (!UrlOpener::isOpenable(settings->termsUrl))
        return fail("/termsUrl", "expected an http or https address");
    if (!UrlOpener::isOpenable(settings->storeUrl))
        return fail("/storeUrl", "expected an http or https address");
    return settings;
}

std::shared_ptr<BuildSettings> loadBuildSettings(AssetStore& store, std::string_view name,
                                                 std::string& error) {
    if (!AssetStore::isSafeName(name)) {
        error = "bad settings name '" + std::string(name) + "'";
        return nullptr;
    }
    const std::string file = std::string(name) + ".json";
    const auto path = store.root() / file;
    Json document;
    std::string reason;
    if (!loadJsonFile(path, document, reason)) {
        error = path.string() + ": " + reason;
        return nullptr;
    }
    // Passes the full path, so parse errors start with the same file name as the read error above.
    return parseBuildSettings(document, path.string(), error);
}

}  // namespace sl::game
