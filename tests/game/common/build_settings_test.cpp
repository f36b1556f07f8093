// The build settings file: what is accepted, what is refused and how the
// refusal reads.
#include <gtest/gtest.h>

#include <fstream>

#include "game/common/build_settings.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {
namespace {

// Tests the build settings in three stages: the parser on JSON in memory, the loader on files in a
// temporary folder, and the loader on the shipped file. This constant is the shared valid
// document: the first test parses it as it is, the refusal cases each spoil one key of a copy, and
// the loader test writes it to disk. A refusal is a null result plus a message in the caller's
// error string.
const Json kGood = {{"adsAppKey", "0a1b2c3d4"},
                    {"termsUrl", "https://example.org/terms"},
                    {"storeUrl", "http://example.org/store?id=1"}};

TEST(BuildSettings, AGoodFileIsRead) {
    std::string error;
    auto s = parseBuildSettings(kGood, "settings.json", error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->adsAppKey, "0a1b2c3d4");
    EXPECT_EQ(s->termsUrl, "https://example.org/terms");
    EXPECT_EQ(s->storeUrl, "http://example.org/store?id=1");
}

TEST(BuildSettings, BadValuesAreRefusedWithTheirPath) {
    struct Case {
        const char* key;
        Json value;  // null: the key is removed
        const char* message;
    };
    const Case cases[] = {
        {"adsAppKey", "0A1B2C3D4", "settings.json: /adsAppKey: expected 9 lowercase hexadecimal"},
        {"adsAppKey", "0a1b2c3d", "settings.json: /adsAppKey: expected 9 lowercase"},
        {"adsAppKey", "0a1b2c3d4e", "settings.json: /adsAppKey: expected 9 lowercase"},
        {"adsAppKey", "0a1b2c3dg", "settings.json: /adsAppKey: expected 9 lowercase"},
        {"adsAppKey", 123456789, "settings.json: /adsAppKey: expected a string"},
        {"adsAppKey", nullptr, "settings.json: /adsAppKey: missing"},
        {"termsUrl", "file:///etc/passwd", "settings.json: /termsUrl: expected an http or https"},
        {"termsUrl", "https://", "settings.json: /termsUrl: expected an http or https"},
        {"storeUrl", "https://example.org/\nrm -rf", "settings.json: /storeUrl: expected an http"},
        {"storeUrl", nullptr, "settings.json: /storeUrl: missing"},
        {"colour", "red", "settings.json: /colour: unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new copy for each case, so no earlier change carries over.
        Json doc = kGood;
        if (c.value.is_null())
            doc.erase(c.key);
        else
            doc[c.key] = c.value;
        std::string error;
        EXPECT_EQ(parseBuildSettings(doc, "settings.json", error), nullptr);
        // Compares just the beginning, since several expected messages are cut short.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    std::string error;
    EXPECT_EQ(parseBuildSettings(Json::array(), "settings.json", error), nullptr);
    EXPECT_EQ(error, "settings.json: /: expected an object");
}

TEST(BuildSettings, TheLoaderReadsFilesUnderTheAssetsFolderOnly) {
    TempFolder assets;
    // A bare store is enough: the loader is registered by hand, with no world or modules, and must
    // be set before the first get.
    AssetStore store;
    store.setRoot(assets.path());
    store.setLoader<BuildSettings>(loadBuildSettings);
    std::ofstream(assets.file("settings.json")) << kGood.dump();
    std::ofstream(assets.file("broken.json")) << "{\"adsAppKey\": ";
    std::string error;
    ASSERT_NE(store.get<BuildSettings>("settings", &error), nullptr) << error;
    EXPECT_EQ(store.get<BuildSettings>("broken", &error), nullptr);
    EXPECT_NE(error.find("broken.json: invalid JSON"), std::string::npos) << error;
    // 300 balanced levels. An array would be refused as a settings document anyway, so the
    // expected text shows that depth is reported first.
    std::ofstream(assets.file("deep.json")) << std::string(300, '[') << std::string(300, ']');
    EXPECT_EQ(store.get<BuildSettings>("deep", &error), nullptr);
    EXPECT_NE(error.find("deep.json: invalid JSON: nested deeper"), std::string::npos) << error;
    EXPECT_EQ(store.get<BuildSettings>("missing", &error), nullptr);
    EXPECT_NE(error.find("missing.json: not found"), std::string::npos) << error;
    EXPECT_EQ(store.get<BuildSettings>("../settings", &error), nullptr);
    // The whole string is compared, so the message must replace what the earlier failures left in
    // error, not be added to it.
    EXPECT_EQ(error, "bad settings name '../settings'");
}

TEST(BuildSettings, TheShippedFileIsGood) {
    AssetStore store;
    store.setRoot(std::string(SL_SOURCE_DIR) + "/assets");
    store.setLoader<BuildSettings>(loadBuildSettings);
    std::string error;
    // Guards the real asset: an edit that breaks one of the rules above fails here, with the
    // loader's message shown.
    EXPECT_NE(store.get<BuildSettings>(kBuildSettingsAsset, &error), nullptr) << error;
}

}  // namespace
}  // namespace sl::game::test
