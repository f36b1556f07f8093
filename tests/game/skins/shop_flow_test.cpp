// The skins in the whole game: the skin scene from the start screen and back,
// the in-level skin menu, the player dressed from the catalogue, and the
// progress screens after a win.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "game/skins/maneger_skins.h"
#include "game/skins/skin_start.h"
#include "game/skins/special_item_progress.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class ShopFlow : public FlowWorld {
protected:
    SkinStart& card(std::string_view list, std::string_view name) {
        Object& o = find(std::string(list) + "/List/Viewport/Content/" + std::string(name));
        return *o.getComponent<SkinStart>();
    }
    void toShopScene() {
        toLevelScene();
        ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
        ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
        frames(1);
    }
    static constexpr std::string_view kCapHat = "Model/Rig/Body/Head/Hats/Cap";
};

TEST_F(ShopFlow, TheSkinsButtonOpensTheShopOnItsWeaponsAndTheDressedPlayerComesBack) {
    start();
    toShopScene();
    const auto& cards = find("Canvas/Shop/List/Viewport/Content").children();
    ASSERT_FALSE(cards.empty());
    for (const auto& c : cards)
        EXPECT_EQ(c->getComponent<SkinStart>()->skin->type, SkinType::wap) << c->name();
    EXPECT_EQ(find("Canvas/Shop/Tabs/wapButton").getComponent<Image>()->sprite.name, "tab_on");
    // The bar shows the share of the list in view: 512 units of 6 columns of
    // cards and gaps for the eleven weapons, of 4 columns for the seven hats.
    const manegerSkins& shop = *find("Canvas/Shop").getComponent<manegerSkins>();
    const float column = shop.cellSize.x + shop.spacing.x;
    const Scrollbar& bar = *find("Canvas/Shop/List/Bar").getComponent<Scrollbar>();
    EXPECT_NEAR(bar.size(), 512 / (shop.spacing.x + 6 * column), 1e-3f);

    // Too few coins: nothing changes, nothing is written.
    const std::string save = data.path() + "/playerV.data";
    const Bytes before = readBytes(save);
    ASSERT_TRUE(tapPath("Canvas/Shop/Tabs/hatButton").ok);
    EXPECT_NEAR(bar.size(), 512 / (shop.spacing.x + 4 * column), 1e-3f);
    ASSERT_TRUE(tapPath("Canvas/Shop/List/Viewport/Content/Cap/Buy").ok);
    EXPECT_EQ(profile().coins, 0);
    EXPECT_EQ(record("Cap").state, SkinState::none);
    EXPECT_EQ(readBytes(save), before);

    profile().coins = 1200;
    profile().save();
    ASSERT_TRUE(tapPath("Canvas/Shop/List/Viewport/Content/Cap/Buy").ok);
    EXPECT_EQ(profile().coins, 200);
    const NrbfReadResult file = readPlayerData(readBytes(save));
    EXPECT_EQ(file.record.state[indexOf("Cap")], static_cast<int>(SkinState::buyIt));
    ASSERT_TRUE(tapPath("Canvas/Shop/List/Viewport/Content/Cap/Use").ok);
    EXPECT_TRUE(active(std::string("ShopCharacter/") + std::string(kCapHat)));
    // The coins shown count down to the balance.
    realSeconds(1.5);
    EXPECT_EQ(text("Canvas/Shop/Coins/Value"), "200");

    ASSERT_TRUE(tap("manegerSkins", "LoadPlayScene").ok);
    ASSERT_TRUE(until([&] { return world->activeScene() == 2; }, 3));
    ASSERT_TRUE(until([&] { return active("Player"); }, 2));
    EXPECT_TRUE(active(std::string("Player/") + std::string(kCapHat)));
}

TEST_F(ShopFlow, TheInLevelMenuDressesThePlayerAndItsPlayButtonStartsTheGame) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return active("Player"); }, 2));
    realSeconds(0.5);  // the player has taken the default knife
    ASSERT_EQ(record("Knife1").state, SkinState::useIt);
    ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
    EXPECT_TRUE(active("SkinMenu/Canvas/Shop"));
    EXPECT_FALSE(active("GameControl"));
    const std::string shop = "SkinMenu/Canvas/Shop";

    // The player wears the default knife; another weapon, then none.
    record("Knife2").state = SkinState::buyIt;
    record("Knife2").toWatch = false;
    ASSERT_TRUE(tapPath(shop + "/Tabs/hatButton").ok);
    ASSERT_TRUE(tapPath(shop + "/Tabs/wapButton").ok);
    ASSERT_TRUE(tapPath(shop + "/List/Viewport/Content/Knife2/Use").ok);
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Knife);
    EXPECT_TRUE(active("Player/Model/Rig/Body/ArmR/Grip/Weopen/Knife2"));
    EXPECT_EQ(record("Knife1").state, SkinState::buyIt);
    ASSERT_TRUE(tapPath(shop + "/List/Viewport/Content/Knife2/Remove").ok);
    // No weapon: the player takes the default knife again.
    frames(2);
    EXPECT_EQ(record("Knife1").state, SkinState::useIt);
    EXPECT_TRUE(active("Player/Model/Rig/Body/ArmR/Grip/Weopen/Knife1"));
    EXPECT_FALSE(active("Player/Model/Rig/Body/ArmR/Grip/Weopen/Knife2"));

    int starts = 0;
    struct Count {
        int* n;
        void hit(bool) { ++*n; }
    } count{&starts};
    EventController::gameStart.join(count, &Count::hit);
    ASSERT_TRUE(tapPath(shop + "/Play").ok);
    EventController::gameStart.leave(count, &Count::hit);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(active("SkinMenu"));
    EXPECT_TRUE(active("GameControl/Canvas/Hud"));
    EXPECT_FALSE(active("GameControl/Canvas/StartScreen"));
    EXPECT_TRUE(control()->IsGameStarted);
}

// Escape (the window asks the back key's handler) on both shops, each with its
// list of all items open: the innermost way out is pressed each time, and the
// key goes back to the level once the skin menu is closed.
TEST_F(ShopFlow, TheBackKeyClosesEachShopAsItsOwnButtonsDo) {
    start();
    toLevelScene();
    InputSystem& input = *world->system<InputSystem>();
    const auto back = [&] {
        EXPECT_TRUE(input.backHandler) << "nothing takes the key: the window would quit";
        const bool taken = input.backHandler && input.backHandler();
        frames(1);
        return taken;
    };
    ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
    frames(1);
    const std::string menu = "SkinMenu/Canvas/Shop";
    ASSERT_TRUE(tapPath(menu + "/BuyMode").ok);
    EXPECT_TRUE(back());
    EXPECT_FALSE(active(menu + "/BuyPanel"));
    EXPECT_TRUE(active(menu + "/Tabs")) << "the list of all items closes as its Close does";
    EXPECT_TRUE(back());
    EXPECT_FALSE(active("SkinMenu"));
    EXPECT_TRUE(active("GameControl/Canvas/StartScreen")) << "the skin menu closes as Back does";
    // The level's own handler has the key again: the pause menu once playing.
    play();
    ASSERT_TRUE(input.backHandler);
    EXPECT_TRUE(input.backHandler());
    EXPECT_TRUE(active("GameControl/Canvas/PauseMenu"));

    world->loadScene(1);
    ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
    frames(1);
    ASSERT_TRUE(tapPath("Canvas/Shop/BuyMode").ok);
    EXPECT_TRUE(back());
    EXPECT_FALSE(active("Canvas/Shop/BuyPanel"));
    EXPECT_TRUE(active("Canvas/Shop/Tabs"));
    EXPECT_TRUE(back());
    EXPECT_TRUE(until([&] { return world->activeScene() == 2; }, 3))
        << "the skin scene goes back to the level as Back does";
}

TEST_F(ShopFlow, AWinShowsTheSpecialBarAndItsContinueLeadsToTheItemScreenAndOn) {
    start();
    toLevelScene();
    play();
    downAll();
    const std::string root = "GameControl/Canvas/BGspecialProgress";
    ASSERT_TRUE(until([&] { return active(root + "/SpecialBar"); }, 8));
    EXPECT_EQ(SpecialItemProgress::skin.get(),
              &profile().skins->allSkins[indexOf("Iron_Helmet/Skin_Iron/IromMan_Weopen")]);
    EXPECT_EQ(SpecialItemProgress::skin->nbWatch, 8);
    realSeconds(1.5);  // the bar fills and the coins are counted in
    ASSERT_TRUE(tapPath(root + "/SpecialBar/Continue").ok);
    EXPECT_TRUE(active(root + "/ProgressItem"));
    EXPECT_EQ(profile().level, 3);
    ASSERT_TRUE(tapPath(root + "/ProgressItem/Continue").ok);
    ASSERT_TRUE(until([&] { return world->activeScene() == 3; }, 3));
}

}  // namespace
}  // namespace sl::game::test
