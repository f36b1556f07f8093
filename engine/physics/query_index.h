// The physics queries' own acceleration structure: exact shapes of every
// collider in two trees, one over static colliders (rebuilt only when one of
// them changes) and one over the moving ones (rebuilt when they move). Ray
// casts and sphere overlaps are served from here, not from Bullet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/box_block.h"
#include "engine/physics/bvh.h"
#include "engine/physics/bvh4.h"
#include "engine/physics/query_types.h"
#include "engine/physics/shapes.h"

namespace sl {

class QueryIndex {
public:
    /// Adds a shape. `order` sorts overlap results and breaks ties between ray
    /// hits at the same distance (lower first; the id breaks equal orders).
    /// Static shapes live in the rebuilt-on-change tree, dynamic ones in the
    /// small tree rebuilt whenever one of them moves.
    QueryId add(const WorldShape& shape, int layer, bool isTrigger, std::uint64_t order,
                bool isStatic);
    /// Replaces the shape (a move). A static shape that moves becomes dynamic, so
    /// something that moves every step costs one rebuild of the static tree only once.
    void update(QueryId id, const WorldShape& shape);
    void setLayer(QueryId id, int layer);
    void setTrigger(QueryId id, bool isTrigger);
    /// Forgets the shape; its id may be handed out again by a later add.
    void remove(QueryId id);
    void clear();

    bool contains(QueryId id) const { return id < slots_.size() && slots_[id].alive; }
    std::size_t size() const { return liveCount_; }
    const WorldShape& shape(QueryId id) const { return slots_[id].shape; }
    std::uint64_t order(QueryId id) const { return slots_[id].order; }
    bool isStatic(QueryId id) const { return slots_[id].isStatic; }

    /// First shape hit by the ray from `origin` along `direction` (any length
    /// but zero) within maxDistance, among shapes whose layer is in `mask`. A
    /// ray that starts inside a solid shape does not hit that shape.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryRayHit& hit,
                 QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Appends to `out`, after clearing it, every shape on a layer in `mask`
    /// that touches the sphere (a touch counts), in ascending order (see add).
    void overlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<QueryId>& out,
                       QueryTriggers triggers = QueryTriggers::Collide) const;

private:
    // One shape as the traversal reads it, stored in tree order. Spheres use
    // box.center and radius; capsules use box.center and box.axis[0] as the
    // segment's ends.
    struct Prim {
        OrientedBox box;
        float radius;
        const MeshShape* mesh;
        std::uint64_t order;
        LayerMask layerBit;
        QueryId id;
        ShapeType type;
        bool trigger;
    };
    struct Set {
        std::vector<QueryId> members;
        Bvh bvh;
        Bvh4 wide;                     // leaf lanes point at blocks
        std::vector<BoxBlock> blocks;  // one per leaf
        std::vector<Prim> prims;
        bool dirty = false;
    };
    struct Slot {
        WorldShape shape;
        std::uint64_t order = 0;
        LayerMask layerBit = 0;
        std::uint32_t member = 0;  // index in its set's members
        bool isTrigger = false;
        bool isStatic = true;
        bool alive = false;
    };

    Set& setOf(const Slot& s) { return s.isStatic ? static_ : dynamic_; }
    void detach(QueryId id);
    void attach(QueryId id);
    void markDirty(QueryId id) { setOf(slots_[id]).dirty = true; }
    void rebuild(Set& set) const;
    void ensureBuilt() const;
    void raycastSet(const Set& set, const BvhRay& ray, Vec3 d, LayerMask mask, bool ignoreTriggers,
                    float& best, const Prim*& bestPrim, Vec3& bestNormal) const;
    template <class Sink>
    void overlapSet(const Set& set, Vec3 c, float r, LayerMask mask, bool ignoreTriggers,
                    Sink&& sink) const;

    std::vector<Slot> slots_;
    std::vector<QueryId> free_;
    std::size_t liveCount_ = 0;
    // Rebuilt lazily by the first query after a change.
    mutable Set static_;
    mutable Set dynamic_;
};

}  // namespace sl
