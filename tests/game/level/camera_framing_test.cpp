// The level's cameras as a player meets them on shipped levels: before play
// the overview shows every enemy and hazard; while playing, characters are
// big enough to read, the enemies near the player are on screen, and the
// view keeps to the map.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/level/follow_framing.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class CameraFraming : public FlowWorld, public ::testing::WithParamInterface<int> {
protected:
    Camera& cam() { return *Camera::main(*world); }
    /// Where `p` lands, as a share of the screen from the bottom left; z < 0
    /// behind the camera.
    Vec3 onScreen(Vec3 p) {
        const Vec3 s = cam().worldToScreenPoint(p);
        return {s.x / cam().pixelWidth(), s.y / cam().pixelHeight(), s.z};
    }
    bool inView(Vec3 p) {
        const Vec3 s = onScreen(p);
        return s.z > 0 && s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1;
    }
    /// In the part of the screen between the top bar and the bottom band.
    bool inField(Vec3 p) {
        const Vec3 s = onScreen(p);
        return s.z > 0 && s.x >= 0 && s.x <= 1 && s.y >= framing().fieldBottom &&
               s.y <= 1 - framing().fieldTop;
    }
    FollowFraming& framing() { return *find("Player Camera").getComponent<FollowFraming>(); }
    /// Share of the field (the screen between the HUD's top bar and the
    /// bottom band) whose ray meets no floor inside the walls, sampled on a
    /// `grid` x `grid` raster of the drawn camera; the walls stand `half`
    /// from the centre either way.
    float offMap(int grid = 16, float half = 10) {
        const Camera& c = cam();
        const float low = framing().fieldBottom * c.pixelHeight();
        const float high = (1 - framing().fieldTop) * c.pixelHeight();
        int out = 0, n = 0;
        for (int i = 0; i < grid; ++i) {
            for (int j = 0; j < grid; ++j, ++n) {
                const float x = (i + 0.5f) / grid * c.pixelWidth();
                const float y = low + (j + 0.5f) / grid * (high - low);
                const Vec3 a = c.screenToWorldPoint({x, y, 1});
                const Vec3 d = c.screenToWorldPoint({x, y, 2}) - a;
                if (d.y >= 0) {
                    ++out;
                    continue;
                }
                const Vec3 g = a + d * (-a.y / d.y);
                out += std::fabs(g.x) > half || std::fabs(g.z) > half;
            }
        }
        return static_cast<float>(out) / n;
    }
    /// Feet to head of a character standing at `at`, in pixels of a 960-high screen.
    float tallness(Vec3 at) { return (onScreen(at + Vec3{0, 1.6f, 0}).y - onScreen(at).y) * 960; }
    std::string levelPath() { return "Levels/Level" + std::to_string(GetParam()); }
    /// Play blends from the overview down to the follow view.
    void settleOnTheFollowView() {
        auto* follow = find("Player Camera").getComponent<VirtualCamera>();
        auto* brain = find("Main Camera").getComponent<CameraBrain>();
        ASSERT_TRUE(until(
            [&] {
                return world->system<CameraSystem>()->activeCamera() == follow &&
                       !brain->isBlending();
            },
            5))
            << "play blends to the follow view";
        realSeconds(0.5);
    }
};

TEST_P(CameraFraming, TheOverviewShowsEveryEnemyAndHazardAndPlayComesCloser) {
    startAtLevel(GetParam());
    realSeconds(2.5);  // the cover fades and the view settles on the overview
    ASSERT_EQ(world->system<CameraSystem>()->activeCamera(),
              world->find(levelPath() + "/Overview")->getComponent<VirtualCamera>());
    for (Object* e : world->findAllWithTag("Ennemie")) {
        EXPECT_TRUE(inView(e->transform().position())) << e->name();
        EXPECT_TRUE(inView(e->transform().position() + Vec3{0, 1.7f, 0})) << e->name();
    }
    const Transform& levelRoot = world->find(levelPath())->transform();
    for (int i = 0; i < levelRoot.childCount(); ++i) {
        const Transform& child = levelRoot.child(i);
        const std::string& name = child.object().name();
        for (const char* hazard : {"Laser", "Spikes", "Pad", "Spinner", "Door"}) {
            if (name.rfind(hazard, 0) == 0) {
                EXPECT_TRUE(inView(child.position())) << name;
            }
        }
    }
    EXPECT_TRUE(inView(find("Player").transform().position()));

    play();
    settleOnTheFollowView();
    EXPECT_GE(tallness(find("Player").transform().position()), 48)
        << "the player reads at the phone's size";
    EXPECT_LE(offMap(), 0.1f) << "the field shows the level, not what lies beyond it";
}

// The share beyond the walls is reckoned over the field below the top bar:
// that holds while the bar hides what lies under it and the framing knows
// where it ends.
TEST_P(CameraFraming, TheFieldEndsWhereTheOpaqueTopBarBegins) {
    startAtLevel(GetParam());
    play();
    settleOnTheFollowView();
    Object& bar = find("GameControl/Canvas/Hud/TopBar");
    ASSERT_TRUE(bar.activeInHierarchy()) << "the bar is up in play";
    const Image* look = bar.getComponent<Image>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->color.a, 1.0f) << "nothing of the field shows through the bar";
    const UiSystem& ui = *world->system<UiSystem>();
    const auto rect = ui.screenRect(bar);
    ASSERT_TRUE(rect.has_value());
    const float height = ui.screenSize().y;
    EXPECT_NEAR(rect->y + rect->height, height, 1) << "the bar stands at the top";
    EXPECT_NEAR(height - rect->y, framing().fieldTop * height, 1)
        << "the framing's field ends at the bar's lower edge";
}

// The framing's own reckoning of the field beyond the walls is what the
// drawn camera shows. On the shipped maps it keeps that near nothing, so it
// is told of walls drawn in closer, which no framing can keep to.
TEST_P(CameraFraming, TheFramingReckonsTheFieldBeyondTheWallsAsDrawn) {
    startAtLevel(GetParam());
    play();
    settleOnTheFollowView();
    auto* framing = &this->framing();
    constexpr float kCloser = 6;
    framing->mapHalf = kCloser;
    InputSystem& input = *world->system<InputSystem>();
    float most = 0;
    // Four seconds north: from the start to near the far wall.
    for (int i = 0; i < 240 && !control()->lost(); ++i) {
        input.holdStick({0, 1});
        world->advance(kDt);
        if (i % 24 != 23)
            continue;
        const float drawn = offMap(48, kCloser);
        most = std::max(most, drawn);
        EXPECT_NEAR(framing->offMapShare(framing->current(), cam().aspect()), drawn, 0.03f)
            << "frame " << i << " at z " << find("Player").transform().position().z;
    }
    input.holdStick({0, 0});
    EXPECT_GT(most, 0.05f) << "the walk shows beyond the walls";
}

// A person may press Play the moment the level shows: the level opens on the
// overview itself (not a blend from wherever the main camera stood), so the
// blend down to the follow view starts from a view of every enemy.
TEST_P(CameraFraming, TheLevelOpensOnItsOverviewSoAnEarlyPlayBlendsFromIt) {
    startAtLevel(GetParam());
    auto* overview = find(levelPath() + "/Overview").getComponent<VirtualCamera>();
    ASSERT_NE(overview, nullptr);
    auto* brain = find("Main Camera").getComponent<CameraBrain>();
    ASSERT_TRUE(
        until([&] { return world->system<CameraSystem>()->activeCamera() == overview; }, 2));
    EXPECT_FALSE(brain->isBlending()) << "the overview comes in with a cut";
    EXPECT_NEAR(distance(brain->output().position, overview->state().position), 0, 1e-3f);
    EXPECT_GT(brain->defaultBlendTime, 0) << "the cut keeps the brain's blend for later changes";
    play();
    ASSERT_TRUE(brain->isBlending()) << "Play blends down to the follow view";
    for (Object* e : world->findAllWithTag("Ennemie")) {
        EXPECT_TRUE(inView(e->transform().position())) << e->name();
    }
}

// Walking toward the guards: the framing draws back and slides to keep those
// near the player on screen, never shrinking him below his readable size.
class CameraFramingWalk : public CameraFraming {};

TEST_P(CameraFramingWalk, EnemiesNearThePlayerStayOnScreenAsHeWalks) {
    startAtLevel(GetParam());
    play();
    settleOnTheFollowView();
    InputSystem& input = *world->system<InputSystem>();
    int near = 0, seen = 0, offMapAlone = 0, alone = 0;
    for (int i = 0; i < 90 && !control()->lost(); ++i) {
        input.holdStick({i < 45 ? 0.0f : 0.6f, 1});
        world->advance(kDt);
        if (i < 30)
            continue;  // the framing settles
        const Vec3 me = find("Player").transform().position();
        ASSERT_GE(tallness(me), 47) << "frame " << i;
        int nearNow = 0;
        for (Object* e : world->findAllWithTag("Ennemie")) {
            const Vec3 p = e->transform().position();
            if (Vec3{p.x - me.x, 0, p.z - me.z}.length() > 8)
                continue;
            ++nearNow;
            seen += inView(p) && inView(p + Vec3{0, 1.7f, 0});
        }
        near += nearNow;
        // With nobody to keep in view the framing holds to the walls.
        if (nearNow == 0) {
            ++alone;
            offMapAlone += offMap() > 0.1f;
        }
    }
    input.holdStick({0, 0});
    ASSERT_GT(near, 0) << "the walk comes near a guard";
    RecordProperty("nearSeen", seen);
    RecordProperty("near", near);
    EXPECT_GE(seen, near * 9 / 10) << "nearly all the time every enemy within 8 units is on screen";
    EXPECT_LE(offMapAlone, alone / 10) << alone << " frames with nobody near";
}

// Walking up toward the far wall with enemies ahead: the bonus lanes' crowd
// of wanderers, and the guards that patrol by the far wall. The field keeps
// to the map while every enemy near the player stands in it, head and feet,
// and the player stays readable.
class CameraFramingFarWall : public CameraFraming {};

TEST_P(CameraFramingFarWall, TheFieldKeepsToTheMapWithTheEnemiesAheadInView) {
    startAtLevel(GetParam());
    play();
    settleOnTheFollowView();
    InputSystem& input = *world->system<InputSystem>();
    int frames = 0, beyond = 0, near = 0, whole = 0;
    float farthest = -100, worst = 0;
    for (int i = 0; i < 300 && !control()->lost(); ++i) {
        input.holdStick({0, 1});
        world->advance(kDt);
        if (i < 30)
            continue;  // the framing settles on the walk
        const Vec3 me = find("Player").transform().position();
        farthest = std::max(farthest, me.z);
        ASSERT_GE(tallness(me), 47) << "frame " << i;
        const float off = offMap(32);
        worst = std::max(worst, off);
        ++frames;
        beyond += off > 0.1f;
        for (Object* e : world->findAllWithTag("Ennemie")) {
            const Vec3 p = e->transform().position();
            if (!e->activeInHierarchy() || Vec3{p.x - me.x, 0, p.z - me.z}.length() > 8)
                continue;
            ++near;
            whole += inField(p) && inField(p + Vec3{0, 1.7f, 0});
        }
    }
    input.holdStick({0, 0});
    ASSERT_GT(frames, 0);
    EXPECT_GT(farthest, 5) << "the walk comes up to the far wall's patrols";
    ASSERT_GT(near, 0) << "enemies come near on the walk";
    EXPECT_LE(beyond, frames / 20) << "frames with more than a tenth of the field beyond the "
                                      "walls; the most was "
                                   << worst;
    EXPECT_GE(whole, near * 9 / 10) << "near enemies whole in the field";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraFramingFarWall, ::testing::Values(4, 16, 26, 31));
INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraFraming, ::testing::Values(3, 5, 12, 26));
// Guards' levels (their views are what a player must see coming), the
// spinner's level, where the guards pass on both sides, and a bonus lane's
// crowd of wanderers.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraFramingWalk, ::testing::Values(3, 5, 6, 12, 18, 20));

}  // namespace
}  // namespace sl::game::test
