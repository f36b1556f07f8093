// Every screen a player can open, walked through the game's buttons on windows
// of other shapes than the 540 x 960 they are laid out for (the window can be
// resized): wide, narrow, phone and desktop sizes. At each moment every
// control shown lies wholly on the screen with nothing over it, every text
// fits its box and is drawn at 12 pixels or more, and the screens meant to be
// opaque hide the screens below (see layout_check.h).
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/catalogue/skins.h"
#include "tests/game/screens/layout_check.h"
#include "tests/game/screens/screen_paths.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

constexpr const char* kWheel = "GameControl/Canvas/StartScreen/WheelScreen";
constexpr const char* kBar = "GameControl/Canvas/BGspecialProgress/SpecialBar";
constexpr const char* kTabs[] = {"wap", "hat", "glasse", "skin", "bette", "special"};

class ScreenSizes : public FlowWorld, public ::testing::WithParamInterface<Vec2> {
protected:
    /// A fresh data folder at this test's window size, the first scene up.
    void begin() {
        freshData();
        start();
        resize(GetParam());
        frames(1);
    }
    /// Checks the interface as it is now; `moment` names it.
    void checkScreen(const std::string& moment, const std::vector<Opaque>& opaque = {}) {
        SCOPED_TRACE(moment);
        UiSystem& ui = *world->system<UiSystem>();
        ASSERT_EQ(ui.screenSize(), GetParam()) << "the window keeps its size";
        ui.present();
        LayoutCheck::check(ui, opaque);
    }
    /// The chapter's keys shown over the win panel's card (one for each win
    /// of the chapter so far), none of them under the package bar.
    void keysInSight(const std::string& moment) {
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            const std::string key = std::string(kWin) + "/Keys/Key" + std::to_string(i);
            if (!active(key))
                continue;
            ++shown;
            EXPECT_TRUE(LayoutCheck::inSight(*world->system<UiSystem>(), key))
                << moment << ": key " << i;
        }
        EXPECT_GT(shown, 0) << moment << ": the win shows no key";
    }
    UiResult press(std::string_view path) {
        return world->system<UiSystem>()->tapObject(find(path));
    }
    void toStartScreen() {
        ASSERT_TRUE(tap("levelManagment", "AcceptTerms").ok);
        ASSERT_TRUE(until([&] { return world->activeScene() >= 2; }, 5));
        ASSERT_TRUE(until([&] { return active(kStart); }, 2));
        realSeconds(4);  // the title typed
    }
    /// Every tab of the shop at `shop`, then its list of all items in every
    /// tab, and back.
    void walkShop(const std::string& shop, const std::string& entry) {
        for (const char* kind : kTabs) {
            ASSERT_TRUE(press(shop + "/Tabs/" + kind + "Button").ok) << kind;
            frames(2);
            checkScreen(entry + ", tab " + kind);
        }
        // A fresh player's coins buy no hat: the card says so over its price.
        const std::string cap = shop + "/List/Viewport/Content/Cap";
        ASSERT_TRUE(press(shop + "/Tabs/hatButton").ok);
        // Once the list has slid in.
        ASSERT_TRUE(until([&] { return press(cap + "/Buy").ok; }, 2));
        ASSERT_TRUE(active(cap + "/NoCoins"));
        checkScreen(entry + ", a hat the coins do not buy");
        EXPECT_TRUE(LayoutCheck::inSight(*world->system<UiSystem>(), cap + "/Icon"))
            << entry << ": the hat stays in sight under its card's message";
        frames(60);
        ASSERT_TRUE(press(shop + "/BuyMode").ok);
        frames(2);
        checkScreen(entry + ", all items", {{shop + "/BuyPanel", {shop + "/Coins"}}});
        EXPECT_TRUE(LayoutCheck::inSight(*world->system<UiSystem>(), shop + "/Coins/Value"))
            << entry << ": the coin balance is in sight over the list of all items";
        for (const char* kind : kTabs) {
            ASSERT_TRUE(press(shop + "/BuyPanel/BuyTabs/" + kind + "Button").ok) << kind;
            frames(2);
            checkScreen(entry + ", all items, tab " + kind,
                        {{shop + "/BuyPanel", {shop + "/Coins"}}});
        }
        ASSERT_TRUE(press(shop + "/BuyPanel/Close").ok);
        frames(2);
        checkScreen(entry + ", back from all items");
    }
};

TEST_P(ScreenSizes, TheTermsStartScreenRewardsAndPauseMenus) {
    begin();
    checkScreen("terms");
    toStartScreen();
    checkScreen("start screen");
    // The menu's column is laid out 540 units wide: a wide window keeps its
    // buttons in it, by the play button, not out in the corners.
    for (const char* name : {"Play", "NoAds", "Wheel"}) {
        const UiSystem& ui = *world->system<UiSystem>();
        const Object& o = find(std::string(kStart) + "/" + name);
        const Rect2 r = ui.screenRect(o).value();
        const float half = 270 * ui.scaleFactorOf(o);
        const float middle = GetParam().x / 2;
        EXPECT_GE(r.x, middle - half - 0.5f) << name << " lies out of the menu's column";
        EXPECT_LE(r.x + r.width, middle + half + 0.5f) << name << " lies out of the menu's column";
    }

    ASSERT_TRUE(tap("FreeCoin", "OnClick").ok);
    ASSERT_TRUE(until([&] { return active(std::string(kStart) + "/CoinsArriving"); }, 10));
    checkScreen("free coins arriving");
    realSeconds(3);
    checkScreen("free coins paid");

    ASSERT_TRUE(press(std::string(kStart) + "/Wheel").ok);
    frames(2);
    checkScreen("wheel, before a spin", {{kWheel}});
    ASSERT_TRUE(tap("Spin", "click").ok);
    realSeconds(1);
    checkScreen("wheel, spinning", {{kWheel}});
    ASSERT_TRUE(until([&] { return active(std::string(kWheel) + "/AnimationMoney"); }, 15));
    checkScreen("wheel, the prize", {{kWheel}});
    ASSERT_TRUE(tap("Spin", "Ok").ok);
    frames(2);
    checkScreen("wheel, after a spin", {{kWheel}});
    ASSERT_TRUE(press(std::string(kWheel) + "/Close").ok);
    frames(2);
    checkScreen("start screen after the wheel");

    play();
    checkScreen("playing");
    EXPECT_TRUE(LayoutCheck::inSight(*world->system<UiSystem>(), kKill)) << "playing";
    ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
    checkScreen("pause menu");
    ASSERT_TRUE(press("GameControl/Canvas/PauseMenu/Card/SettingsButton").ok);
    frames(1);
    checkScreen("settings");
    ASSERT_TRUE(press("GameControl/Canvas/Settings/Card/Ok").ok);
    ASSERT_TRUE(tap("PauseMenuOpener", "Close").ok);
    beSeen();
    checkScreen("loss panel");
    realSeconds(1);  // the panel has come in over the field
    checkScreen("loss panel, come in");
    EXPECT_FALSE(LayoutCheck::drawn(*world->system<UiSystem>(), kKill))
        << "the kill button shows through the loss panel";
    // The stage's tumbling model, as its camera draws it, in the strip
    // between the card and the advert banner (50 units at the bottom edge)
    // all through its fall.
    const UiSystem& ui = *world->system<UiSystem>();
    const Object& card = find("GameControl/Canvas/LoosePanel/Card");
    const float strip = ui.screenRect(card).value().y;  // from the bottom edge
    const float banner = 50 * ui.scaleFactorOf(card);
    const Camera* camera = Camera::main(*world);
    ASSERT_NE(camera, nullptr);
    float low = GetParam().y, high = 0;
    for (int i = 0; i < 90; ++i) {
        for (const auto& part : find("GameControl/Canvas/LoosePanel/Stage/Model").children()) {
            const Vec3 at = part->transform().position();
            for (const float dy : {-0.3f, 0.3f}) {
                const float y = camera->worldToScreenPoint(at + Vec3{0, dy, 0}).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        frames(1);
    }
    EXPECT_GT(low, banner) << "the fallen model is under the advert banner";
    EXPECT_LT(high, strip) << "the model is behind the loss panel's card";
}

TEST_P(ScreenSizes, BothShopsInEveryTabWithTheirListsOfAllItems) {
    begin();
    toStartScreen();
    ASSERT_TRUE(tap("LevelManager", "OpenSkinMenu").ok);
    frames(2);
    walkShop("SkinMenu/Canvas/Shop", "skin menu");
    ASSERT_TRUE(tap("LevelManager", "CloseSkinMenu").ok);
    realSeconds(4);  // time for the title to type again, were it to
    checkScreen("start screen after the skin menu");

    ASSERT_TRUE(tap("MainMenu", "LoadSkinScene").ok);
    ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
    frames(2);
    walkShop("Canvas/Shop", "skin scene");
}

TEST_P(ScreenSizes, TheFirstKillMessageAndTheWholeWinSequence) {
    begin();
    toStartScreen();
    play();
    // To the first level's enemy from behind, until it is in reach.
    const std::string message = kFirstKillMessage;
    ASSERT_TRUE(walkUpToTheFirstEnemy());
    checkScreen("first-kill message");
    // Under the message's backdrop, as the whole field; it is back once the
    // message is tapped away, the level still being played.
    EXPECT_TRUE(LayoutCheck::drawn(*world->system<UiSystem>(), kKill)) << "first-kill message";
    downAll();
    ASSERT_TRUE(until([&] { return active(kWin); }, 3));
    checkScreen("win panel");
    EXPECT_FALSE(LayoutCheck::drawn(*world->system<UiSystem>(), kKill))
        << "the kill button shows through the win panel";
    realSeconds(3.5);
    ASSERT_TRUE(active(kBar));
    checkScreen("win panel, the count and the package bar");
    keysInSight("win panel, the count and the package bar");
    ASSERT_TRUE(tap("GameControl", "GetBonuse").ok);
    ASSERT_TRUE(until([&] { return active(std::string(kWin) + "/GreatJob"); }, 10));
    realSeconds(1);
    checkScreen("win panel after the x3 video");
    keysInSight("win panel after the x3 video");
    ASSERT_TRUE(tap("SpecialItemProgress", "OpenBgprogress").ok);
    frames(2);
    ASSERT_TRUE(active("GameControl/Canvas/BGspecialProgress/ProgressItem"));
    checkScreen("progress item");
}

TEST_P(ScreenSizes, TheSpecialOfferAfterTheWinThatCompletesAPackage) {
    begin();
    toStartScreen();
    // A package one win from complete.
    for (Skin& s : profile().skins.get()->allSkins) {
        if (s.type == SkinType::special) {
            s.nbWatch = 6;
            s.inProgress = true;
            break;
        }
    }
    profile().save();
    play();
    removeEnemies();
    ASSERT_TRUE(until([&] { return active(kBar); }, 6));
    checkScreen("win panel, the bar of the last win");
    ASSERT_TRUE(tap("SpecialItemProgress", "OpenBgprogress").ok);
    frames(2);
    ASSERT_TRUE(active("GameControl/Canvas/BGspecialProgress/SpecialOffer"));
    checkScreen("special offer");
}

TEST_P(ScreenSizes, TheBonusLevelAndThePadView) {
    begin();
    toStartScreen();
    profile().level = 11;  // a bonus level: the countdown over the interface
    profile().save();
    world->loadScene(11);
    ASSERT_TRUE(until([&] { return world->activeScene() == 11; }, 2));
    ASSERT_TRUE(until([&] { return active(kStart) && !active("Cover"); }, 4));
    realSeconds(4);  // the title typed
    checkScreen("bonus level's start screen");
    EXPECT_FALSE(LayoutCheck::drawn(*world->system<UiSystem>(), "GameControl/Canvas/Timer"))
        << "the countdown shows on the start screen";
    play();
    checkScreen("bonus level");
    EXPECT_TRUE(LayoutCheck::drawn(*world->system<UiSystem>(), "GameControl/Canvas/Timer"))
        << "the countdown is not shown in play";
    removeEnemies();
    ASSERT_TRUE(until([&] { return active(kWin); }, 3));
    checkScreen("bonus level's win panel");

    profile().level = 17;  // three pads, one near the start
    profile().save();
    world->loadScene(17);
    ASSERT_TRUE(until([&] { return world->activeScene() == 17; }, 2));
    ASSERT_TRUE(until([&] { return active(kStart) && !active("Cover"); }, 4));
    play();
    const std::string button = "GameControl/Canvas/Hud/Actions/Teleport";
    ASSERT_TRUE(until(
        [&] {
            std::vector<Keep> views;
            for (Object* e : world->findAllWithTag("Ennemie"))
                views.push_back(viewOf(*e));
            if (!steerToward(find("Levels/Level17/Pad1").transform().position(), 0.3f, views))
                world->system<InputSystem>()->holdStick({0, 0});
            return active(button);
        },
        20));
    world->system<InputSystem>()->releaseStick();
    checkScreen("on a pad");
    ASSERT_TRUE(press(button).ok);
    frames(2);
    ASSERT_TRUE(active("Levels/Level17/Pad1/Canvas"));
    checkScreen("pad view");
    ASSERT_TRUE(press("Levels/Level17/Pad1/Canvas/Next").ok);
    frames(2);
    checkScreen("pad view, the next pad");
}

TEST_P(ScreenSizes, TheKeyCardNoticeAtALockedDoor) {
    begin();
    toStartScreen();
    profile().level = 9;  // the first red door, between the start and the north
    profile().save();
    world->loadScene(9);
    ASSERT_TRUE(until([&] { return world->activeScene() == 9; }, 2));
    ASSERT_TRUE(until([&] { return active(kStart) && !active("Cover"); }, 4));
    play();
    UiSystem& ui = *world->system<UiSystem>();
    LayoutCheck::checkBackedOverField(ui, "GameControl/Canvas/Hud");
    const std::string notice = "GameControl/Canvas/Hud/CardRequired";
    // Straight north from the start, behind the card carrier's back.
    world->system<InputSystem>()->holdStick({0, 1});
    ASSERT_TRUE(until([&] { return active(notice); }, 4));
    world->system<InputSystem>()->releaseStick();
    checkScreen("at the locked door");
    EXPECT_TRUE(LayoutCheck::inSight(ui, notice + "/Text"));
    LayoutCheck::checkBackedOverField(ui, "GameControl/Canvas/Hud");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenSizes,
                         ::testing::Values(Vec2{900, 700}, Vec2{400, 900}, Vec2{1920, 1080},
                                           Vec2{1080, 2400}, Vec2{360, 640}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace sl::game::test
