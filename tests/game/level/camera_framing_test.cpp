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
    /// Share of the screen whose ray meets no floor inside the walls, sampled
    /// on a `grid` x `grid` raster of the drawn camera.
    float offMap(int grid = 16) {
        const Camera& c = cam();
        int out = 0, n = 0;
        for (int i = 0; i < grid; ++i) {
            for (int j = 0; j < grid; ++j, ++n) {
                const float x = (i + 0.5f) / grid * c.pixelWidth();
                const float y = (j + 0.5f) / grid * c.pixelHeight();
                const Vec3 a = c.screenToWorldPoint({x, y, 1});
                const Vec3 d = c.screenToWorldPoint({x, y, 2}) - a;
                if (d.y >= 0) {
                    ++out;
                    continue;
                }
                const Vec3 g = a + d * (-a.y / d.y);
                out += std::fabs(g.x) > 10 || std::fabs(g.z) > 10;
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
    EXPECT_LE(offMap(), 0.1f) << "the screen shows the level, not what lies beyond it";
}

// The framing's own reckoning of the screen beyond the walls is what the
// drawn camera shows, in the open and near the far wall, where it counts.
TEST_P(CameraFraming, TheFramingReckonsTheScreenBeyondTheWallsAsDrawn) {
    startAtLevel(GetParam());
    play();
    settleOnTheFollowView();
    auto* framing = find("Player Camera").getComponent<FollowFraming>();
    ASSERT_NE(framing, nullptr);
    InputSystem& input = *world->system<InputSystem>();
    float most = 0;
    // Four seconds north: from the start to near the far wall.
    for (int i = 0; i < 240 && !control()->lost(); ++i) {
        input.holdStick({0, 1});
        world->advance(kDt);
        if (i % 24 != 23)
            continue;
        const float drawn = offMap(48);
        most = std::max(most, drawn);
        EXPECT_NEAR(framing->offMapShare(framing->current(), cam().aspect()), drawn, 0.03f)
            << "frame " << i << " at z " << find("Player").transform().position().z;
    }
    input.holdStick({0, 0});
    EXPECT_GT(most, 0) << "the walk comes near enough a wall to show beyond it";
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

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraFraming, ::testing::Values(3, 5, 12, 26));
// Guards' levels (their views are what a player must see coming), the
// spinner's level, where the guards pass on both sides, and a bonus lane's
// crowd of wanderers.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraFramingWalk, ::testing::Values(3, 5, 6, 12, 18, 20));

}  // namespace
}  // namespace sl::game::test
