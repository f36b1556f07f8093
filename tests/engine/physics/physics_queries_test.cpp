// Ray casts and sphere overlaps through the PhysicsWorld: colliders found by
// their objects' layers, in the order they first became live, and when moves,
// deactivation and new colliders become visible to the queries.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace sl::test {
namespace {

// Runs rays and sphere overlaps through the world's physics and checks which objects they find,
// how far away and in what order. Each test places objects with the fixture's helpers, queries,
// then edits the scene and queries again, so it pins down when an edit becomes visible as well as
// what is hit. Activation and disabling are expected to show at once; moved transforms, new sizes
// and new layers are queried after frames have run, or after a sync by hand. Overlap results are
// turned into object names so their order can be compared with a literal list.
class QueryTest : public PhysicsFixture {
protected:
    std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->object().name());
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(QueryTest, RaysTakeLayerMasksAndReportTheFirstCollider) {
    // Sizes are full extents, so Near's front face is at x = 3 - 0.5 = 2.5 and Far's at 6 - 0.5 =
    // 5.5.
    boxAt("Near", {3, 0, 0}, {1, 2, 2}, 0, 3);
    boxAt("Far", {6, 0, 0}, {1, 2, 2}, 0, 5);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_LT(distance(hit.point, {2.5f, 0, 0}), 1e-5f);
    EXPECT_LT(distance(hit.normal, {-1, 0, 0}), 1e-5f);
    // Near still stands in the way, but its layer 3 is outside the mask, so the ray passes through
    // it.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, layerBit(5), &hit));
    EXPECT_EQ(hit.collider->object().name(), "Far");
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, layerBit(4)));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 5.4f, layerBit(5))) << "beyond reach";
}

TEST_F(QueryTest, OverlapsComeInTheOrderCollidersFirstBecameLive) {
    // Created B, A, C in space order A, B, C.
    boxAt("B", {0, 0, 0}, {1, 1, 1});
    boxAt("A", {-2, 0, 0}, {1, 1, 1});
    auto c = world.createDetached("C");
    c->transform().setPosition({2, 0, 0});
    c->addComponent<SphereCollider>();
    // C is attached while inactive, so it has not been live yet and holds no place in the order
    // until it is activated below.
    c->setActive(false);
    Object& late = world.attachRoot(std::move(c));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 3)), (Names{"B", "A"}));
    late.setActive(true);
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 3)), (Names{"B", "A", "C"}));
    // Leaving and coming back keeps a collider's place.
    Object* b = world.find("B");
    b->setActive(false);
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 3)), (Names{"A", "C"}));
    b->setActive(true);
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 3)), (Names{"B", "A", "C"}));
    // The same every time, and filtered by layer.
    world.find("A")->setLayer(9);
    // The layer is set on the object, not on the collider, so a physics step runs before the masks
    // are tried.
    frames(2);
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 3, ~layerBit(9))), (Names{"B", "C"}));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 3, layerBit(9))), (Names{"A"}));
}

TEST_F(QueryTest, MovesShowAfterThePhysicsStepRemovalsAtOnce) {
    Object& wall = boxAt("Wall", {3, 0, 0}, {1, 2, 2});
    RaycastHit hit;
    wall.transform().setPosition({5, 0, 0});
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f) << "until the next step, where it was";
    frames(2);  // one physics step
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    wall.transform().setPosition({7, 0, 0});
    physics().syncTransforms();
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f) << "or at once when synced by hand";
    // Size changes are picked up too.
    wall.getComponent<BoxCollider>()->size = {3, 2, 2};
    // The box is now 3 wide around x = 7, which brings its front face forward to 7 - 1.5 = 5.5.
    frames(2);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
    // No frame runs after this: a disabled collider must leave both the queries and the count
    // immediately.
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers));
    EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(QueryTest, TriggersAreSeenUnlessIgnored) {
    boxAt("Pad", {3, 0, 0}, {1, 2, 2}, 0, 0, true);
    boxAt("Wall", {6, 0, 0}, {1, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Pad");
    ASSERT_TRUE(
        physics().raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, &hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    // The sphere spans x = 2.5 to 6.5 and so reaches Pad as well as Wall; only the trigger setting
    // keeps Pad out.
    EXPECT_EQ(names(physics().overlapSphere({4.5f, 0, 0}, 2, kAllLayers, QueryTriggers::Ignore)),
              (Names{"Wall"}));
}

TEST_F(QueryTest, ScaledParentedAndControllerShapesAreFoundWhereTheyAre) {
    auto parent = world.createDetached("Parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quat::euler(0, 90, 0));  // local +x to world -z
    parent->transform().setLocalScale({2, 2, 2});
    auto child = world.createDetached("Child");
    child->transform().setLocalPosition({1, 0, 0});
    auto& ball = child->addComponent<SphereCollider>();
    ball.radius = 0.5f;
    ball.center = {0, 0, 0.5f};
    parent->addChild(std::move(child));
    world.attachRoot(std::move(parent));
    // Child at (10, 0, -2); centre offset (0, 0, 0.5) * 2 turned to (1, 0, 0); radius 1.
    RaycastHit hit;
    // The ball's top is at y = 1, so the ray falls 4 from y = 5. An offset scaled but not turned
    // would put the centre at (10, 0, -1), out of the ray's path.
    ASSERT_TRUE(physics().raycast({11, 5, -2}, {0, -1, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    CharacterController& cc = controllerAt({0, 0, 0});
    ASSERT_TRUE(physics().raycast({-5, 1, 0}, {1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.distance, 5 - cc.radius, 1e-4f) << "its own radius, not the skin";
    // The next ray runs along z = 3, so it would miss a capsule that the queries still held at z =
    // 0.
    cc.move({0, 0, 3});
    ASSERT_TRUE(physics().raycast({-5, 1, 3}, {1, 0, 0}, 10, kAllLayers, &hit))
        << "a controller's move shows at once";
}

}  // namespace
}  // namespace sl::test
