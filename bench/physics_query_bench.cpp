// Ray casts and sphere overlaps in a level of 200 turned box walls over
// 40 x 40 units, through our query structure and through Bullet's own queries
// in the same world (10-unit rays, spheres of radius 3).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/intersect.h"
#include "engine/physics/query_index.h"
#include "tests/engine/physics/random_level.h"

namespace sl {
namespace {

// Compares the engine's QueryIndex with Bullet on the same shapes and the same sample points.
// BenchWorld fills the index and two Bullet levels from one generated level, then draws the
// origins and directions that the benchmarks cycle through. The two Bullet ray benchmarks share
// rayCastBullet and differ just in the level they pass. Each benchmark also reports a counter of
// what it found, which helps to show whether both sides do comparable work.
constexpr int kSamples = 4096;
constexpr float kRayLength = 10.0f;
constexpr float kSphereRadius = 3.0f;

struct BenchWorld {
    std::vector<testlevel::LevelShape> level;
    QueryIndex index;
    std::unique_ptr<testlevel::BulletLevel> bullet;
    std::unique_ptr<testlevel::BulletLevel> bulletMesh;
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;

    BenchWorld() {
        level = testlevel::makeLevel({.seed = 42, .boxes = 200, .halfSize = 20.0f});
        testlevel::fillIndex(index, level);
        bullet = std::make_unique<testlevel::BulletLevel>(level);
        bulletMesh = std::make_unique<testlevel::BulletLevel>(level, true);
        // Eye-height horizontal rays from points outside the walls, like vision rays.
        testlevel::Rng rng(7);
        // Origins inside a wall are thrown away and drawn again. A direction is drawn only for a
        // kept origin, so the two lists stay equal in length and share an index.
        while (origins.size() < kSamples) {
            Vec3 o{rng.uniform(-20, 20), rng.uniform(0.3f, 1.8f), rng.uniform(-20, 20)};
            bool clear = true;
            for (const auto& s : level)
                clear = clear && distanceToShape(s.shape, o) > 0.0f;
            if (!clear)
                continue;
            origins.push_back(o);
            directions.push_back(directionFromHeading(rng.uniform(0, 360)));
        }
    }
};

BenchWorld& world() {
    // Shared by all the benchmarks and built once, at the first call, ahead of the timed loops.
    static BenchWorld w;
    return w;
}

void BM_RayCast(benchmark::State& state) {
    BenchWorld& w = world();
    std::size_t i = 0;
    std::int64_t hits = 0;
    QueryRayHit hit;
    for (auto _ : state) {
        bool h = w.index.raycast(w.origins[i], w.directions[i], kRayLength, kAllLayers, hit);
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(hit);
        // A bool adds 1 or 0, so the counter below is the share of rays that hit: 1024 hits in
        // 4096 casts give 0.25.
        hits += h;
        i = (i + 1) % kSamples;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RayCast);

void rayCastBullet(benchmark::State& state, testlevel::BulletLevel& bullet) {
    BenchWorld& w = world();
    std::size_t i = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        btVector3 from = testlevel::toBt(w.origins[i]);
        // Bullet takes two end points where the index takes a direction and a length. From x = 1
        // along +x the ray ends at x = 11.
        btVector3 to = testlevel::toBt(w.origins[i] + w.directions[i] * kRayLength);
        // Made anew for each ray, because the callback keeps the closest hit so far and an old one
        // would cut the next ray short.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bullet.world().rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
        hits += cb.hasHit();
        i = (i + 1) % kSamples;
    }
    state.counters["hitRate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_RayCast_Bullet(benchmark::State& state) {
    rayCastBullet(state, *world().bullet);
}
BENCHMARK(BM_RayCast_Bullet);

// The same boxes as one triangle mesh each, Bullet's fastest exact ray path.
void BM_RayCast_BulletMesh(benchmark::State& state) {
    rayCastBullet(state, *world().bulletMesh);
}
BENCHMARK(BM_RayCast_BulletMesh);

void BM_OverlapSphere(benchmark::State& state) {
    BenchWorld& w = world();
    // One result list serves all iterations, so its storage can be reused.
    std::vector<QueryId> out;
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        w.index.overlapSphere(w.origins[i], kSphereRadius, kAllLayers, out);
        benchmark::DoNotOptimize(out.data());
        found += static_cast<std::int64_t>(out.size());
        i = (i + 1) % kSamples;
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere);

void BM_OverlapSphere_Bullet(benchmark::State& state) {
    BenchWorld& w = world();
    btSphereShape sphere(kSphereRadius);
    // The probe is never added to the Bullet world; it only carries the shape and place for
    // contactTest. It borrows the sphere by pointer, so the sphere must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        btTransform tr;
        tr.setIdentity();
        tr.setOrigin(testlevel::toBt(w.origins[i]));
        probe.setWorldTransform(tr);
        testlevel::BulletContacts cb(kAllLayers, false);
        cb.probe = &probe;
        w.bullet->world().contactTest(&probe, cb);
        benchmark::DoNotOptimize(cb.hits.data());
        found += static_cast<std::int64_t>(cb.hits.size());
        i = (i + 1) % kSamples;
    }
    // Averages the entries the callback gathered, under another name than the "found" of
    // BM_OverlapSphere.
    state.counters["contacts"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere_Bullet);

}  // namespace
}  // namespace sl
