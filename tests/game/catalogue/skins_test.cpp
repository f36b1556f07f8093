// The skin catalogue asset: the shipped file, the one shared object, and
// refused content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/world.h"
#include "game/catalogue/image_model.h"
#include "game/catalogue/skins.h"
#include "game/modules/game_modules.h"

namespace sl::game::test {
namespace {

// Checks skin catalogues along three paths: the asset store loading files, FieldCodec reading and
// writing single fields and records, and parseSkins given JSON directly. The fixture supplies a
// world whose store looks in the shipped assets folder; two tests then point that store at
// temporary folders they have filled themselves. A codec read needs a context, which this class
// provides without any scene behind it, and the tests that read asset fields also put the
// fixture's world in it. Refusals come back as null with a message from the store and the parser,
// but as a thrown ContentError from a codec.
class NoObjects final : public ReadContext {
public:
    // Null for any id is enough here, as the fields under test name assets or hold plain values,
    // not scene objects.
    Object* resolveObject(std::string_view) override { return nullptr; }
};

// GoogleTest builds a new fixture for each test, so a skin state changed or a root moved in one
// test does not reach the next.
class SkinsTest : public ::testing::Test {
protected:
    SkinsTest() : world(registry) {
        world.assets().setRoot(std::string(SL_SOURCE_DIR) + "/assets");
        installGameModules(world);
    }
    // Must stay declared above world: members are built in declaration order and destroyed in
    // reverse, and world is constructed from the registry.
    ComponentRegistry registry;
    World world;
};

TEST_F(SkinsTest, ShippedCatalogueHasEveryKindTheDefaultKnifeAndResetValues) {
    std::string error;
    auto skins = world.assets().get<Skins>(kCatalogueAsset, &error);
    ASSERT_TRUE(skins) << error;
    std::set<SkinType> kinds;
    int knives = 0;
    for (const Skin& s : skins->allSkins) {
        SCOPED_TRACE(s.name);
        kinds.insert(s.type);
        EXPECT_FALSE(s.icon.empty());
        EXPECT_FALSE(s.inProgress);
        EXPECT_GT(s.price, 0);
        // Adds 1 when both type and name match, so the count checked after the loop fails on a
        // duplicate knife as well as on an absent one.
        knives += s.type == SkinType::wap && s.name == "Knife1";
        if (s.type == SkinType::special) {
            // Two slashes split the name into three parts, as in "H/B/W".
            EXPECT_EQ(std::count(s.name.begin(), s.name.end(), '/'), 2);
            EXPECT_EQ(s.state, SkinState::Lock);
            EXPECT_FALSE(s.toWatch);
            EXPECT_EQ(s.nbWatch, 9);
        } else {
            EXPECT_EQ(s.state, SkinState::none);
            // The default knife is worn from the first level on: owned, never
            // offered for a video.
            EXPECT_EQ(s.toWatch, s.name != "Knife1");
            // Integer division, with at least one video: a price of 2999 gives 0 and is raised to
            // 1, while 7500 gives 2.
            EXPECT_EQ(s.nbWatch, std::max(1, s.price / 3000));
        }
    }
    EXPECT_EQ(knives, 1);
    // The set drops repeats, so 6 means that each of the six types in the tab key test below
    // occurs at least once.
    EXPECT_EQ(kinds.size(), 6u);
}

TEST_F(SkinsTest, EveryFieldNamingTheCatalogueSharesOneObject) {
    NoObjects ctx;
    // The codec turns a name into an asset, so it needs the world that owns the store.
    ctx.world = &world;
    AssetRef<Skins> shop, profile;
    FieldCodec<AssetRef<Skins>>::read(shop, Json("catalogue"), ctx);
    FieldCodec<AssetRef<Skins>>::read(profile, Json("catalogue"), ctx);
    ASSERT_TRUE(shop && profile);
    EXPECT_EQ(shop.get(), profile.get());
    // Written through one reference and read through the other: equal copies would pass a
    // comparison of contents but fail here.
    shop->allSkins[0].state = SkinState::useIt;
    EXPECT_EQ(profile->allSkins[0].state, SkinState::useIt);
    EXPECT_EQ(world.assets().get<Skins>(kCatalogueAsset).get(), shop.get());
}

TEST_F(SkinsTest, RecordsReadAndWriteEnumsByName) {
    NoObjects ctx;
    Skin s;
    FieldCodec<Skin>::read(s, Json::parse(R"({"name": "Hat1", "state": "useIt", "price": 300,
                                           "type": "glasse", "icon": "icons/h", "toWatch": true,
                                           "nbWatch": 2, "inProgress": true})"),
                           ctx);
    // The names in the JSON must map to these enum values, and writing the record back must give
    // the same names, not numbers.
    EXPECT_EQ(s.state, SkinState::useIt);
    EXPECT_EQ(s.type, SkinType::glasse);
    EXPECT_EQ(s.nbWatch, 2);
    EXPECT_TRUE(s.inProgress);
    const Json written = FieldCodec<Skin>::write(s);
    EXPECT_EQ(written["state"], "useIt");
    EXPECT_EQ(written["type"], "glasse");
    // Numbers are accepted too: the save file stores states as integers.
    FieldCodec<Skin>::read(s, Json::parse(R"({"state": 3, "type": 5})"), ctx);
    // State 3 is Lock and type 5 is special. Reordering either enum would change what stored
    // integers mean.
    EXPECT_EQ(s.state, SkinState::Lock);
    EXPECT_EQ(s.type, SkinType::special);
}

TEST_F(SkinsTest, TypeNamesAreTheShopsTabKeys) {
    const std::pair<SkinType, const char*> cases[] = {
        {SkinType::hat, "hat"},       {SkinType::bette, "bette"}, {SkinType::skin, "skin"},
        {SkinType::glasse, "glasse"}, {SkinType::wap, "wap"},     {SkinType::special, "special"},
    };
    for (auto [type, name] : cases)
        EXPECT_EQ(enumName(type), name);
    // 9 matches no listed type; the answer must be an empty name.
    EXPECT_EQ(enumName(static_cast<SkinType>(9)), "");
}

TEST_F(SkinsTest, BadCataloguesAreRefusedWithFileAndPlace) {
    const std::string knife = R"({"name": "Knife1", "type": "wap"})";
    struct Case {
        std::string json;
        std::string where;  // expected in the message
    };
    // Most bad entries follow a valid knife, so the refusal is due to the entry itself and its
    // path carries index 1. The knife cases show that the name alone is not enough: "Knife1" typed
    // as a hat is refused just like an empty list.
    const Case cases[] = {
        {R"([])", "file.json: /: expected an object"},
        {R"({})", "missing \"allSkins\""},
        {R"({"allSkins": {}})", "/allSkins: expected a list"},
        {R"({"allSkins": [)" + knife + R"(, {"state": "owned"}]})",
         "/allSkins/1/state: unknown value 'owned'"},
        {R"({"allSkins": [)" + knife + R"(, {"colour": 1}]})", "/allSkins/1"},
        {R"({"allSkins": [)" + knife + R"(, {"price": "12"}]})", "/allSkins/1/price"},
        {R"({"allSkins": [)" + knife + R"(, {"type": 8}]})", "/allSkins/1/type: unknown value 8"},
        {R"({"allSkins": [)" + knife + R"(, {"name": "Hat/Body", "type": "special"}]})",
         "/allSkins/1/name: a special package"},
        {R"({"allSkins": [{"name": "Knife1", "type": "hat"}]})", "no weapon named \"Knife1\""},
        {R"({"allSkins": []})", "no weapon named \"Knife1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(parseSkins(Json::parse(c.json), "file.json", error), nullptr);
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // rfind with position 0 can match only at the start, so this requires the file name as a
        // prefix.
        EXPECT_EQ(error.rfind("file.json: ", 0), 0u) << error;
    }
    std::string error;
    // The accepted counterpart of "Hat/Body": three parts instead of two. Both entries give just
    // name and type, so the other fields may be left out.
    auto good = parseSkins(Json::parse(R"({"allSkins": [)" + knife + R"(, {"name": "H/B/W",
                                         "type": "special"}]})"),
                           "file.json", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->allSkins.size(), 2u);
}

TEST_F(SkinsTest, LoaderRefusesMissingFilesBadNamesAndNonJson) {
    const std::string root = testing::TempDir() + "sl_game_core_catalogue";
    std::filesystem::create_directories(root);
    std::ofstream(root + "/broken.json") << "{\"allSkins\": [";
    // The brackets balance, so depth is the sole reason for the parser to refuse this text.
    std::ofstream(root + "/deep.json")
        << "{\"allSkins\": " << std::string(50000, '[') << std::string(50000, ']') << "}";
    // 1e400 is beyond the largest double, about 1.8e308. The JSON library reports that as an
    // out_of_range error, which must arrive as a message and not as an escaping exception.
    std::ofstream(root + "/huge.json") << R"({"allSkins": [{"name": "Knife1", "price": 1e400}]})";
    world.assets().setRoot(root);
    struct Case {
        const char* name;
        const char* message;
    };
    // "nothing" is asked for twice because one message must hold both the catalogue's name and the
    // reason the file failed. Names that climb out of the root or start at "/" get a message of
    // their own instead of "not found".
    const Case cases[] = {
        {"nothing", "no catalogue 'nothing'"},
        {"../catalogue", "bad catalogue name"},
        {"/etc/catalogue", "bad catalogue name"},
        {"nothing", "nothing.json: not found"},
        {"broken", "broken.json: invalid JSON: "},
        {"deep", "deep.json: invalid JSON: nested deeper than 128 levels"},
        {"huge", "huge.json: invalid JSON: [json.exception.out_of_range.406]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(world.assets().get<Skins>(c.name, &error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::filesystem::remove_all(root);
}

TEST_F(SkinsTest, ImageModelsNameTheirTabPicturesAsSprites) {
    const std::string root = testing::TempDir() + "sl_game_core_sprites";
    std::filesystem::create_directories(root + "/sprites/tabs");
    // Just a PNG signature and header: the store reads only the size.
    const unsigned char png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    0,    8,    0, 0, 0, 8};
    for (const char* name : {"hat_on", "hat_off"}) {
        // Binary mode keeps the newline bytes of the signature from being translated on platforms
        // that do so.
        std::ofstream(root + "/sprites/tabs/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
    }
    world.assets().setRoot(root);
    world.assets().setLoader<Sprite>(loadSprite);
    NoObjects ctx;
    ctx.world = &world;
    ImageModel m;
    // The two picture keys differ in the case of their first letter and must be spelled exactly
    // so. Their values are paths below the sprites folder, without ".png".
    FieldCodec<ImageModel>::read(m,
                                 Json::parse(R"({"type": "hatButton", "enableImage": "tabs/hat_on",
                        "DisableImage": "tabs/hat_off"})"),
                                 ctx);
    EXPECT_EQ(m.type, "hatButton");
    ASSERT_TRUE(m.enableImage && m.DisableImage);
    EXPECT_EQ(m.enableImage->name, "tabs/hat_on");
    // Comes from the four bytes after "IHDR", a big-endian 8.
    EXPECT_EQ(m.DisableImage->width, 8);
    // A picture that cannot be found stops the read with an exception; the field is not quietly
    // left empty.
    EXPECT_THROW(
        FieldCodec<ImageModel>::read(m, Json::parse(R"({"enableImage": "tabs/none"})"), ctx),
        ContentError);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sl::game::test
