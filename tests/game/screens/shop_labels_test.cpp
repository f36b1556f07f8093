// The skin scene's "You" and "Preview" labels stand under the two characters
// on a window of any shape: the 3D view keeps the stage at the same share of
// the screen's height, so the labels must follow the height too, not the top
// edge, or a narrow window puts them over the characters' legs.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class ShopLabels : public FlowWorld {};

TEST_F(ShopLabels, StandJustUnderTheCharactersFeetOnEveryShapeOfWindow) {
    struct Under {
        const char* character;
        const char* label;
    };
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
    ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
    for (const Vec2 size : {Vec2{540, 960}, Vec2{400, 900}, Vec2{900, 700}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        resize(size);
        frames(1);
        const Camera* camera = Camera::main(*world);
        ASSERT_NE(camera, nullptr);
        for (const Under u : {Under{"ShopCharacter", "Canvas/YouLabel"},
                              Under{"PreviewCharacter", "Canvas/PreviewLabel"}}) {
            SCOPED_TRACE(u.label);
            const Vec3 feet = camera->worldToScreenPoint(find(u.character).transform().position());
            const Rect2 r = world->system<UiSystem>()->screenRect(find(u.label)).value();
            // Below the feet (screen y grows upwards), and no further than a
            // tenth of the screen's height.
            EXPECT_LT(r.y + r.height, feet.y);
            EXPECT_GT(r.y + r.height, feet.y - 0.1f * size.y);
        }
    }
}

// The skin menu over the level shows the player in the band between the top
// of the screen and the tab row, feet included, on every shape of window.
TEST_F(ShopLabels, TheSkinMenuShowsThePlayerWhollyAboveItsTabs) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
    realSeconds(2);  // the camera has come round to the player
    for (const Vec2 size : {Vec2{540, 960}, Vec2{400, 900}, Vec2{900, 700}, Vec2{1280, 720},
                            Vec2{1080, 2400}, Vec2{360, 640}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        resize(size);
        frames(1);
        const Camera* camera = Camera::main(*world);
        ASSERT_NE(camera, nullptr);
        const Vec3 feet = camera->worldToScreenPoint(find("Player").transform().position());
        // The top of the head: its bone and the hat on it.
        const Vec3 head = camera->worldToScreenPoint(
            find("Player/Model/Rig/Body/Head/Hats").transform().position() + Vec3{0, 0.3f, 0});
        const Rect2 tabs =
            world->system<UiSystem>()->screenRect(find("SkinMenu/Canvas/Shop/Tabs")).value();
        EXPECT_GT(feet.y, tabs.y + tabs.height) << "the feet are behind the tabs";
        EXPECT_LT(head.y, size.y) << "the head is off the top of the screen";
    }
}

}  // namespace
}  // namespace sl::game::test
