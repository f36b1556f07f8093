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

class QueryIndex;

/// Many rays from one point, none reaching farther than `reach`: the shapes
/// within that reach are gathered once (QueryIndex::gatherRays) and filed by
/// the headings, seen from the point, at which they lie, so that each ray then
/// tests only the few shapes in its own heading instead of walking the trees.
/// A gathered set serves until the index changes; after that its rays take
/// the ordinary path.
struct RayGather {
    Vec3 origin;
    float reach = 0.0f;
    LayerMask mask = 0;
    bool ignoreTriggers = false;

    /// Heading sectors around the vertical through the origin.
    static constexpr int kSectors = 128;

private:
    friend class QueryIndex;
    struct Item {
        const void* prim;  // a shape of the index
        float nearest;     // distance from the origin to its bounds
        int first, last;   // its sectors, first..last (last may pass kSectors: wrapping)
    };
    std::uint64_t generation = 0;
    std::vector<Item> items;                 // every shape within reach, nearest first
    std::vector<std::uint32_t> sectorStart;  // kSectors + 1 offsets into sectorItems
    std::vector<std::uint32_t> sectorItems;  // indices into items, by sector
    std::vector<std::uint32_t> fill;         // scratch: write positions per sector
};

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

    /// Gathers what rays from `origin` within `reach` can hit (see RayGather).
    void gatherRays(Vec3 origin, float reach, LayerMask mask, RayGather& out,
                    QueryTriggers triggers = QueryTriggers::Collide) const;
    /// The same first hit as raycast() from the gathered origin with its mask
    /// and trigger choice; maxDistance beyond the gathered reach, or a set
    /// gathered before the index last changed, takes the ordinary path.
    bool raycast(const RayGather& from, Vec3 direction, float maxDistance, QueryRayHit& hit) const;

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
        LayerMask layers = 0;  // every layer in the set: a query of none skips it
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
    void raycastBlock(const Set& set, std::uint32_t block, Vec3 o, Vec3 d, LayerMask mask,
                      bool ignoreTriggers, float& best, const Prim*& bestPrim,
                      Vec3& bestNormal) const;
    void finishHit(Vec3 origin, Vec3 d, float best, const Prim& prim, Vec3 normal,
                   QueryRayHit& hit) const;
    template <class Sink>
    void overlapSet(const Set& set, Vec3 c, float r, LayerMask mask, bool ignoreTriggers,
                    Sink&& sink) const;

    std::vector<Slot> slots_;
    std::vector<QueryId> free_;
    std::size_t liveCount_ = 0;
    // Grows at every rebuild: gathered ray sets name blocks of one build.
    mutable std::uint64_t generation_ = 1;
    // Rebuilt lazily by the first query after a change.
    mutable Set static_;
    mutable Set dynamic_;
};

}  // namespace sl
