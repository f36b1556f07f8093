// The screens as a player meets them on a 540 x 960 portrait screen: every
// button shown lies on the screen, is large enough to touch and overlaps no
// other button, and every text shown is large enough to read.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class ScreenLayout : public FlowWorld {
protected:
    /// Checks the live buttons and texts; `screen` names the moment.
    void checkScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        UiSystem& ui = *world->system<UiSystem>();
        ASSERT_EQ(ui.screenSize(), Vec2(540, 960));
        std::vector<std::pair<std::string, Rect2>> buttons;
        for (Button* b : world->findObjectsOfType<Button>()) {
            auto r = ui.screenRect(b->object());
            ASSERT_TRUE(r) << b->object().path();
            const std::string path = b->object().path();
            EXPECT_GE(r->width, 48) << path;
            EXPECT_GE(r->height, 48) << path;
            EXPECT_GE(r->x, 0) << path;
            EXPECT_GE(r->y, 0) << path;
            EXPECT_LE(r->x + r->width, 540) << path;
            EXPECT_LE(r->y + r->height, 960) << path;
            for (const auto& [other, o] : buttons) {
                EXPECT_TRUE(r->intersection(o).empty()) << path << " overlaps " << other;
            }
            buttons.emplace_back(path, *r);
        }
        EXPECT_FALSE(buttons.empty());
        for (Text* t : world->findObjectsOfType<Text>())
            EXPECT_GE(t->fontSize, 20) << t->object().path();
    }
};

TEST_F(ScreenLayout, EveryScreenOfALevelIsTouchableAndReadable) {
    start();
    frames(1);
    checkScreen("terms");
    ASSERT_TRUE(tap("levelManagment", "AcceptTerms").ok);
    ASSERT_TRUE(until([&] { return world->activeScene() == 2; }, 3));

    profile().level = 11;  // the level with the most enemies
    profile().save();
    world->loadScene(11);
    ASSERT_TRUE(until([&] { return active("GameControl/Canvas/StartScreen"); }, 1));
    checkScreen("start screen");
    play();
    checkScreen("playing, ten enemies");
    downAll();
    ASSERT_TRUE(until([&] { return active("GameControl/Canvas/WinPanel"); }, 3));
    checkScreen("win panel");
    // The bonus wanderers watch no one: an ordinary enemy sees the player.
    profile().level = 2;
    profile().save();
    world->loadScene(2);
    play();
    beSeen();
    checkScreen("loss panel");
}

}  // namespace
}  // namespace sl::game::test
