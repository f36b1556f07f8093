// Seeded random levels for the query oracle test and the query benchmarks:
// turned box walls over a 40 x 40 floor plus optional spheres, capsules and
// mesh patches, mirrored into a plain Bullet collision world.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/quat.h"
#include "engine/physics/mesh_shape.h"
#include "engine/physics/query_index.h"
#include "engine/physics/shapes.h"

namespace sl::testlevel {

/// Small deterministic generator (splitmix64), the same on every standard library.
/// Draws that build one value go in a braced list, never as the arguments of
/// one call or the operands of one operator: their order is unspecified there,
/// and gcc and clang would build different levels from the same seed.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [lo, hi).
    float uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>((next() >> 40) * (1.0 / 16777216.0));
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }
    Vec3 unitVector() {
        for (;;) {
            Vec3 v{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
            float l2 = v.sqrLength();
            if (l2 > 1e-4f && l2 <= 1.0f)
                return v / std::sqrt(l2);
        }
    }

private:
    std::uint64_t state_;
};

struct LevelShape {
    WorldShape shape;
    int layer = 0;
    bool trigger = false;
};

struct LevelPlan {
    std::uint64_t seed = 1;
    int boxes = 200;
    float halfSize = 20.0f;  // the floor spans [-halfSize, halfSize] on x and z
    bool tilted = false;     // turn half of the boxes about every axis, not just upright
    int spheres = 0;
    int capsules = 0;
    int meshes = 0;
    int layers = 1;  // layers drawn uniformly from 0..layers-1
    float triggerShare = 0.0f;
};

inline std::vector<LevelShape> makeLevel(const LevelPlan& plan) {
    Rng rng(plan.seed);
    std::vector<LevelShape> out;
    const float hs = plan.halfSize;
    auto attrs = [&](LevelShape& s) {
        s.layer = plan.layers > 1 ? rng.below(plan.layers) : 0;
        s.trigger = plan.triggerShare > 0.0f && rng.chance(plan.triggerShare);
    };
    for (int i = 0; i < plan.boxes; ++i) {
        BoxShape b;
        b.halfExtents = {rng.uniform(0.1f, 2.0f), rng.uniform(0.25f, 1.5f),
                         rng.uniform(0.1f, 0.6f)};
        b.center = {rng.uniform(-hs, hs), b.halfExtents.y, rng.uniform(-hs, hs)};
        if (plan.tilted && (i % 2 == 1)) {
            b.center.y = rng.uniform(0.0f, 2.5f);
            b.rotation =
                Quat::euler(Vec3{rng.uniform(0, 360), rng.uniform(0, 360), rng.uniform(0, 360)});
        } else {
            b.rotation = Quat::euler(0.0f, rng.uniform(0, 360), 0.0f);
        }
        LevelShape s{WorldShape::makeBox(b)};
        attrs(s);
        out.push_back(s);
    }
    for (int i = 0; i < plan.spheres; ++i) {
        SphereShape sp{{rng.uniform(-hs, hs), rng.uniform(0.0f, 2.5f), rng.uniform(-hs, hs)},
                       rng.uniform(0.2f, 1.2f)};
        LevelShape s{WorldShape::makeSphere(sp)};
        attrs(s);
        out.push_back(s);
    }
    for (int i = 0; i < plan.capsules; ++i) {
        Vec3 c{rng.uniform(-hs, hs), rng.uniform(0.0f, 2.5f), rng.uniform(-hs, hs)};
        Vec3 axis = rng.unitVector();
        axis *= rng.uniform(0.2f, 1.5f);
        LevelShape s{WorldShape::makeCapsule({c - axis, c + axis, rng.uniform(0.15f, 0.8f)})};
        attrs(s);
        out.push_back(s);
    }
    for (int i = 0; i < plan.meshes; ++i) {
        // A bumpy 4 x 4 patch of 32 triangles, turned and placed at random.
        Vec3 origin{rng.uniform(-hs, hs), rng.uniform(0.0f, 2.0f), rng.uniform(-hs, hs)};
        Quat rot =
            Quat::euler(Vec3{rng.uniform(-40, 40), rng.uniform(0, 360), rng.uniform(-40, 40)});
        std::vector<Vec3> verts;
        for (int z = 0; z < 5; ++z) {
            for (int x = 0; x < 5; ++x) {
                Vec3 local{static_cast<float>(x) - 2.0f, rng.uniform(-0.5f, 0.5f),
                           static_cast<float>(z) - 2.0f};
                verts.push_back(origin + rot * local);
            }
        }
        std::vector<std::uint32_t> idx;
        for (std::uint32_t z = 0; z < 4; ++z) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                std::uint32_t v = z * 5 + x;
                idx.insert(idx.end(), {v, v + 5, v + 1, v + 1, v + 5, v + 6});
            }
        }
        LevelShape s{WorldShape::makeMesh(MeshShape::create(verts, idx))};
        attrs(s);
        out.push_back(s);
    }
    return out;
}

/// Fills the index in level order; the order key and the level index agree.
inline std::vector<QueryId> fillIndex(QueryIndex& index, const std::vector<LevelShape>& level) {
    std::vector<QueryId> ids;
    for (std::size_t i = 0; i < level.size(); ++i) {
        ids.push_back(index.add(level[i].shape, level[i].layer, level[i].trigger, i, true));
    }
    return ids;
}

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

/// The same level in a plain Bullet collision world. Each object's user index
/// is its level index; the user index 2 holds 1 for triggers. With boxesAsMeshes
/// every box becomes a 12-triangle mesh: Bullet casts rays exactly against
/// triangles, while its convex ray cast stops up to about 0.1 short on a box.
class BulletLevel {
public:
    explicit BulletLevel(const std::vector<LevelShape>& level, bool boxesAsMeshes = false)
        : boxesAsMeshes_(boxesAsMeshes),
          dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &config_) {
        for (std::size_t i = 0; i < level.size(); ++i)
            add(level[i], static_cast<int>(i));
        world_.updateAabbs();
    }
    BulletLevel(const BulletLevel&) = delete;
    BulletLevel& operator=(const BulletLevel&) = delete;
    ~BulletLevel() {
        for (auto& o : objects_)
            world_.removeCollisionObject(o.get());
    }

    btCollisionWorld& world() { return world_; }

private:
    void add(const LevelShape& s, int index) {
        btTransform tr;
        tr.setIdentity();
        std::unique_ptr<btCollisionShape> shape;
        switch (s.shape.type) {
            case ShapeType::Box: {
                const BoxShape& b = s.shape.box;
                if (boxesAsMeshes_) {
                    shape = boxMesh(OrientedBox::from(b));
                    break;
                }
                auto box = std::make_unique<btBoxShape>(toBt(b.halfExtents));
                box->setMargin(0.0f);  // exact corners, like ours
                shape = std::move(box);
                tr.setOrigin(toBt(b.center));
                tr.setRotation({b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w});
                break;
            }
            case ShapeType::Sphere:
                shape = std::make_unique<btSphereShape>(s.shape.sphere.radius);
                tr.setOrigin(toBt(s.shape.sphere.center));
                break;
            case ShapeType::Capsule: {
                const CapsuleShape& c = s.shape.capsule;
                Vec3 axis = c.b - c.a;
                shape = std::make_unique<btCapsuleShape>(c.radius, axis.length());
                Quat q = Quat::fromToRotation(Vec3::up(), axis);
                tr.setOrigin(toBt((c.a + c.b) * 0.5f));
                tr.setRotation({q.x, q.y, q.z, q.w});
                break;
            }
            case ShapeType::Mesh: {
                auto mesh = std::make_unique<btTriangleMesh>(true, false);
                const MeshShape& m = *s.shape.mesh;
                for (std::size_t k = 0; k < m.triangleCount(); ++k) {
                    mesh->addTriangle(toBt(m.corner(k, 0)), toBt(m.corner(k, 1)),
                                      toBt(m.corner(k, 2)));
                }
                shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                meshes_.push_back(std::move(mesh));
                break;
            }
        }
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setWorldTransform(tr);
        obj->setUserIndex(index);
        obj->setUserIndex2(s.trigger ? 1 : 0);
        world_.addCollisionObject(obj.get(), static_cast<int>(layerBit(s.layer)), -1);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(obj));
    }

    std::unique_ptr<btCollisionShape> boxMesh(const OrientedBox& b) {
        Vec3 c[8];
        for (int i = 0; i < 8; ++i) {
            c[i] = b.center + b.axis[0] * (i & 1 ? b.half.x : -b.half.x) +
                   b.axis[1] * (i & 2 ? b.half.y : -b.half.y) +
                   b.axis[2] * (i & 4 ? b.half.z : -b.half.z);
        }
        static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        for (const auto& f : kFaces) {
            mesh->addTriangle(toBt(c[f[0]]), toBt(c[f[1]]), toBt(c[f[2]]));
            mesh->addTriangle(toBt(c[f[0]]), toBt(c[f[2]]), toBt(c[f[3]]));
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        meshes_.push_back(std::move(mesh));
        return shape;
    }

    bool boxesAsMeshes_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

/// Closest-hit ray callback with our layer mask and trigger rule.
struct BulletRay : btCollisionWorld::ClosestRayResultCallback {
    BulletRay(Vec3 from, Vec3 to, LayerMask mask, bool ignoreTriggers)
        : ClosestRayResultCallback(toBt(from), toBt(to)), ignoreTriggers_(ignoreTriggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy))
            return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(ignoreTriggers_ && obj->getUserIndex2() == 1);
    }
    bool ignoreTriggers_;
};

/// Collects the level indices of objects touching a probe (distance <= 0).
struct BulletContacts : btCollisionWorld::ContactResultCallback {
    BulletContacts(LayerMask mask, bool ignoreTriggers) : ignoreTriggers_(ignoreTriggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = static_cast<int>(mask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy))
            return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(ignoreTriggers_ && obj->getUserIndex2() == 1);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0.0f)
            return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        hits.push_back(other->getUserIndex());
        return 0;
    }
    const btCollisionObject* probe = nullptr;
    std::vector<int> hits;
    bool ignoreTriggers_;
};

}  // namespace sl::testlevel
