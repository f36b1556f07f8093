// The shop's item lists slide in from the right each time they are shown, in
// the skin scene and in the level's skin menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class ShopSlide : public FlowWorld {
protected:
    /// The list's horizontal position each frame over `s` seconds.
    std::vector<float> positions(const std::string& list, double s) {
        auto* scroll = find(list).getComponent<ScrollRect>();
        std::vector<float> out;
        const double end = world->time().unscaledTime + s;
        while (world->time().unscaledTime < end) {
            out.push_back(scroll->horizontalNormalizedPosition());
            frames(1);
        }
        return out;
    }
    /// From the right end, never back toward it, to the left end in about
    /// 0.44 s. A scene that fills the list in its first frames may lay it out
    /// before the slide takes over: the slide starts within three frames.
    static void expectSlide(std::vector<float> p) {
        ASSERT_GT(p.size(), 40u);
        std::size_t first = 0;
        while (first < 3 && p[first] < 0.89f)
            ++first;
        p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_GE(p.front(), 0.89f) << "starts at the right";
        for (std::size_t i = 1; i < p.size(); ++i)
            EXPECT_LE(p[i], p[i - 1] + 1e-6f) << "frame " << i;
        EXPECT_NEAR(p[30], 0, 1e-4) << "at the left end 0.5 s on";
        EXPECT_NEAR(p.back(), 0, 1e-4) << "and it stays there, no gap before the first item";
        EXPECT_GT(p[12], 0.2f) << "still on its way 0.2 s on";
    }
};

TEST_F(ShopSlide, TheSkinScenesListsSlideInWhenShown) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
    ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
    expectSlide(positions("Canvas/Shop/List", 0.8));
    ASSERT_TRUE(world->system<UiSystem>()->tapObject(find("Canvas/Shop/BuyMode")).ok);
    expectSlide(positions("Canvas/Shop/BuyPanel/List", 0.8));
}

TEST_F(ShopSlide, TheLevelsSkinMenuListSlidesInWhenOpened) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
    expectSlide(positions("SkinMenu/Canvas/Shop/List", 0.8));
}

}  // namespace
}  // namespace sl::game::test
