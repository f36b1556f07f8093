// The screens on windows of other shapes than the 540 x 960 they are laid out
// for (the window can be resized): on a wide and a narrow window, and on
// phone and desktop sizes, every button and text shown lies wholly on the
// screen, no two buttons overlap, and no text is drawn below 12 pixels.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class ScreenSizes : public FlowWorld {
protected:
    /// What the window does on a resize.
    void resize(Vec2 size) {
        world->system<UiSystem>()->setScreenSize(size);
        if (RenderSystem* render = world->system<RenderSystem>())
            render->setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    static bool onScreen(const Rect2& r, Vec2 screen) {
        const float slack = 0.5f;
        return r.x >= -slack && r.y >= -slack && r.x + r.width <= screen.x + slack &&
               r.y + r.height <= screen.y + slack;
    }
    /// Checks the live buttons and texts; `screen` names the moment.
    void checkScreen(const std::string& moment) {
        SCOPED_TRACE(moment);
        UiSystem& ui = *world->system<UiSystem>();
        const Vec2 screen = ui.screenSize();
        std::vector<std::pair<std::string, Rect2>> buttons;
        for (Button* b : world->findObjectsOfType<Button>()) {
            auto r = ui.screenRect(b->object());
            ASSERT_TRUE(r) << b->object().path();
            const std::string path = b->object().path();
            EXPECT_TRUE(onScreen(*r, screen)) << path << " is cut off";
            for (const auto& [other, o] : buttons) {
                EXPECT_TRUE(r->intersection(o).empty()) << path << " overlaps " << other;
            }
            buttons.emplace_back(path, *r);
        }
        EXPECT_FALSE(buttons.empty());
        for (Text* t : world->findObjectsOfType<Text>()) {
            auto r = ui.screenRect(t->object());
            if (!r || t->text.empty())
                continue;
            const std::string path = t->object().path();
            EXPECT_TRUE(onScreen(*r, screen)) << path << " is cut off";
            const Canvas* canvas = nullptr;
            for (const Object* o = &t->object(); o && !canvas; o = o->parent())
                canvas = o->getComponent<Canvas>();
            ASSERT_NE(canvas, nullptr) << path;
            // 12 pixels: the smallest common interface text.
            EXPECT_GE(t->fontSize * canvas->scaleFactor(screen), 12) << path << " is too small";
        }
    }
};

TEST_F(ScreenSizes, EveryScreenFitsWideNarrowAndLargeWindows) {
    for (const Vec2 size :
         {Vec2{900, 700}, Vec2{400, 900}, Vec2{1920, 1080}, Vec2{1080, 2400}, Vec2{360, 640}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        freshData();
        start();
        resize(size);
        frames(1);
        checkScreen("terms");
        ASSERT_TRUE(tap("levelManagment", "AcceptTerms").ok);
        ASSERT_TRUE(until([&] { return world->activeScene() == 2; }, 3));
        ASSERT_TRUE(until([&] { return active("GameControl/Canvas/StartScreen"); }, 1));
        checkScreen("start screen");
        play();
        checkScreen("playing");
        ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
        checkScreen("pause menu");
        ASSERT_TRUE(tap("PauseMenuOpener", "Close").ok);
        beSeen();
        checkScreen("loss panel");

        profile().level = 11;  // a bonus level: the countdown over the interface
        profile().save();
        world->loadScene(11);
        ASSERT_TRUE(until([&] { return active("GameControl/Canvas/StartScreen"); }, 1));
        play();
        checkScreen("bonus level");
        removeEnemies();
        ASSERT_TRUE(until([&] { return active("GameControl/Canvas/WinPanel"); }, 3));
        checkScreen("win panel");
        seconds(4);
        checkScreen("win panel with the special package bar");
    }
}

}  // namespace
}  // namespace sl::game::test
