// Rays cast from a gathered origin answer exactly as ordinary ray casts: in a
// seeded level of turned and tilted boxes, spheres, capsules, mesh patches and
// triggers on several layers, with moving shapes, from origins in the open and
// inside shapes' footprints, in every direction including straight up and down.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/query_index.h"
#include "tests/engine/physics/random_level.h"

namespace sl {
namespace {

using testlevel::Rng;

class RayGatherTest : public ::testing::Test {
protected:
    RayGatherTest() {
        level = testlevel::makeLevel({.seed = 11,
                                      .boxes = 150,
                                      .halfSize = 15.0f,
                                      .tilted = true,
                                      .spheres = 30,
                                      .capsules = 30,
                                      .meshes = 10,
                                      .layers = 3,
                                      .triggerShare = 0.2f});
        ids = testlevel::fillIndex(index, level);
        // A few shapes move, so the small tree is in use too.
        for (std::size_t i = 0; i < ids.size(); i += 17)
            index.update(ids[i], level[i].shape);
    }

    Vec3 direction(Rng& rng) {
        switch (rng.below(8)) {
            case 0:
                return {0, 1, 0};
            case 1:
                return {0, -1, 0};
            case 2:  // level, as a vision cone casts
            case 3:
            case 4: {
                const float a = rng.uniform(0, 360) * kDeg2Rad;
                return {std::sin(a), 0, std::cos(a)};
            }
            default: {
                Vec3 d = rng.unitVector();  // then any length, drawn second
                return d * rng.uniform(0.5f, 2.0f);
            }
        }
    }

    /// Rays from `origin` both ways; the number that hit.
    int compare(Vec3 origin, float reach, LayerMask mask, QueryTriggers triggers, Rng& rng) {
        RayGather gathered;
        index.gatherRays(origin, reach, mask, gathered, triggers);
        int hits = 0;
        for (int k = 0; k < 40; ++k) {
            const Vec3 d = direction(rng);
            const float maxDistance = rng.chance(0.8f) ? reach : rng.uniform(0, reach);
            QueryRayHit expected, got;
            const bool e = index.raycast(origin, d, maxDistance, mask, expected, triggers);
            const bool g = index.raycast(gathered, d, maxDistance, got);
            EXPECT_EQ(g, e) << "origin " << origin.x << " " << origin.y << " " << origin.z
                            << " dir " << d.x << " " << d.y << " " << d.z;
            if (!e || !g)
                continue;
            ++hits;
            EXPECT_EQ(got.id, expected.id);
            EXPECT_EQ(got.distance, expected.distance);
            EXPECT_EQ(got.point, expected.point);
            EXPECT_LE(dot(got.normal, d), 1e-4f) << "the normal faces the ray";
            EXPECT_NEAR(got.normal.length(), 1.0f, 1e-4f);
        }
        return hits;
    }

    std::vector<testlevel::LevelShape> level;
    std::vector<QueryId> ids;
    QueryIndex index;
};

TEST_F(RayGatherTest, SameFirstHitAsTheOrdinaryCastFromAnywhere) {
    Rng rng(3);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec3 origin{rng.uniform(-16, 16), rng.uniform(-0.5f, 3.0f), rng.uniform(-16, 16)};
        const float reach = rng.chance(0.5f) ? 10.0f : rng.uniform(0.5f, 6.0f);
        const LayerMask mask = rng.chance(0.5f) ? kAllLayers : layerBit(rng.below(3));
        const QueryTriggers triggers =
            rng.chance(0.5f) ? QueryTriggers::Collide : QueryTriggers::Ignore;
        hits += compare(origin, reach, mask, triggers, rng);
    }
    EXPECT_GT(hits, 3000) << "many rays should meet something in this level";
}

TEST_F(RayGatherTest, SameAnswerFromInsideAShapesFootprint) {
    Rng rng(5);
    for (std::size_t i = 0; i < level.size(); i += 7) {
        const Aabb b = level[i].shape.bounds();
        compare(b.center() + Vec3{0, b.extent().y, 0}, 8.0f, kAllLayers, QueryTriggers::Collide,
                rng);
        compare(b.center(), 8.0f, kAllLayers, QueryTriggers::Collide, rng);
    }
}

TEST_F(RayGatherTest, StaleGatherOrLongerRayStillAnswersLikeTheOrdinaryCast) {
    const Vec3 origin{0, 1, 0};
    RayGather gathered;
    index.gatherRays(origin, 5.0f, kAllLayers, gathered);
    // A sphere put right in front after gathering: the gathered set is stale.
    const QueryId blocker =
        index.add(WorldShape::makeSphere({{0, 1, 2}, 0.5f}), 0, false, 100000, false);
    QueryRayHit hit;
    ASSERT_TRUE(index.raycast(gathered, {0, 0, 1}, 5.0f, hit));
    EXPECT_EQ(hit.id, blocker);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    // Beyond the gathered reach the ordinary cast answers.
    index.gatherRays(origin, 1.0f, kAllLayers, gathered);
    ASSERT_TRUE(index.raycast(gathered, {0, 0, 1}, 5.0f, hit));
    EXPECT_EQ(hit.id, blocker);
    EXPECT_FALSE(index.raycast(gathered, {0, 0, 1}, 1.0f, hit));
}

}  // namespace
}  // namespace sl
