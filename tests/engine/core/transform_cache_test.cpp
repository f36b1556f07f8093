// The cached world pose never goes stale: whatever changes above a transform
// after its pose was read (a move, a turn, a scale, a new parent, a copy, an
// adoption), the next read equals the pose computed from scratch.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/transform.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

class TransformCacheTest : public WorldFixture {
protected:
    // A chain root > mid > leaf, each offset, turned and scaled.
    TransformCacheTest()
        : root(world.createObject("Root").transform()),
          mid(world.createObject("Mid").transform()),
          leaf(world.createObject("Leaf").transform()) {
        mid.setParent(&root, false);
        leaf.setParent(&mid, false);
        root.setLocalPosition({1, 2, 3});
        root.setLocalRotation(Quat::euler(0, 30, 0));
        mid.setLocalPosition({0, 1, 2});
        mid.setLocalRotation(Quat::euler(10, 0, 0));
        mid.setLocalScale({2, 2, 2});
        leaf.setLocalPosition({1, 0, 0});
    }

    // The pose of `t` multiplied out along its parents, with nothing cached.
    static Mat4 fromScratch(const Transform& t) {
        Mat4 m = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
        for (const Transform* p = t.parent(); p; p = p->parent())
            m = Mat4::trs(p->localPosition(), p->localRotation(), p->localScale()) * m;
        return m;
    }
    static Quat rotationFromScratch(const Transform& t) {
        Quat q = t.localRotation();
        for (const Transform* p = t.parent(); p; p = p->parent())
            q = p->localRotation() * q;
        return q;
    }
    void expectFresh(const Transform& t) {
        const Mat4 expected = fromScratch(t);
        const Mat4 got = t.localToWorldMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(got.m[i], expected.m[i], 1e-4f) << i;
        EXPECT_TRUE(vecNear(t.position(), expected.transformPoint({}), 1e-4));
        EXPECT_TRUE(t.rotation() == rotationFromScratch(t));
    }

    Transform& root;
    Transform& mid;
    Transform& leaf;
};

TEST_F(TransformCacheTest, ChangesAboveAReadPoseShowAtTheNextRead) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"root moves",
         [&] {
             root.setLocalPosition({-4, 0, 9});
         }},
        {"root turns", [&] { root.setRotation(Quat::euler(0, -75, 5)); }},
        {"mid scales",
         [&] {
             mid.setLocalScale({1, 3, 0.5f});
         }},
        {"mid moves in world space",
         [&] {
             mid.setPosition({7, 7, 7});
         }},
        {"leaf moves",
         [&] {
             leaf.translate({0, 0, 2});
         }},
        {"leaf goes under root", [&] { leaf.setParent(&root, true); }},
        {"mid goes to the top", [&] { mid.setParent(nullptr, false); }},
        {"leaf goes under mid", [&] { leaf.setParent(&mid, false); }},
        {"root rotates about a point",
         [&] {
             mid.rotateAround({0, 0, 0}, {0, 1, 0}, 40);
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Read every pose first so that each is cached, then change.
        expectFresh(root);
        expectFresh(mid);
        expectFresh(leaf);
        s.change();
        expectFresh(leaf);
        expectFresh(mid);
        expectFresh(root);
    }
}

TEST_F(TransformCacheTest, APoseReadBelowSeesEveryChangeAboveSinceItsLastRead) {
    // Two parents whose poses were computed equally often, so a child moved
    // from one to the other cannot tell them apart by how often that was.
    Transform& other = world.createObject("Other").transform();
    other.setLocalPosition({-5, 0, 0});
    other.setLocalRotation(Quat::euler(0, 90, 0));
    (void)other.localToWorldMatrix();
    (void)root.localToWorldMatrix();
    expectFresh(leaf);
    leaf.setParent(&other, false);
    expectFresh(leaf);
    leaf.setParent(&mid, false);
    // The root changes twice and the middle once between reads of the leaf;
    // the middle is read in between, the leaf is not.
    root.setLocalPosition({0, 4, 0});
    expectFresh(mid);
    root.setLocalRotation(Quat::euler(0, 0, 30));
    mid.setLocalScale({1, 1, 4});
    expectFresh(leaf);
    expectFresh(mid);
    // Reading the leaf again with nothing changed gives the same pose.
    const Mat4 before = leaf.localToWorldMatrix();
    const Mat4 after = leaf.localToWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before.m[i], after.m[i]) << i;
}

TEST_F(TransformCacheTest, AdoptedAndCopiedSubtreesTakeTheirNewParentsPose) {
    // A detached subtree whose pose was read before it was adopted.
    auto detached = world.createDetached("Loose");
    detached->transform().setLocalPosition({0, 0, 5});
    auto child = world.createDetached("LooseChild");
    child->transform().setLocalPosition({1, 0, 0});
    Object& looseChild = detached->addChild(std::move(child));
    (void)looseChild.transform().position();
    Object& loose = leaf.object().addChild(std::move(detached));
    expectFresh(loose.transform());
    expectFresh(looseChild.transform());
    // A copy placed under another parent.
    Object& copy = world.instantiate(mid.object(), &root);
    expectFresh(copy.transform());
    expectFresh(copy.transform().child(0));
    // A detached root read, then attached at the top.
    auto top = world.createDetached("Top");
    top->transform().setLocalPosition({3, 3, 3});
    (void)top->transform().localToWorldMatrix();
    Object& attached = world.attachRoot(std::move(top));
    expectFresh(attached.transform());
}

}  // namespace
}  // namespace sl::test
