// Transforms: world and local pose through a parent chain, reparenting,
// directions, turning, looking and converting between spaces, and the
// hierarchy's paths and refusals.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

/// A parent at (10, 0, 0) turned 90 degrees to the right (its forward is +x)
/// and scaled 2, with a child one unit ahead of it in its own space.
class TransformTest : public WorldFixture {
protected:
    TransformTest()
        : parentObj(world.createObject("Parent")),
          childObj(world.createObject("Child")),
          parent(parentObj.transform()),
          child(childObj.transform()) {
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalRotation(Quat::euler(0, 90, 0));
        parent.setLocalScale({2, 2, 2});
        child.setParent(&parent, false);
        child.setLocalPosition({0, 0, 1});
    }

    Transform& make(const std::string& name, Transform* under = nullptr) {
        Transform& t = world.createObject(name).transform();
        if (under)
            t.setParent(under, false);
        return t;
    }

    Object& parentObj;
    Object& childObj;
    Transform& parent;
    Transform& child;
};

TEST_F(TransformTest, WorldPoseGoesThroughTheParentChain) {
    EXPECT_TRUE(vecNear(child.position(), {12, 0, 0}));
    EXPECT_TRUE(sameRotation(child.rotation(), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(vecNear(child.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(vecNear(child.eulerAngles(), {0, 90, 0}, 1e-3));

    // Each local offset is scaled by 2 and turned onto the parent's axes.
    struct Case {
        Vec3 local, world;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}},  {{0, 0, 1}, {12, 0, 0}},  // parent's forward is +x
        {{1, 0, 0}, {10, 0, -2}},                           // parent's right is -z
        {{0, 3, 0}, {10, 6, 0}},  {{1, 1, -1}, {8, 2, -2}},
    };
    for (const Case& c : cases) {
        child.setLocalPosition(c.local);
        EXPECT_TRUE(vecNear(child.position(), c.world)) << testing::PrintToString(c.local);
    }

    // A grandchild adds its own turn and scale on top.
    child.setLocalPosition({0, 0, 1});
    Transform& grand = make("Grand", &child);
    grand.setLocalPosition({0, 1, 0});
    grand.setLocalRotation(Quat::euler(0, 90, 0));
    grand.setLocalScale({0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(vecNear(grand.position(), {12, 2, 0}));
    EXPECT_TRUE(sameRotation(grand.rotation(), Quat::euler(0, 180, 0)));
    EXPECT_TRUE(vecNear(grand.lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(vecNear(grand.forward(), {0, 0, -1}));
}

TEST_F(TransformTest, WorldSettersStoreTheMatchingLocalPose) {
    struct Case {
        Vec3 world, local;
    };
    const Case cases[] = {
        {{10, 0, -4}, {2, 0, 0}},
        {{12, 0, 0}, {0, 0, 1}},
        {{10, 4, 0}, {0, 2, 0}},
        {{0, 0, 0}, {0, 0, -5}},
    };
    for (const Case& c : cases) {
        child.setPosition(c.world);
        EXPECT_TRUE(vecNear(child.localPosition(), c.local)) << testing::PrintToString(c.world);
        EXPECT_TRUE(vecNear(child.position(), c.world));
    }

    child.setRotation(Quat::identity());
    EXPECT_TRUE(sameRotation(child.localRotation(), Quat::euler(0, 270, 0)));
    EXPECT_TRUE(vecNear(child.localEulerAngles(), {0, 270, 0}, 1e-3));
    EXPECT_TRUE(vecNear(child.forward(), {0, 0, 1}));

    child.setEulerAngles({0, 45, 0});
    EXPECT_TRUE(vecNear(child.localEulerAngles(), {0, 315, 0}, 1e-3));
    EXPECT_TRUE(vecNear(child.eulerAngles(), {0, 45, 0}, 1e-3));

    child.setPositionAndRotation({14, 0, 0}, Quat::euler(0, 180, 0));
    EXPECT_TRUE(vecNear(child.localPosition(), {0, 0, 2}));
    EXPECT_TRUE(sameRotation(child.localRotation(), Quat::euler(0, 90, 0)));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Transform& o = make("Loose");
    o.setLocalPosition({1, 2, 3});
    o.setLocalRotation(Quat::euler(0, 45, 0));
    o.setLocalScale({2, 2, 2});

    o.setParent(&parent, true);
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_TRUE(vecNear(o.position(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(o.rotation(), Quat::euler(0, 45, 0)));
    EXPECT_TRUE(vecNear(o.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(vecNear(o.localScale(), {1, 1, 1}));
    EXPECT_TRUE(vecNear(o.localPosition(), {-1.5f, 1, -4.5f}));
    EXPECT_TRUE(vecNear(o.localEulerAngles(), {0, 315, 0}, 1e-3));

    // Back to the root, and again without keeping the world pose.
    o.setParent(nullptr, true);
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_TRUE(vecNear(o.localPosition(), {1, 2, 3}));
    EXPECT_TRUE(vecNear(o.localScale(), {2, 2, 2}));
    o.setLocalScale({1, 1, 1});

    o.setParent(&parent, false);
    EXPECT_TRUE(vecNear(o.localPosition(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(o.localRotation(), Quat::euler(0, 45, 0)));
    EXPECT_TRUE(vecNear(o.position(), {16, 4, -2}));
    EXPECT_TRUE(sameRotation(o.rotation(), Quat::euler(0, 135, 0)));
    EXPECT_TRUE(vecNear(o.lossyScale(), {2, 2, 2}));

    // The world pose survives a move to the root from under the scaled parent.
    o.setParent(nullptr, true);
    EXPECT_TRUE(vecNear(o.localPosition(), {16, 4, -2}));
    EXPECT_TRUE(sameRotation(o.localRotation(), Quat::euler(0, 135, 0)));
    EXPECT_TRUE(vecNear(o.localScale(), {2, 2, 2}));
}

TEST_F(TransformTest, ReparentingUpdatesTheHierarchyAndActivity) {
    Transform& other = make("Other");
    ASSERT_EQ(parent.childCount(), 1);
    child.setParent(&other);
    EXPECT_EQ(parent.childCount(), 0);
    ASSERT_EQ(other.childCount(), 1);
    EXPECT_EQ(&other.child(0), &child);
    EXPECT_EQ(childObj.path(), "Other/Child");
    EXPECT_TRUE(child.isChildOf(other));
    EXPECT_FALSE(child.isChildOf(parent));
    EXPECT_EQ(&child.root(), &other);

    // Moving under an inactive parent switches the object off, and back on.
    recorded(childObj, "C");
    log.clear();
    other.object().setActive(false);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"C.disable"}));
    log.clear();
    child.setParent(&parent);
    EXPECT_TRUE(childObj.activeInHierarchy());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"C.enable"}));
    log.clear();
    child.setParent(&other);
    EXPECT_FALSE(childObj.activeInHierarchy());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"C.disable"}));
}

TEST_F(TransformTest, ForwardRightAndUpFollowTheWorldRotation) {
    struct Case {
        Vec3 euler, forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},     // pitched down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},     // rolled
        {{-90, 90, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},  // looking up after turning
    };
    Transform& root = make("Root");
    for (const Case& c : cases) {
        root.setRotation(Quat::euler(c.euler));
        EXPECT_TRUE(vecNear(root.forward(), c.forward)) << testing::PrintToString(c.euler);
        EXPECT_TRUE(vecNear(root.right(), c.right)) << testing::PrintToString(c.euler);
        EXPECT_TRUE(vecNear(root.up(), c.up)) << testing::PrintToString(c.euler);
        // The same through the rotated parent.
        child.setRotation(Quat::euler(c.euler));
        EXPECT_TRUE(vecNear(child.forward(), c.forward)) << testing::PrintToString(c.euler);
        EXPECT_TRUE(vecNear(child.up(), c.up)) << testing::PrintToString(c.euler);
    }

    // A local turn adds to the parent's: 90 + 90 faces -z.
    child.setLocalRotation(Quat::euler(0, 90, 0));
    EXPECT_TRUE(vecNear(child.forward(), {0, 0, -1}));
    child.setForward({0, 0, 3});
    EXPECT_TRUE(vecNear(child.forward(), {0, 0, 1}));
}

TEST_F(TransformTest, RotateAboutAnAxisInSelfOrWorldSpace) {
    // Every case starts facing +x: a root turned 90, or the child of the
    // turned parent with no local turn. Self space uses the object's own axes
    // (its right is -z); world space uses the world's.
    struct Case {
        Vec3 axis;
        float degrees;
        Space space;
        Vec3 forward, up;
    };
    const Case cases[] = {
        {{1, 0, 0}, 90, Space::Self, {0, -1, 0}, {1, 0, 0}},  // pitch down about own right
        {{1, 0, 0}, 90, Space::World, {1, 0, 0}, {0, 0, 1}},  // roll about world x
        {{0, 1, 0}, 90, Space::Self, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, 90, Space::World, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, 90, Space::Self, {1, 0, 0}, {0, 0, 1}},    // roll about own forward
        {{0, 0, 1}, 90, Space::World, {0, 1, 0}, {-1, 0, 0}},  // pitch up about world z
        {{0, 2, 0}, -45, Space::World, {0.7071068f, 0, 0.7071068f}, {0, 1, 0}},
    };
    Transform& root = make("Root");
    for (const Case& c : cases) {
        for (Transform* t : {&root, &child}) {
            if (t == &root)
                root.setRotation(Quat::euler(0, 90, 0));
            else
                child.setLocalRotation(Quat::identity());
            ASSERT_TRUE(vecNear(t->forward(), {1, 0, 0}));
            t->rotate(c.axis, c.degrees, c.space);
            const char* which = t == &root ? "root" : "child";
            EXPECT_TRUE(vecNear(t->forward(), c.forward))
                << which << " about " << testing::PrintToString(c.axis)
                << (c.space == Space::Self ? " self" : " world");
            EXPECT_TRUE(vecNear(t->up(), c.up))
                << which << " about " << testing::PrintToString(c.axis)
                << (c.space == Space::Self ? " self" : " world");
        }
    }
}

TEST_F(TransformTest, RotateByEulerAnglesInSelfOrWorldSpace) {
    Transform& t = make("T");
    t.setRotation(Quat::euler(0, 90, 0));
    t.rotate(Vec3{90, 0, 0}, Space::Self);
    EXPECT_TRUE(vecNear(t.forward(), {0, -1, 0}));
    t.setRotation(Quat::euler(0, 90, 0));
    t.rotate(Vec3{90, 0, 0}, Space::World);
    EXPECT_TRUE(vecNear(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(vecNear(t.up(), {0, 0, 1}));
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    struct Case {
        Vec3 point, axis;
        float degrees;
        Vec3 start, position, forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 90, {5, 0, 0}, {0, 0, -5}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, 90, {5, 0, 0}, {1, 0, -4}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, 90, {0, 0, 5}, {0, -5, 0}, {0, -1, 0}},
        {{2, 2, 2}, {0, 1, 0}, 360, {3, 2, 2}, {3, 2, 2}, {0, 0, 1}},
        {{4, 0, 0}, {0, 3, 0}, 180, {4, 7, 1}, {4, 7, -1}, {0, 0, -1}},
    };
    Transform& root = make("Root");
    for (const Case& c : cases) {
        root.setPosition(c.start);
        root.setRotation(Quat::identity());
        root.rotateAround(c.point, c.axis, c.degrees);
        EXPECT_TRUE(vecNear(root.position(), c.position, 1e-4)) << testing::PrintToString(c.start);
        EXPECT_TRUE(vecNear(root.forward(), c.forward)) << testing::PrintToString(c.start);
    }

    // In world terms also under the turned, scaled parent.
    child.rotateAround({10, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(vecNear(child.position(), {10, 0, -2}));
    EXPECT_TRUE(vecNear(child.forward(), {0, 0, -1}));
    EXPECT_TRUE(vecNear(child.localPosition(), {1, 0, 0}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    struct Case {
        Vec3 target, worldUp, forward, up;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{1, 0, 5}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        {{4, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{-1, 0, -1}, {0, 1, 0}, {-h, 0, -h}, {0, 1, 0}},
        {{1, 0, 5}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},  // rolled by the given up
        {{1, 1, 2}, {0, 1, 0}, {0, h, h}, {0, h, -h}},
    };
    Transform& t = make("Looker");
    t.setPosition({1, 0, 1});
    for (const Case& c : cases) {
        t.lookAt(c.target, c.worldUp);
        EXPECT_TRUE(vecNear(t.forward(), c.forward)) << testing::PrintToString(c.target);
        EXPECT_TRUE(vecNear(t.up(), c.up)) << testing::PrintToString(c.target);
        EXPECT_TRUE(vecNear(t.position(), {1, 0, 1}));
    }

    // Straight above, with up along the line of sight: still faces the target.
    t.lookAt(Vec3{1, 3, 1});
    EXPECT_TRUE(vecNear(t.forward(), {0, 1, 0}));
    EXPECT_TRUE(isUnit(t.rotation()));

    // A target on the object itself leaves the rotation alone.
    t.setRotation(Quat::euler(0, 30, 0));
    t.lookAt(Vec3{1, 0, 1});
    EXPECT_TRUE(sameRotation(t.rotation(), Quat::euler(0, 30, 0)));

    // Under the turned parent the world direction still counts, also for a
    // target given as a transform.
    Transform& target = make("Target");
    target.setPosition({12, 0, 10});
    child.lookAt(target);
    EXPECT_TRUE(vecNear(child.forward(), {0, 0, 1}));
    EXPECT_TRUE(vecNear(child.up(), {0, 1, 0}));
}

TEST_F(TransformTest, PointAndDirectionConversionsRoundTrip) {
    Transform& grand = make("Grand", &child);
    grand.setLocalPosition({0, 1, 2});
    grand.setLocalRotation(Quat::euler(30, 60, 10));
    grand.setLocalScale({1, 3, 0.5f});

    EXPECT_TRUE(vecNear(child.transformPoint({0, 0, 1}), {14, 0, 0}));
    EXPECT_TRUE(vecNear(child.inverseTransformPoint({14, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(vecNear(child.transformPoint({0, 0, 0}), child.position()));
    EXPECT_TRUE(vecNear(grand.transformPoint({0, 0, 0}), grand.position(), 1e-4));
    // Directions turn without scaling; vectors also scale.
    EXPECT_TRUE(vecNear(child.transformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(vecNear(child.transformVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(vecNear(child.inverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(vecNear(child.inverseTransformVector({2, 0, 0}), {0, 0, 1}));

    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, -2, 3}, {5, 5, 5}, {-0.25f, 8, 1}};
    for (Transform* t : {&parent, &child, &grand}) {
        for (Vec3 p : points) {
            EXPECT_TRUE(vecNear(t->inverseTransformPoint(t->transformPoint(p)), p, 1e-4))
                << t->object().name() << " " << testing::PrintToString(p);
            EXPECT_TRUE(vecNear(t->transformPoint(t->inverseTransformPoint(p)), p, 1e-4));
            Vec3 d = t->transformDirection(p);
            EXPECT_NEAR(d.length(), p.length(), 1e-4f);
            EXPECT_TRUE(vecNear(t->inverseTransformDirection(d), p, 1e-4));
            EXPECT_TRUE(vecNear(t->inverseTransformVector(t->transformVector(p)), p, 1e-4));
        }
    }
}

TEST_F(TransformTest, FindFollowsARelativePathOfNames) {
    Transform& root = make("Root");
    Transform& arm = make("Arm", &root);
    Transform& hand = make("Hand", &arm);
    Transform& finger = make("Finger", &hand);
    Transform& leg = make("Leg", &root);
    make("Arm", &root);  // a second "Arm": the first one by order wins

    struct Case {
        const Transform* from;
        const char* path;
        const Transform* found;
    };
    const Case cases[] = {
        {&root, "Arm", &arm},
        {&root, "Arm/Hand", &hand},
        {&root, "Arm/Hand/Finger", &finger},
        {&root, "Leg", &leg},
        {&root, "", &root},
        {&arm, "Hand/Finger", &finger},
        {&root, "Hand", nullptr},  // not a direct child
        {&root, "Arm/Foot", nullptr},
        {&root, "Leg/Hand", nullptr},
        {&root, "Root", nullptr},  // relative: the start itself is not named
        {&root, "arm", nullptr},   // names are case sensitive
        {&hand, "Arm", nullptr},   // never looks upwards
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->find(c.path), c.found)
            << "'" << c.path << "' from " << c.from->object().name();
}

TEST_F(TransformTest, RefusesToParentUnderItselfOrADescendant) {
    Transform& a = make("A");
    Transform& b = make("B", &a);
    Transform& c = make("C", &b);
    a.setLocalPosition({1, 2, 3});

    struct Case {
        Transform* mover;
        Transform* target;
    };
    const Case cases[] = {{&a, &c}, {&a, &b}, {&b, &c}, {&a, &a}};
    for (const Case& k : cases) {
        LogCapture logs;
        Transform* before = k.mover->parent();
        k.mover->setParent(k.target);
        EXPECT_EQ(k.mover->parent(), before) << k.mover->object().name();
        EXPECT_TRUE(logs.contains("descendant")) << k.mover->object().name();
    }
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(c.childCount(), 0);
    EXPECT_TRUE(vecNear(a.position(), {1, 2, 3}));
    frames(1);  // the world still steps over the unchanged hierarchy

    // The other way round is fine.
    c.setParent(nullptr);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(b.childCount(), 0);
}

TEST_F(TransformTest, RefusesToMoveADetachedRoot) {
    // Detached roots belong to their holder: moving one under another
    // detached object is refused instead of corrupting either hierarchy.
    auto loose = world.createDetached("Loose");
    auto holder = world.createDetached("Holder");
    {
        LogCapture logs;
        loose->transform().setParent(&holder->transform());
        EXPECT_TRUE(logs.contains("Loose"));
    }
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(holder->transform().childCount(), 0);
    holder->addChild(std::move(loose));  // the supported way still works
    EXPECT_EQ(holder->transform().childCount(), 1);

    // The same for a kept template's root.
    Object& tpl = world.keepTemplate(std::move(holder));
    auto other = world.createDetached("Other");
    {
        LogCapture logs;
        tpl.transform().setParent(&other->transform());
        EXPECT_TRUE(logs.contains("Holder"));
    }
    EXPECT_EQ(tpl.transform().parent(), nullptr);
    EXPECT_EQ(other->transform().childCount(), 0);
}

TEST_F(TransformTest, RefusesToMoveBetweenATemplateAndTheWorld) {
    // Neither a template's child in the world nor a world child in a template
    // would run the right way, so both directions are refused.
    auto holder = world.createDetached("Holder");
    holder->addChild(world.createDetached("Inner"));
    Object& tpl = world.keepTemplate(std::move(holder));
    Transform& inner = tpl.transform().child(0);

    struct Case {
        Transform* mover;
        Transform* target;
        Transform* keptParent;
    };
    const Case cases[] = {
        {&inner, &parent, &tpl.transform()},   // template child into the world
        {&inner, nullptr, &tpl.transform()},   // template child to a world root
        {&child, &tpl.transform(), &parent},   // world child into a template
        {&parent, &tpl.transform(), nullptr},  // world root into a template
    };
    for (const Case& c : cases) {
        LogCapture logs;
        c.mover->setParent(c.target);
        EXPECT_TRUE(logs.contains("template")) << c.mover->object().name();
        EXPECT_EQ(c.mover->parent(), c.keptParent) << c.mover->object().name();
    }
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(tpl.transform().childCount(), 1);
    EXPECT_TRUE(childObj.activeInHierarchy());
    EXPECT_FALSE(inner.object().inWorld());
    frames(1);
}

}  // namespace
}  // namespace sl::test
