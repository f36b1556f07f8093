// Checks the query structure against brute force over every shape and against
// Bullet's own queries in a seeded level of turned boxes, spheres, capsules and
// mesh patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/intersect.h"
#include "engine/physics/mesh_shape.h"
#include "engine/physics/query_index.h"
#include "tests/engine/physics/random_level.h"

namespace sl {
namespace {

using testlevel::BulletContacts;
using testlevel::BulletLevel;
using testlevel::BulletRay;
using testlevel::LevelShape;
using testlevel::Rng;

bool rayHitsShape(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float& t) {
    Vec3 n;
    switch (s.type) {
        case ShapeType::Box:
            return raycastBox(OrientedBox::from(s.box), o, d, maxT, t, n);
        case ShapeType::Sphere:
            return raycastSphere(s.sphere.center, s.sphere.radius, o, d, maxT, t, n);
        case ShapeType::Capsule:
            return raycastCapsule(s.capsule.a, s.capsule.b, s.capsule.radius, o, d, maxT, t, n);
        case ShapeType::Mesh:
            return s.mesh->raycast(o, d, maxT, t, n);
    }
    return false;
}

bool passes(const LevelShape& s, LayerMask mask, bool ignoreTriggers) {
    return (layerBit(s.layer) & mask) && !(ignoreTriggers && s.trigger);
}

struct Hit {
    float t = std::numeric_limits<float>::infinity();
    int index = -1;
};

// Nearest and second-nearest shapes along the ray, by testing every shape.
void bruteForceRay(const std::vector<LevelShape>& level, Vec3 o, Vec3 d, float maxT, LayerMask mask,
                   bool ignoreTriggers, Hit& first, Hit& second) {
    first = second = Hit{};
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (!passes(level[i], mask, ignoreTriggers))
            continue;
        float t;
        if (!rayHitsShape(level[i].shape, o, d, maxT, t))
            continue;
        Hit h{t, static_cast<int>(i)};
        if (h.t < first.t) {
            second = first;
            first = h;
        } else if (h.t < second.t) {
            second = h;
        }
    }
}

bool isRound(const LevelShape& s) {
    return s.shape.type == ShapeType::Sphere || s.shape.type == ShapeType::Capsule;
}

bool round(const std::vector<LevelShape>& level, const Hit& a, const Hit& b) {
    return (a.index >= 0 && isRound(level[a.index])) || (b.index >= 0 && isRound(level[b.index]));
}

// Distance between segments p0-p1 and q0-q1 (clamped closest points).
float segmentDistance(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
    Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = d1.sqrLength(), e = d2.sqrLength(), f = dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= 1e-12f && e <= 1e-12f)
        return r.length();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return distance(p0 + d1 * s, q0 + d2 * t);
}

// How far the segment a-b passes from a sphere or capsule (infinity for other
// shapes; negative when it enters).
float roundClearance(const LevelShape& s, Vec3 a, Vec3 b) {
    if (s.shape.type == ShapeType::Sphere) {
        return std::sqrt(sqrDistanceToSegment(a, b, s.shape.sphere.center)) - s.shape.sphere.radius;
    }
    if (s.shape.type == ShapeType::Capsule) {
        const CapsuleShape& c = s.shape.capsule;
        return segmentDistance(a, b, c.a, c.b) - c.radius;
    }
    return std::numeric_limits<float>::infinity();
}

// Bullet's signed distance from a point to a convex object (negative inside).
float bulletPointDistance(const btCollisionObject* obj, Vec3 p) {
    btSphereShape point(0.0f);
    point.setMargin(0.0f);
    auto* convex = static_cast<const btConvexShape*>(obj->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&point, convex, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformA.setOrigin(testlevel::toBt(p));
    input.m_transformB = obj->getWorldTransform();
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out.m_hasResult ? out.m_distance : std::numeric_limits<float>::quiet_NaN();
}

LayerMask randomMask(Rng& rng) {
    if (rng.chance(0.7f))
        return kAllLayers;
    LayerMask m = 0;
    while (m == 0)
        m = static_cast<LayerMask>(rng.next()) & 0xFu;
    return m;
}

const testlevel::LevelPlan kOracleLevel{.seed = 20240607,
                                        .boxes = 200,
                                        .halfSize = 20.0f,
                                        .tilted = true,
                                        .spheres = 30,
                                        .capsules = 30,
                                        .meshes = 6,
                                        .layers = 4,
                                        .triggerShare = 0.1f};

TEST(QueryOracle, RayCastsAgreeWithBruteForceAndBullet) {
    const std::vector<LevelShape> level = testlevel::makeLevel(kOracleLevel);
    QueryIndex index;
    const std::vector<QueryId> ids = testlevel::fillIndex(index, level);
    BulletLevel bullet(level, true);
    Rng rng(99);
    constexpr int kRays = 10000;
    constexpr float kLength = 10.0f;
    int hits = 0, compared = 0, grazing = 0, roundChecked = 0, edgeChecked = 0;
    for (int r = 0; r < kRays; ++r) {
        // Origins start clear of every shape: a ray from inside a solid ignores it,
        // which Bullet does not promise.
        Vec3 o;
        for (;;) {
            o = {rng.uniform(-22, 22), rng.uniform(-0.5f, 3.5f), rng.uniform(-22, 22)};
            bool clear = true;
            for (const LevelShape& s : level) {
                if (distanceToShape(s.shape, o) < 1e-3f) {
                    clear = false;
                    break;
                }
            }
            if (clear)
                break;
        }
        Vec3 d = rng.unitVector();
        if (rng.chance(0.5f))
            d = Vec3{d.x, d.y * 0.2f, d.z}.normalized();
        LayerMask mask = randomMask(rng);
        bool ignoreTriggers = rng.chance(0.25f);
        QueryTriggers qt = ignoreTriggers ? QueryTriggers::Ignore : QueryTriggers::Collide;

        Hit first, second;
        bruteForceRay(level, o, d, kLength, mask, ignoreTriggers, first, second);
        QueryRayHit ours;
        bool ourHit = index.raycast(o, d, kLength, mask, ours, qt);
        ASSERT_EQ(ourHit, first.index >= 0) << "ray " << r;
        if (ourHit) {
            ++hits;
            // Same tests, same inputs: only an exact tie may pick another shape.
            if (ids[first.index] != ours.id) {
                ASSERT_EQ(first.t, second.t) << "ray " << r;
            }
            ASSERT_EQ(first.t, ours.distance) << "ray " << r;
            ASSERT_LT(distance(ours.point, o + d * ours.distance), 1e-4f);
            ASSERT_NEAR(ours.normal.length(), 1.0f, 1e-4f);
            ASSERT_LE(dot(ours.normal, d), 1e-4f) << "normal faces the ray";
        }

        // Grazing: the nearest two hits are within 1e-4 of each other; the hit
        // lies within 1e-3 of the ray's end; moving the origin 1e-3 sideways
        // changes the shape hit, hit or miss, or the distance by more than 1e-2 (a
        // surface almost along the ray, or an edge or silhouette nearby). Bullet
        // casts rays at spheres and capsules by conservative advancement that
        // stops within a few thousandths, so near them the margins are wider:
        // 3e-2 between the nearest two hits, and 1e-2 for passing one by.
        bool graze =
            ourHit && (second.t - first.t < (round(level, first, second) ? 3e-2f : 1e-4f) ||
                       kLength - first.t < 1e-3f);
        Vec3 u = cross(d, std::fabs(d.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
        Vec3 v = cross(d, u);
        for (Vec3 side : {u, -u, v, -v}) {
            if (graze)
                break;
            Hit f2, s2;
            bruteForceRay(level, o + side * 1e-3f, d, kLength, mask, ignoreTriggers, f2, s2);
            graze = f2.index != first.index || (f2.index >= 0 && std::fabs(f2.t - first.t) > 1e-2f);
        }
        float reach = ourHit ? first.t : kLength;
        for (std::size_t i = 0; i < level.size() && !graze; ++i) {
            if (static_cast<int>(i) == first.index || !passes(level[i], mask, ignoreTriggers)) {
                continue;
            }
            graze = roundClearance(level[i], o, o + d * reach) < 1e-2f;
        }
        if (graze) {
            ++grazing;
            continue;
        }
        BulletRay cb(o, o + d * kLength, mask, ignoreTriggers);
        bullet.world().rayTest(testlevel::toBt(o), testlevel::toBt(o + d * kLength), cb);
        ++compared;
        ASSERT_EQ(cb.hasHit(), ourHit) << "ray " << r;
        if (!ourHit)
            continue;
        ASSERT_EQ(cb.m_collisionObject->getUserIndex(), first.index) << "ray " << r;
        const float bulletDistance = cb.m_closestHitFraction * kLength;
        const Vec3 bulletPoint = o + d * bulletDistance;
        const LevelShape& shape = level[first.index];
        // Both come from outside: Bullet's hit is never beyond the entry.
        ASSERT_LE(bulletDistance, ours.distance + 1e-4f) << "ray " << r;
        if (isRound(shape)) {
            // Bullet's convex ray cast advances until it is within 1e-2 of the
            // surface (a squared distance of 1e-4), so its distance along the
            // ray is that over the cosine of the angle of incidence: unbounded
            // as the ray grazes. Its point's distance from the surface is what
            // it bounds; Bullet's exact point distance brackets our hit.
            const btCollisionObject* obj = cb.m_collisionObject;
            const float off = bulletPointDistance(obj, bulletPoint);
            ASSERT_GE(off, -1e-4f) << "ray " << r;
            ASSERT_LE(off, 1e-2f) << "ray " << r;
            ASSERT_GT(bulletPointDistance(obj, o + d * (ours.distance - 1e-4f)), 0.0f) << r;
            ASSERT_LT(bulletPointDistance(obj, o + d * (ours.distance + 1e-4f)), 0.0f) << r;
            ++roundChecked;
        } else if (std::fabs(dot(testlevel::fromBt(cb.m_hitNormalWorld), ours.normal)) >
                   1.0f - 1e-5f) {
            // The same plane, met exactly by both.
            ASSERT_NEAR(bulletDistance, ours.distance, 1e-4f) << "ray " << r;
        } else {
            // Bullet takes points a little outside a triangle's edges (against
            // cracks between triangles: 1e-4 of the triangle's height over the
            // edge, here at most 4e-4), so near an edge it may stop on the next
            // face's plane, short of ours by that much over the cosine between
            // the ray and that plane's normal. Its point stays within that
            // margin of the surface.
            ASSERT_LE(distanceToShape(shape.shape, bulletPoint), 4e-4f) << "ray " << r;
            ++edgeChecked;
        }
    }
    // The comparison means something only if most rays take part and many hit.
    EXPECT_GE(compared, kRays * 9 / 10);
    EXPECT_GE(hits, kRays / 4);
    EXPECT_GE(roundChecked, 200);
    RecordProperty("compared", compared);
    RecordProperty("grazing", grazing);
    RecordProperty("hits", hits);
    RecordProperty("edgeChecked", edgeChecked);
}

TEST(QueryOracle, SphereOverlapsAgreeWithBruteForceAndBullet) {
    const std::vector<LevelShape> level = testlevel::makeLevel(kOracleLevel);
    QueryIndex index;
    const std::vector<QueryId> ids = testlevel::fillIndex(index, level);
    BulletLevel bullet(level);
    Rng rng(1234);
    constexpr int kQueries = 10000;
    int nonEmpty = 0, borderline = 0;
    std::vector<QueryId> ours;
    btCollisionObject probe;
    for (int q = 0; q < kQueries; ++q) {
        Vec3 c{rng.uniform(-22, 22), rng.uniform(-1.0f, 4.0f), rng.uniform(-22, 22)};
        float radius = rng.uniform(0.1f, 4.0f);
        LayerMask mask = randomMask(rng);
        bool ignoreTriggers = rng.chance(0.25f);
        index.overlapSphere(c, radius, mask, ours,
                            ignoreTriggers ? QueryTriggers::Ignore : QueryTriggers::Collide);
        // Ascending creation order is the documented order.
        for (std::size_t i = 1; i < ours.size(); ++i) {
            ASSERT_LT(index.order(ours[i - 1]), index.order(ours[i]));
        }
        std::vector<int> expected, unsure, unsureBullet;
        for (std::size_t i = 0; i < level.size(); ++i) {
            if (!passes(level[i], mask, ignoreTriggers))
                continue;
            float dist = distanceToShape(level[i].shape, c);
            if (std::fabs(dist - radius) < 1e-5f)
                unsure.push_back(static_cast<int>(i));
            if (std::fabs(dist - radius) < 1e-3f)
                unsureBullet.push_back(static_cast<int>(i));
            if (dist <= radius)
                expected.push_back(static_cast<int>(i));
        }
        borderline += static_cast<int>(unsureBullet.size());
        auto without = [](std::vector<int> set, const std::vector<int>& drop) {
            std::erase_if(
                set, [&](int i) { return std::find(drop.begin(), drop.end(), i) != drop.end(); });
            return set;
        };
        std::vector<int> got;
        for (QueryId id : ours) {
            got.push_back(static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
        }
        ASSERT_EQ(without(got, unsure), without(expected, unsure)) << "query " << q;
        if (!got.empty())
            ++nonEmpty;

        btSphereShape sphere(radius);
        probe.setCollisionShape(&sphere);
        btTransform tr;
        tr.setIdentity();
        tr.setOrigin(testlevel::toBt(c));
        probe.setWorldTransform(tr);
        BulletContacts cb(mask, ignoreTriggers);
        cb.probe = &probe;
        bullet.world().contactTest(&probe, cb);
        std::sort(cb.hits.begin(), cb.hits.end());
        cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
        ASSERT_EQ(without(cb.hits, unsureBullet), without(got, unsureBullet)) << "query " << q;
    }
    EXPECT_GE(nonEmpty, kQueries / 2);
    EXPECT_LT(borderline, kQueries / 100);
}

}  // namespace
}  // namespace sl
