// The physics components' editor fields, read through the component registry
// the way scene files set them.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/physics/physics_components.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sl::test {
namespace {

// Fills physics components from JSON through their registry entries, then checks the fields, the
// error for a bad value, and how odd shapes behave once live. The reading helper creates a
// component, reads its fields and only then gives it to an object. Object references resolve to
// null here, which is enough because none of the JSON holds one. The last test needs a running
// world and a log capture instead, since its results show up as warnings and ray hits.
class NoRefs : public ReadContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
};

// T must be the class registered under `type`, because the downcast at the end is unchecked. The
// object takes ownership, and the returned reference points into it.
template <class T>
T& readInto(const ComponentRegistry& registry, Object& o, const char* type, const Json& j) {
    const ComponentType* t = registry.find(type);
    EXPECT_NE(t, nullptr) << type;
    auto c = t->create();
    NoRefs ctx;
    t->readFields(c.get(), j, ctx);
    return static_cast<T&>(o.addComponent(std::move(c)));
}

TEST(PhysicsRegistry, EditorFieldsAreReadByTheirNames) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    World world(registry);
    // The object is never attached to the world, so six components can share it without going
    // live; only their field values are under test.
    auto o = world.createDetached("O");
    auto& box = readInto<BoxCollider>(registry, *o, "BoxCollider",
                                      Json::parse(R"({"isTrigger": true, "center": [1, 2, 3],
                                                      "size": [4, 5, 6]})"));
    EXPECT_TRUE(box.isTrigger);
    EXPECT_TRUE(box.center.exactlyEquals({1, 2, 3}));
    EXPECT_TRUE(box.size.exactlyEquals({4, 5, 6}));
    auto& cap =
        readInto<CapsuleCollider>(registry, *o, "CapsuleCollider",
                                  Json::parse(R"({"radius": 0.25, "height": 3, "direction": 2})"));
    EXPECT_EQ(cap.radius, 0.25f);
    EXPECT_EQ(cap.height, 3.0f);
    EXPECT_EQ(cap.direction, 2);
    auto& sphere =
        readInto<SphereCollider>(registry, *o, "SphereCollider", Json::parse(R"({"radius": 2})"));
    EXPECT_EQ(sphere.radius, 2.0f);
    auto& mesh = readInto<MeshCollider>(
        registry, *o, "MeshCollider",
        Json::parse(R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})"));
    EXPECT_EQ(mesh.vertices.size(), 3u);
    // Indices form one flat list, three to a triangle, and must keep their order: 0, 2, 1 winds
    // the opposite way from 0, 1, 2.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 2, 1}));
    auto& cc = readInto<CharacterController>(
        registry, *o, "CharacterController",
        Json::parse(R"({"center": [0, 1, 0], "radius": 0.4, "height": 1.8, "slopeLimit": 50,
                        "stepOffset": 0.2, "skinWidth": 0.05})"));
    // 0.4 has no exact binary form, so this equality needs the JSON number to round to the same
    // float as the literal.
    EXPECT_EQ(cc.radius, 0.4f);
    EXPECT_EQ(cc.height, 1.8f);
    EXPECT_EQ(cc.slopeLimit, 50.0f);
    EXPECT_EQ(cc.stepOffset, 0.2f);
    EXPECT_EQ(cc.skinWidth, 0.05f);
    EXPECT_TRUE(cc.center.exactlyEquals({0, 1, 0}));
    auto& rb = readInto<Rigidbody>(
        registry, *o, "Rigidbody",
        Json::parse(R"({"mass": 3, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
                        "isKinematic": true, "freezeRotation": true})"));
    EXPECT_EQ(rb.mass, 3.0f);
    EXPECT_EQ(rb.drag, 0.5f);
    EXPECT_EQ(rb.angularDrag, 0.1f);
    EXPECT_FALSE(rb.useGravity);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_TRUE(rb.freezeRotation);
}

TEST(PhysicsRegistry, BadValuesAreRefusedWithTheirPath) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    const ComponentType* t = registry.find("BoxCollider");
    ASSERT_NE(t, nullptr);
    auto c = t->create();
    NoRefs ctx;
    // The error arrives as an exception. A normal return reaches FAIL, and an exception of another
    // type is not caught here, so it fails the test too.
    try {
        t->readFields(c.get(), Json::parse(R"({"size": "big"})"), ctx);
        FAIL() << "a text size was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(e.path.find("size"), std::string::npos);
    }
}

class BadShapeTest : public PhysicsFixture {};

TEST_F(BadShapeTest, OddSizesAreReadSafely) {
    // The capture has to exist before the object is attached, because the warnings are looked for
    // straight after that call.
    LogCapture capture;
    auto o = world.createDetached("Odd");
    auto& cap = o->addComponent<CapsuleCollider>();
    // Not a usable axis, so a warning is expected. The height set next makes the shape a sphere,
    // which is the same along every axis.
    cap.direction = 7;
    cap.height = 0.2f;  // shorter than its diameter: a sphere
    auto& box = o->addComponent<BoxCollider>();
    box.size = {-2, 2, 2};  // magnitude counts
    box.center = {0, 0, 5};
    auto& mesh = o->addComponent<MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Four indices give two bad triangles: 0, 1, 5 names a vertex beyond the two supplied, and the
    // last 0 starts a triple that is never completed.
    mesh.triangles = {0, 1, 5, 0};
    world.attachRoot(std::move(o));
    EXPECT_TRUE(capture.contains("direction 7"));
    EXPECT_TRUE(capture.contains("2 triangle(s) left out"));
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "the capsule reads as a sphere of radius 0.5";
    // The size of -2 counts as 2, so the box spans x = -1 to 1 and a ray from x = 3 meets it after
    // 2.
    ASSERT_TRUE(physics().raycast({3, 0, 5}, {-1, 0, 0}, 10, kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);

    auto n = world.createDetached("NaN");
    n->addComponent<SphereCollider>().radius = std::numeric_limits<float>::quiet_NaN();
    world.attachRoot(std::move(n));
    // Lets the world step with the NaN sphere attached, so the last ray shows that the other
    // shapes survive it.
    frames(3);
    EXPECT_TRUE(capture.contains("non-finite"));
    EXPECT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers)) << "the rest still works";
}

}  // namespace
}  // namespace sl::test
