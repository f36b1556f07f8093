// The vision cone in a level with physics: what a scan reports to its enemy,
// and the fan mesh it draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/tween_system.h"
#include "game/enemies/field_material_controller.h"
#include "tests/game/enemies/enemy_world.h"

namespace sl::game::test {
namespace {

class FieldOfViewTest : public EnemyWorld {
protected:
    /// The shipped enemy with its eyes lifted to 1 unit and a cone of 10 units
    /// over 90 degrees: the cases below are laid out round that cone.
    EnemyParts enemy(Vec3 at, float yaw = 0.0f) {
        EnemyParts e = EnemyWorld::enemy(at, yaw);
        if (e.view) {
            e.view->transform().setLocalPosition({0, 1, 0});
            e.view->viewRadius = 10;
            e.view->viewAngle = 90;
        }
        return e;
    }
    /// One scan after the enemy was told it sees `p`, so that a report of
    /// none shows.
    Transform* scan(EnemyParts& e, Object& p) {
        physics().syncTransforms();
        e.patrol->DetectPlayer(&p.transform());
        e.view->FindVisibleTargets();
        return e.patrol->_DetectPlayer.get();
    }
};

TEST_F(FieldOfViewTest, ScanSeesThePlayerOnlyInsideTheAngleAndOneUnitShortOfTheReach) {
    struct Case {
        const char* what;
        Vec3 at;  // the player's centre; the cone's eyes are at (0, 1, 0) facing +z
        bool wall;
        bool seen;
    };
    const Case cases[] = {
        {"ahead at 8.5", {0, 1, 8.5f}, false, true},
        {"ahead at reach - 1", {0, 1, 9.0f}, false, true},
        {"ahead at reach - 0.5", {0, 1, 9.5f}, false, false},
        {"44 degrees off at 5",
         {5 * std::sin(44 * kDeg2Rad), 1, 5 * std::cos(44 * kDeg2Rad)},
         false,
         true},
        {"46 degrees off at 5",
         {5 * std::sin(46 * kDeg2Rad), 1, 5 * std::cos(46 * kDeg2Rad)},
         false,
         false},
        {"behind", {0, 1, -3}, false, false},
        {"behind a wall at 5", {0, 1, 5}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyParts e = enemy({0, 0, 0});
        e.view->viewRadius = 10;
        e.view->viewAngle = 90;
        Object& p = player(c.at);
        Object* w = c.wall ? &wall({0, 1, 2.5f}, {4, 2, 0.3f}) : nullptr;
        Transform* seen = scan(e, p);
        EXPECT_EQ(seen, c.seen ? &p.transform() : nullptr);
        EXPECT_EQ(e.view->visibleTargets.size(), c.seen ? 1u : 0u);
        world.destroy(*e.root);
        world.destroy(p);
        if (w)
            world.destroy(*w);
        frames(1);
    }
}

TEST_F(FieldOfViewTest, DroneLooksDownAndStillAcceptsOnlyReachMinusOne) {
    struct Case {
        float height;
        float aside;
        bool seen;
    };
    // A drone above the player, looking ahead (+z) but measuring its angle
    // from straight down; its search sphere is 8 times larger.
    const Case cases[] = {{9.0f, 0, true},
                          {9.5f, 0, false},
                          {5.0f, 3.0f, true},
                          {5.0f, 6.0f, false},  // 50 degrees from down
                          {20.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " aside " << c.aside);
        EnemyParts e = enemy({0, c.height - 1, 0});
        e.view->isDrone = true;
        Object& p = player({c.aside, 0, 0});
        EXPECT_EQ(scan(e, p), c.seen ? &p.transform() : nullptr);
        world.destroy(*e.root);
        world.destroy(p);
        frames(1);
    }
}

TEST_F(FieldOfViewTest, FirstTargetBeyondReachEndsTheScanWithNone) {
    // Two players ahead: the one that became live first is examined first.
    EnemyParts e = enemy({0, 0, 0});
    player({0, 1, 9.6f});
    Object& near = player({0, 1, 4});
    EXPECT_EQ(scan(e, near), nullptr);
    EXPECT_TRUE(e.view->visibleTargets.empty());
}

TEST_F(FieldOfViewTest, SearchLoopScansEvery003SecondsWhilePermitted) {
    // Before the start the enemy leaves canFind alone, so the test sets it.
    EnemyParts e = enemy({0, 0, 0});
    Object& p = player({0, 1, 5});
    physics().syncTransforms();
    e.view->canFind = true;
    frames(1);
    EXPECT_EQ(e.patrol->_DetectPlayer.get(), nullptr) << "the first scan is one delay away";
    frames(1);
    EXPECT_EQ(e.patrol->_DetectPlayer.get(), &p.transform());
    // Without permission the enemy keeps the last report.
    e.view->canFind = false;
    p.transform().setPosition({0, 1, -5});
    frames(10);
    EXPECT_EQ(e.patrol->_DetectPlayer.get(), &p.transform());
    e.view->canFind = true;
    frames(2);
    EXPECT_EQ(e.patrol->_DetectPlayer.get(), nullptr);
}

TEST_F(FieldOfViewTest, MeshIsAFanInTheConesSpaceStoppingAtWalls) {
    EnemyParts e = enemy({3, 0, -2}, 90);  // facing +x
    wall({8, 1, -2}, {0.4f, 2, 20});       // its near face 4.8 ahead
    physics().syncTransforms();
    frames(1);  // start steps: the mesh is made
    const Mesh* mesh = e.view->viewMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "View Mesh");
    e.view->DrawFieldOfView();
    ASSERT_EQ(e.view->viewMesh(), mesh) << "the mesh object is reused";
    const auto& v = mesh->vertices();
    ASSERT_EQ(v.size(), 47u);  // apex and 46 rays: the wall spans the whole cone
    EXPECT_EQ(v[0], Vec3{});
    EXPECT_EQ(mesh->triangleCount(), 45u);
    const auto& tri = mesh->triangles();
    for (size_t i = 0; i < 45; ++i) {
        EXPECT_EQ(tri[3 * i], 0);
        EXPECT_EQ(tri[3 * i + 1], static_cast<int>(i + 1));
        EXPECT_EQ(tri[3 * i + 2], static_cast<int>(i + 2));
    }
    // Every ray ends on the wall's face 4.8 ahead, pushed 0.1 further
    // forward; rays run every 2 degrees from -45, so 23 is at -1 degree.
    for (size_t i = 1; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].z, 4.8f + 0.1f, 1e-3f) << i;
        EXPECT_NEAR(v[i].y, 0.0f, 1e-3f) << i;
    }
    EXPECT_NEAR(v[23].x, -4.8f * std::tan(1.0f * kDeg2Rad), 1e-3f);
    // The outer rays run along the cone's sides: 45 degrees either way.
    EXPECT_NEAR(v[1].x, -v[46].x, 1e-3f);
    EXPECT_LT(v[1].x, 0.0f);
    // The cone's normals face up.
    EXPECT_GT(mesh->normals()[23].y, 0.99f);
}

TEST_F(FieldOfViewTest, DrawingFollowsTheGameStartAndStopsWhenDisabled) {
    EnemyParts e = enemy({0, 0, 0});
    frames(2);
    EXPECT_EQ(e.view->viewMesh()->vertexCount(), 0u) << "nothing drawn before the start";
    startGame();
    frames(1);
    EXPECT_EQ(e.view->viewMesh()->vertexCount(), 47u);
    const uint32_t version = e.view->viewMesh()->version();
    e.view->setEnabled(false);
    frames(3);
    EXPECT_EQ(e.view->viewMesh()->version(), version) << "a disabled cone keeps its last shape";
}

TEST_F(FieldOfViewTest, ConeFlashesRedAndGreenEveryFourTenthsWhileItSeesSomething) {
    EnemyParts e = enemy({0, 0, 0});
    // The shipped cone's own flasher, on a material whose colour is known.
    auto& flash = *e.field->getComponent<FieldMaterialController>();
    e.field->setActive(true);
    auto* cone = e.field->getComponent<MeshRenderer>();
    cone->setSharedMaterial(std::make_shared<Material>("cone", Color::white()));
    flash.view = e.view;
    flash.redColor = Color(1, 0, 0, 0.5f);
    flash.greenColor = Color(0, 1, 0, 0.5f);
    Transform& seen = point({0, 1, 3});
    e.view->visibleTargets.emplace_back(&seen);
    frames(1);
    EXPECT_TRUE(flash.startColor());
    struct Probe {
        double at;
        Color colour;
    };
    // Red by 0.1, held to 0.2, green by 0.3, held to 0.4, then again.
    const Probe probes[] = {{0.15, flash.redColor},
                            {0.35, flash.greenColor},
                            {0.55, flash.redColor},
                            {0.75, flash.greenColor}};
    double now = 0;
    for (const Probe& p : probes) {
        gameSeconds(p.at - now);
        now = p.at;
        EXPECT_EQ(cone->drawColor(0), p.colour) << p.at;
    }
    // Nothing seen any more: the running cycle ends green and no other starts.
    e.view->visibleTargets.clear();
    gameSeconds(0.1);
    EXPECT_FALSE(flash.startColor());
    gameSeconds(1.0);
    EXPECT_EQ(cone->drawColor(0), flash.greenColor);
    EXPECT_FALSE(flash.startColor());
}

TEST_F(FieldOfViewTest, DirFromAngleAddsTheConesHeadingForLocalAngles) {
    EnemyParts e = enemy({0, 0, 0}, 90);
    const Vec3 global = e.view->DirFromAngle(0, true);
    const Vec3 local = e.view->DirFromAngle(0, false);
    EXPECT_NEAR(global.z, 1.0f, 1e-5f);
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sl::game::test
