// The vision cone in the same level of 200 turned box walls as BM_RayCast:
// one fan mesh (BM_ConeMesh, and the same fan through Bullet's own ray test as
// the peer) and one target scan with the player in the sphere (BM_ConeScan).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/intersect.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/runtime/engine_setup.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/modules/game_modules.h"
#include "tests/engine/physics/random_level.h"

namespace sl {
namespace {

// Times vision cones placed once in a walled level that the three benchmarks share. ConeWorld
// builds the engine world, a Bullet copy of the same walls, the cones and one player sphere, and
// coneWorld() hands it out. BM_ConeMesh runs a cone's own drawing, while BM_ConeMesh_Bullet feeds
// the same settings through the game's fan code with Bullet answering the rays. BM_ConeScan moves
// the player before each search. Every benchmark steps through the cones in turn, so its time is
// an average over many viewpoints.
constexpr int kCones = 64;
constexpr int kObstacleLayer = 10;
constexpr int kPlayerLayer = 8;

/// Cones at eye height at clear points of the level, looking every way.
struct ConeWorld {
    // Declared before world and so destroyed after it, as members go in reverse order. The
    // pointers in cones and player refer to objects that world owns.
    ComponentRegistry registry;
    std::vector<testlevel::LevelShape> level;
    std::unique_ptr<World> world;
    std::unique_ptr<testlevel::BulletLevel> bullet;
    std::vector<game::FieldOfView*> cones;
    Transform* player = nullptr;

    ConeWorld() {
        registerEngineComponents(registry);
        game::registerGameComponents(registry);
        world = std::make_unique<World>(registry);
        level = testlevel::makeLevel({.seed = 42, .boxes = 200, .halfSize = 20.0f});
        for (const auto& s : level) {
            const BoxShape& b = s.shape.box;
            auto o = world->createDetached("Wall");
            o->setStatic(true);
            o->setLayer(kObstacleLayer);
            o->transform().setPositionAndRotation(b.center, b.rotation);
            // The level gives half extents and the collider takes full size: a half extent of 1.5
            // becomes 3.
            o->addComponent<BoxCollider>().size = b.halfExtents * 2.0f;
            world->attachRoot(std::move(o));
        }
        bullet = std::make_unique<testlevel::BulletLevel>(level);
        testlevel::Rng rng(7);
        // Draws points until enough lie outside every wall. A rejected point uses up three random
        // numbers and no yaw, so changing the ranges, the seed or the order of draws gives another
        // set of cones.
        while (cones.size() < kCones) {
            Vec3 at{rng.uniform(-18, 18), rng.uniform(0.3f, 1.8f), rng.uniform(-18, 18)};
            bool clear = true;
            for (const auto& s : level)
                clear = clear && distanceToShape(s.shape, at) > 0.0f;
            if (clear)
                cones.push_back(&cone(at, rng.uniform(0, 360)));
        }
        auto p = world->createDetached("Player");
        p->setLayer(kPlayerLayer);
        p->addComponent<SphereCollider>().radius = 0.4f;
        player = &world->attachRoot(std::move(p)).transform();
        // The walls and the player were placed through their transforms; this brings physics up to
        // date before the first cone casts.
        PhysicsWorld::in(*world).syncTransforms();
    }

    // Builds one enemy by hand with the view and patrol components pointing at each other. Moving
    // the object into the world passes on ownership without moving its components, so the returned
    // reference and these pointers hold as long as the world keeps the enemy.
    game::FieldOfView& cone(Vec3 at, float yaw) {
        auto o = world->createDetached("Enemy");
        o->transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
        auto& view = o->addComponent<game::FieldOfView>();
        auto& patrol = o->addComponent<game::EnnemiePatrol>();
        view.viewRadius = 10;
        view.viewAngle = 90;
        view.meshResolution = 0.5f;
        view.edgeResolveIterations = 6;
        view.edgeDstThreshold = 0.5f;
        // Walls are the only obstacles and the player the only target, so these masks must match
        // the layers set in the constructor.
        view.obstacleMask = layerBit(kObstacleLayer);
        view.targetMask = layerBit(kPlayerLayer);
        view.viewMeshFilter = &o->addComponent<MeshFilter>();
        view.ennemieEvent = &patrol;
        patrol.view = &view;
        world->attachRoot(std::move(o));
        return view;
    }
};

ConeWorld& coneWorld() {
    // Built at the first call and kept to the end of the program. The benchmarks call it before
    // their timed loop, so building it is not measured.
    static ConeWorld w;
    return w;
}

void BM_ConeMesh(benchmark::State& state) {
    ConeWorld& w = coneWorld();
    std::size_t i = 0;
    std::int64_t rays = 0;
    for (auto _ : state) {
        game::FieldOfView& cone = *w.cones[i];
        cone.DrawFieldOfView();
        benchmark::DoNotOptimize(cone.viewMesh()->vertices().data());
        rays += cone.lastRayCount();
        i = (i + 1) % w.cones.size();
    }
    // Rays per drawn fan: 6400 rays over 100 iterations show as 64.
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(rays) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ConeMesh);

// Bullet's closest-hit ray test, cast the way the cone casts.
struct BulletCast {
    btCollisionWorld& world;
    int rays = 0;
    bool operator()(Vec3 origin, Vec3 dir, float length, Vec3& point, float& dst) {
        // Counted before the test, so misses are included.
        ++rays;
        const btVector3 from = testlevel::toBt(origin);
        const btVector3 to = testlevel::toBt(origin + dir * length);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        if (!cb.hasHit())
            return false;
        point = testlevel::fromBt(cb.m_hitPointWorld);
        // The fraction runs from 0 at the origin to 1 at the far end: 0.25 of a 10-unit ray is a
        // distance of 2.5. On a miss, point and dst are left as they were.
        dst = cb.m_closestHitFraction * length;
        return true;
    }
};

void BM_ConeMesh_Bullet(benchmark::State& state) {
    ConeWorld& w = coneWorld();
    std::size_t i = 0;
    std::int64_t rays = 0;
    // Kept outside the loop so that their storage can be reused from one iteration to the next.
    Mesh mesh("View Mesh");
    std::vector<Vec3> points, vertices, normals;
    std::vector<int> triangles;
    for (auto _ : state) {
        const game::FieldOfView& cone = *w.cones[i];
        const Transform& t = cone.transform();
        // Filled by position, so the values must stay in the order of ConeShape's fields; several
        // are plain numbers and a swap could compile unnoticed.
        game::ConeShape shape{t.position(),         t.eulerAngles().y,   cone.viewAngle,
                              cone.viewRadius,      cone.meshResolution, cone.edgeResolveIterations,
                              cone.edgeDstThreshold};
        BulletCast cast{w.bullet->world()};
        game::fanPoints(shape, cast, points);
        game::FieldOfView::fillFanMesh(mesh, points, t.worldToLocalMatrix(), cone.maskCutawayDst,
                                       vertices, normals, triangles);
        benchmark::DoNotOptimize(mesh.vertices().data());
        rays += cast.rays;
        i = (i + 1) % w.cones.size();
    }
    state.counters["rays"] =
        benchmark::Counter(static_cast<double>(rays) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ConeMesh_Bullet);

void BM_ConeScan(benchmark::State& state) {
    ConeWorld& w = coneWorld();
    // The player 4 units ahead of each cone in turn, inside its sphere; seen
    // or hidden by walls as the level has it.
    std::vector<Vec3> spots;
    // Worked out before the loop; spots[i] belongs to cones[i], so both are read with the same
    // index.
    for (const game::FieldOfView* c : w.cones)
        spots.push_back(c->transform().position() + c->transform().forward() * 4.0f);
    std::size_t i = 0;
    std::int64_t seen = 0;
    for (auto _ : state) {
        // Moving the player and syncing physics are kept out of the time, but the sync must come
        // before the scan or the query would use the player's last place.
        state.PauseTiming();
        w.player->setPosition(spots[i]);
        PhysicsWorld::in(*w.world).syncTransforms();
        state.ResumeTiming();
        game::FieldOfView& cone = *w.cones[i];
        cone.FindVisibleTargets();
        seen += static_cast<std::int64_t>(cone.visibleTargets.size());
        i = (i + 1) % w.cones.size();
    }
    state.counters["seen"] =
        benchmark::Counter(static_cast<double>(seen) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ConeScan);

}  // namespace
}  // namespace sl
