// The skin screens as a player meets them on a 540 x 960 portrait screen:
// every button in view lies on the screen, is large enough to touch and
// overlaps no other button but the card it sits on, and every text shown is
// large enough to read. Cards scrolled out of their list are not in view.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

bool inside(const Rect2& a, const Rect2& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
           a.y + a.height <= b.y + b.height;
}

bool apart(const Rect2& a, const Rect2& b) {
    return a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
           b.y >= a.y + a.height;
}

bool above(const Object* a, const Object* b) {
    for (const Object* o = b->parent(); o; o = o->parent())
        if (o == a)
            return true;
    return false;
}

class SkinLayout : public FlowWorld {
protected:
    void checkScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        UiSystem& ui = *world->system<UiSystem>();
        ui.present();
        std::map<const Object*, UiDrawItem> drawn;
        for (const UiDrawItem& item : ui.drawList())
            drawn.emplace(&item.graphic->object(), item);
        std::vector<std::pair<const Object*, Rect2>> buttons;
        for (Button* b : world->findObjectsOfType<Button>()) {
            const Object& o = b->object();
            auto it = drawn.find(&o);
            ASSERT_NE(it, drawn.end()) << o.path() << " draws nothing";
            const UiDrawItem& item = it->second;
            // Only what is wholly in view counts; a card half out of its list
            // is scrolled to before it is used.
            if (item.clipped && !inside(item.screenRect, item.clip))
                continue;
            const Rect2 r = item.screenRect;
            const std::string path = o.path();
            EXPECT_GE(r.width, 48) << path;
            EXPECT_GE(r.height, 48) << path;
            EXPECT_TRUE(inside(r, {0, 0, 540, 960})) << path;
            for (const auto& [other, rect] : buttons) {
                if (above(other, &o) || above(&o, other))
                    continue;
                EXPECT_TRUE(apart(r, rect)) << path << " overlaps " << other->path();
            }
            buttons.emplace_back(&o, r);
        }
        EXPECT_FALSE(buttons.empty());
        for (const auto& [o, item] : drawn) {
            if (const auto* t = dynamic_cast<const Text*>(item.graphic)) {
                EXPECT_GE(t->fontSize, 20) << o->path();
            }
        }
    }
};

TEST_F(SkinLayout, TheShopSceneInEveryTab) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
    ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
    frames(1);
    for (const char* kind : {"wap", "hat", "bette", "skin", "glasse", "special"}) {
        ASSERT_TRUE(tap("manegerSkins", "listSkin", kind).ok) << kind;
        frames(1);
        checkScreen(std::string("shop, ") + kind);
    }
    ASSERT_TRUE(tap("manegerSkins", "buyStart").ok);
    frames(1);
    checkScreen("all items");
}

TEST_F(SkinLayout, TheLevelsSkinMenuAndTheWinsProgressScreens) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
    frames(1);
    checkScreen("skin menu");
    ASSERT_TRUE(tap("LevelManager", "CloseSkinMenu").ok);
    play();
    downAll();
    const std::string root = "GameControl/Canvas/BGspecialProgress";
    ASSERT_TRUE(until([&] { return active(root + "/SpecialBar"); }, 8));
    checkScreen("win panel with the special package bar");
    ASSERT_TRUE(tap("SpecialItemProgress", "OpenBgprogress").ok);
    frames(1);
    checkScreen("progress item");
}

TEST_F(SkinLayout, TheSpecialOffer) {
    start();
    toLevelScene();
    // One win from a full bar: this win opens the offer.
    for (Skin& s : profile().skins->allSkins)
        if (s.type == SkinType::special)
            s.nbWatch = 6;
    play();
    downAll();
    ASSERT_TRUE(
        until([&] { return active("GameControl/Canvas/BGspecialProgress/SpecialBar"); }, 8));
    ASSERT_TRUE(SharedFlags::Topen);
    ASSERT_TRUE(tap("SpecialItemProgress", "OpenBgprogress").ok);
    frames(1);
    ASSERT_TRUE(active("GameControl/Canvas/BGspecialProgress/SpecialOffer"));
    checkScreen("special offer");
}

}  // namespace
}  // namespace sl::game::test
