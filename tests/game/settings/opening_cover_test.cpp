// The level's opening cover (a black screen fading out over the first two
// seconds) against the pause menu: the menu stops game time, which the fade
// runs on, so pausing early must not leave the cover half-dark over the menu
// or over the level after play resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

constexpr const char* kCard = "GameControl/Canvas/PauseMenu/Card";

bool within(const Object& o, const Object& top) {
    for (const Object* p = &o; p; p = p->parent()) {
        if (p == &top)
            return true;
    }
    return false;
}

class OpeningCover : public FlowWorld {
protected:
    /// Graphics drawn over any part of `target` with some opacity: everything
    /// after its last graphic in the draw list that overlaps it.
    std::vector<std::string> drawnOver(const Object& target) {
        const std::vector<UiDrawItem> items = world->system<UiSystem>()->drawList();
        std::size_t last = items.size();
        Rect2 area;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (within(items[i].graphic->object(), target)) {
                last = i;
                area = items[i].screenRect;
            }
        }
        std::vector<std::string> over;
        EXPECT_LT(last, items.size()) << target.path() << " is not drawn";
        for (std::size_t i = last + 1; i < items.size(); ++i) {
            const UiDrawItem& it = items[i];
            const Rect2& r = it.screenRect;
            const bool overlaps = r.x < area.x + area.width && area.x < r.x + r.width &&
                                  r.y < area.y + area.height && area.y < r.y + r.height;
            if (overlaps && it.groupAlpha * it.graphic->color.a > 0.01f)
                over.push_back(it.graphic->object().path());
        }
        return over;
    }
    CanvasGroup& cover() { return *find("Cover").getComponent<CanvasGroup>(); }
};

TEST_F(OpeningCover, PausingDuringTheFadeShowsTheMenuClearlyAndResumesOnAClearLevel) {
    start();
    toLevelScene();
    play();
    ASSERT_TRUE(active("Cover")) << "the pause comes while the level is still fading in";
    ASSERT_GT(cover().alpha(), 0.2f);

    ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
    frames(60);  // a second standing still
    EXPECT_EQ(drawnOver(find(kCard)), std::vector<std::string>{});
    EXPECT_FALSE(active("Cover"));
    // The settings opened from the menu read clearly too.
    ASSERT_TRUE(
        world->system<UiSystem>()->tapObject(find(std::string(kCard) + "/SettingsButton")).ok);
    EXPECT_EQ(drawnOver(find("GameControl/Canvas/Settings/Card")), std::vector<std::string>{});
    ASSERT_TRUE(
        world->system<UiSystem>()->tapObject(find("GameControl/Canvas/Settings/Card/Ok")).ok);

    ASSERT_TRUE(tap("PauseMenuOpener", "Close").ok);
    for (int i = 0; i < 180; ++i) {
        world->advance(kDt);
        ASSERT_FALSE(active("Cover")) << "the cover came back " << i << " frames after resuming";
    }
    EXPECT_EQ(drawnOver(find("GameControl/Canvas/Hud/TopBar")), std::vector<std::string>{});
}

TEST_F(OpeningCover, LeftAloneItFadesOutAndGoesAway) {
    start();
    toLevelScene();
    ASSERT_TRUE(active("Cover"));
    const float early = cover().alpha();
    realSeconds(1);
    EXPECT_LT(cover().alpha(), early);
    ASSERT_TRUE(until([&] { return !active("Cover"); }, 2));
    play();
    EXPECT_EQ(drawnOver(find("GameControl/Canvas/Hud/TopBar")), std::vector<std::string>{});
}

}  // namespace
}  // namespace sl::game::test
