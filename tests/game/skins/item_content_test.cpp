// The shipped content for the catalogue: every item has its icon, and a model
// object (or body material, or pet) of its name on the player, the shop
// character and the preview character; every package's three parts too.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/skins/skin_rules.h"
#include "game/skins/skin_selected.h"
#include "game/skins/switch_skin_selected.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

/// The names a character can show, by kind.
struct Shows {
    // Checks the shipped item catalogue against the real scenes, so a renamed or missing model,
    // material or icon fails here by name. Each test starts the game and walks to the scene it
    // needs. Shows then gathers the names a character's component can display, and expectAllShown
    // looks up every catalogue record in it. Pets must be added by the test before that lookup,
    // because the components keep them in differently named lists.
    std::set<std::string> hats, glasses, weapons, pets, materials;

    // A template, because the two component classes share these field names. A failed ASSERT here
    // leaves only this function or its lambda, so the calling test still runs on and reports the
    // names it did collect.
    template <class Applier>
    void lists(const Applier& a) {
        auto names = [](const std::vector<Ref<Object>>& list, std::set<std::string>& out) {
            for (const Ref<Object>& o : list) {
                ASSERT_TRUE(o) << "a model list names a missing object";
                out.insert(o->name());
            }
        };
        names(a.HatObject, hats);
        names(a.GlasesObject, glasses);
        names(a.Weopen, weapons);
        for (const AssetRef<Material>& m : a.UsefulMaterial) {
            ASSERT_TRUE(m.asset) << m.name;
            materials.insert(m.asset->name);
        }
        ASSERT_TRUE(a.DefaultSkin.asset);
        ASSERT_FALSE(a.SkinsObjetcs.empty());
    }

    bool has(const Skin& s) const {
        switch (s.type) {
            case SkinType::hat:
                return hats.count(s.name) > 0;
            case SkinType::glasse:
                return glasses.count(s.name) > 0;
            case SkinType::wap:
                return weapons.count(s.name) > 0;
            case SkinType::bette:
                return pets.count(s.name) > 0;
            case SkinType::skin:
                return materials.count(s.name) > 0;
            // A package counts as shown only if it unpacks and its hat, material and weapon can
            // each be found, so one missing part fails the whole package.
            case SkinType::special: {
                const auto parts = skinrules::unpack(s, false);
                return parts && has(parts->hat) && has(parts->material) && has(parts->weapon);
            }
        }
        return false;
    }
};

class ItemContent : public FlowWorld {
protected:
    void expectAllShown(const Shows& shows, const char* who) {
        // EXPECT rather than ASSERT, so a single run names every item the character lacks.
        for (const Skin& s : profile().skins->allSkins)
            EXPECT_TRUE(shows.has(s)) << who << " cannot show " << s.name;
    }
};

TEST_F(ItemContent, EveryItemHasAnIcon) {
    start();
    frames(1);
    for (const Skin& s : profile().skins->allSkins)
        EXPECT_TRUE(std::filesystem::exists(assetsDir() + "/sprites/" + s.icon + ".png")) << s.icon;
}

TEST_F(ItemContent, ThePlayerCanWearEveryItem) {
    start();
    toLevelScene();
    SkinSelected* applier = find("Player").getComponent<SkinSelected>();
    ASSERT_NE(applier, nullptr);
    EXPECT_TRUE(applier->Isplaying);
    Shows shows;
    shows.lists(*applier);
    for (const Ref<Object>& pet : applier->PetPrefabs) {
        ASSERT_TRUE(pet);
        shows.pets.insert(pet->name());
    }
    expectAllShown(shows, "the player");
}

TEST_F(ItemContent, TheShopAndPreviewCharactersCanShowEveryItem) {
    start();
    toLevelScene();
    // The tap is repeated until it is accepted, since the menu may not take it on the first frame.
    ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
    ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
    SkinSelected* shop = find("ShopCharacter").getComponent<SkinSelected>();
    SwitchSkinSelected* preview = find("PreviewCharacter").getComponent<SwitchSkinSelected>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(preview, nullptr);
    // One set per character, so a model found on one cannot hide a gap on the other.
    Shows a, b;
    a.lists(*shop);
    b.lists(*preview);
    for (const Ref<Object>& pet : shop->Pet)
        a.pets.insert(pet->name());
    for (const Ref<Object>& pet : preview->Pet)
        b.pets.insert(pet->name());
    expectAllShown(a, "the shop character");
    expectAllShown(b, "the preview character");
}

}  // namespace
}  // namespace sl::game::test
