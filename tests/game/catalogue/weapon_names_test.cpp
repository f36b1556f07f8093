// The shipped catalogue sells every weapon the game knows how to wield, and
// every weapon it sells (alone or as a package's third part) has a kind: a
// weapon without one would leave the player holding the previous kind.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/world.h"
#include "game/catalogue/skins.h"
#include "game/modules/game_modules.h"
#include "game/skins/skin_rules.h"

namespace sl::game::test {
namespace {

TEST(CatalogueWeapons, EveryKnownWeaponIsSoldAndEverySoldWeaponHasAKind) {
    ComponentRegistry registry;
    World world(registry);
    world.assets().setRoot(std::string(SL_SOURCE_DIR) + "/assets");
    installGameModules(world);
    std::string error;
    auto skins = world.assets().get<Skins>(kCatalogueAsset, &error);
    ASSERT_TRUE(skins) << error;

    std::set<std::string> sold;
    for (const Skin& s : skins->allSkins) {
        if (s.type == SkinType::wap) {
            sold.insert(s.name);
        } else if (s.type == SkinType::special) {
            const auto parts = skinrules::unpack(s, false);
            ASSERT_TRUE(parts) << s.name;
            sold.insert(parts->weapon.name);
        }
    }
    for (const std::string& name : sold)
        EXPECT_TRUE(skinrules::weopenKind(name).has_value()) << name << " has no weapon kind";

    for (const char* name : {"Knife1", "Knife2", "Knife3", "Knife4", "Disc1", "Disc2", "Disc3", "Spear",
                             "Shield_CaptainAmerica", "Butcher_knife1", "Butcher_knife2", "Axe_weapon",
                             "Hammer_Thor", "IromMan_Weopen", "GogoWeopen"}) {
        ASSERT_TRUE(skinrules::weopenKind(name).has_value()) << name;
        EXPECT_EQ(sold.count(name), 1u) << name << " is not in the catalogue";
    }
}

}  // namespace
}  // namespace sl::game::test
