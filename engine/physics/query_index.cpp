// Query structure: slot bookkeeping, lazy tree rebuilds and the ray and
// sphere traversals with their exact per-shape tests.
#include "engine/physics/query_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/intersect.h"
#include "engine/physics/mesh_shape.h"

namespace sl {

namespace {

// A box counts only when all six bounds are finite; rebuild() keeps any other out of the tree, so
// one infinite or NaN coordinate cannot spoil the boxes of the nodes above it.
bool finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// Colliders per leaf: four, the width of one box block test.
constexpr int kLeafSize = 4;

}  // namespace

// Reuses the most recently freed id before growing the slot array. Every slot field is written
// here except `member`, which attach() fills in, so nothing of a former holder of the id survives.
QueryId QueryIndex::add(const WorldShape& shape, int layer, bool isTrigger, std::uint64_t order,
                        bool isStatic) {
    QueryId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<QueryId>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[id];
    s.shape = shape;
    s.order = order;
    s.layerBit = layerBit(layer);
    s.isTrigger = isTrigger;
    // Must be set before attach(), which picks the static or the dynamic set by this flag.
    s.isStatic = isStatic;
    s.alive = true;
    attach(id);
    ++liveCount_;
    return id;
}

// The slot remembers its position in the member list, so that detach() can take it out without a
// search.
void QueryIndex::attach(QueryId id) {
    Slot& s = slots_[id];
    Set& set = setOf(s);
    s.member = static_cast<std::uint32_t>(set.members.size());
    set.members.push_back(id);
    set.dirty = true;
}

// Constant-time removal: the last member moves into the gap and its slot learns the new position.
// With members {5, 8, 9}, detaching 5 leaves {9, 8} and slot 9 gets member 0. Detaching the last
// member just overwrites it with itself before the pop. Member order is lost, which does no harm
// because results are ordered by `order` and id.
void QueryIndex::detach(QueryId id) {
    Slot& s = slots_[id];
    Set& set = setOf(s);
    QueryId last = set.members.back();
    set.members[s.member] = last;
    slots_[last].member = s.member;
    set.members.pop_back();
    set.dirty = true;
}

// An unknown or removed id is ignored. The move from static to dynamic is one way: no later update
// brings the shape back to the static set.
void QueryIndex::update(QueryId id, const WorldShape& shape) {
    if (!contains(id))
        return;
    Slot& s = slots_[id];
    if (s.isStatic) {
        // detach() has to run while the flag still says static, and attach() after it has changed,
        // since both find their set through it. Each marks its set dirty, so both trees are
        // rebuilt once.
        detach(id);
        s.isStatic = false;
        attach(id);
    }
    s.shape = shape;
    markDirty(id);
}

void QueryIndex::setLayer(QueryId id, int layer) {
    if (!contains(id))
        return;
    // The layer bit is copied into the prims, the blocks and the set's `layers` mask, so a new
    // layer needs a rebuild even though no geometry moved. The trigger flag is copied in the same
    // way.
    slots_[id].layerBit = layerBit(layer);
    markDirty(id);
}

void QueryIndex::setTrigger(QueryId id, bool isTrigger) {
    if (!contains(id))
        return;
    slots_[id].isTrigger = isTrigger;
    markDirty(id);
}

void QueryIndex::remove(QueryId id) {
    if (!contains(id))
        return;
    // Comes first because it needs the slot's set and member index. It also marks the set dirty,
    // so the next query rebuilds before it could follow a prim's raw pointer to the mesh released
    // below.
    detach(id);
    Slot& s = slots_[id];
    s.alive = false;
    s.shape = WorldShape{};  // drops a shared mesh
    free_.push_back(id);
    --liveCount_;
}

// Ids start again from 0 afterwards, so ids kept from before must be dropped. The fresh sets are
// not dirty and have no layers, so a query leaves them before walking their trees.
void QueryIndex::clear() {
    slots_.clear();
    free_.clear();
    liveCount_ = 0;
    static_ = Set{};
    dynamic_ = Set{};
}

void QueryIndex::rebuild(Set& set) const {
    // One counter serves both sets, so rebuilding either one retires every ray set gathered
    // earlier; those hold pointers into `prims`, which is refilled below.
    ++generation_;
    std::vector<Aabb> boxes;
    std::vector<QueryId> ids;
    boxes.reserve(set.members.size());
    ids.reserve(set.members.size());
    for (QueryId id : set.members) {
        // Skipped shapes stay in `members` and keep their id; they are looked at again at the next
        // rebuild. `boxes` and `ids` grow together, so an index into one fits the other.
        Aabb b = slots_[id].shape.bounds();
        if (b.empty() || !finite(b))
            continue;  // nothing to hit
        boxes.push_back(b);
        ids.push_back(id);
    }
    set.bvh.build(boxes, kLeafSize);
    set.wide.build(set.bvh);
    set.blocks.clear();
    set.prims.clear();
    set.prims.reserve(ids.size());
    set.layers = 0;
    // order() lists indices into `boxes`, leaf after leaf. Storing the prims in that order makes
    // each leaf a contiguous run, which a block can name by its first index and a count.
    for (std::uint32_t item : set.bvh.order()) {
        QueryId id = ids[item];
        const Slot& s = slots_[id];
        Prim p{};
        p.type = s.shape.type;
        p.trigger = s.isTrigger;
        p.layerBit = s.layerBit;
        p.order = s.order;
        p.id = id;
        p.mesh = nullptr;
        p.radius = 0.0f;
        switch (s.shape.type) {
            case ShapeType::Box:
                p.box = OrientedBox::from(s.shape.box);
                break;
            case ShapeType::Sphere:
                p.box.center = s.shape.sphere.center;
                // The absolute value makes a radius of -0.5 act as 0.5, here and for capsules; the
                // tests below add the radius to other lengths.
                p.radius = std::fabs(s.shape.sphere.radius);
                break;
            case ShapeType::Capsule:
                p.box.center = s.shape.capsule.a;
                p.box.axis[0] = s.shape.capsule.b;
                p.radius = std::fabs(s.shape.capsule.radius);
                break;
            case ShapeType::Mesh:
                // A plain pointer without ownership: the slot's shape keeps the mesh alive, and
                // replacing or removing that shape marks the set dirty.
                p.mesh = s.shape.mesh.get();
                break;
        }
        set.layers |= p.layerBit;
        set.prims.push_back(p);
    }
    // Makes one block per leaf and has the leaf point at the block instead of at its prims. Lane i
    // stands for prims[first + i]: a leaf with first 8 and count 3 uses lanes 0 to 2 for prims 8
    // to 10, and if only prim 10 is a trigger, triggerLanes is 4.
    set.wide.remapLeaves([&](std::uint32_t first, std::uint32_t count) {
        BoxBlock b{};
        b.first = first;
        b.count = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            const Prim& p = set.prims[first + i];
            b.layerBits[i] = p.layerBit;
            if (p.trigger)
                b.triggerLanes |= 1u << i;
            // Other shapes get no box lane. The queries find them as passing lanes outside
            // `boxLanes` and test them one by one.
            if (p.type == ShapeType::Box)
                b.setBox(static_cast<int>(i), p.box);
        }
        set.blocks.push_back(b);
        return static_cast<std::uint32_t>(set.blocks.size() - 1);
    });
    set.dirty = false;
}

// Queries are const but may write to the mutable sets here. They can share the index between
// threads only once both sets have been built and while nothing changes it.
void QueryIndex::ensureBuilt() const {
    if (static_.dirty)
        rebuild(static_);
    if (dynamic_.dirty)
        rebuild(dynamic_);
}

namespace {

// Exact test against a shape that is not in a box lane; sets t and the normal.
bool raycastPrim(ShapeType type, const OrientedBox& box, float radius, const MeshShape* mesh,
                 Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    // For spheres and capsules `box` is only storage: its centre is the sphere's centre or one end
    // of the capsule, and axis[0] the other end. t and n are meaningful only when the result is
    // true.
    switch (type) {
        case ShapeType::Box:
            return raycastBox(box, o, d, maxT, t, n);
        case ShapeType::Sphere:
            return raycastSphere(box.center, radius, o, d, maxT, t, n);
        case ShapeType::Capsule:
            return raycastCapsule(box.center, box.axis[0], radius, o, d, maxT, t, n);
        case ShapeType::Mesh:
            return mesh->raycast(o, d, maxT, t, n);
    }
    return false;
}

}  // namespace

// `best` is both the reach still open and the result so far; `bestPrim` stays null until something
// is hit. Both carry over from block to block and from the static set to the dynamic one.
void QueryIndex::raycastBlock(const Set& set, std::uint32_t block, Vec3 o, Vec3 d, LayerMask mask,
                              bool ignoreTriggers, float& best, const Prim*& bestPrim,
                              Vec3& bestNormal) const {
    const Prim* prims = set.prims.data();
    const BoxBlock& b = set.blocks[block];
    // Nearer wins; at the same distance the first in order, so the answer does
    // not depend on the order blocks are tested in.
    auto consider = [&](const Prim& p, float t) {
        // The null check lets in a first hit exactly at the maximum distance, where t equals
        // `best`. On a tie, a shape of order 3 at distance 2 replaces one of order 7 at distance
        // 2, and never the other way round.
        if (bestPrim == nullptr || t < best ||
            (t == best &&
             (p.order < bestPrim->order || (p.order == bestPrim->order && p.id < bestPrim->id)))) {
            best = t;
            bestPrim = &p;
            return true;
        }
        return false;
    };
    unsigned pass = b.passing(mask, ignoreTriggers);
    unsigned boxes = pass & b.boxLanes;
    if (boxes != 0) {
        float tEnter[4];
        // All lanes are tested against the `best` from before this call, so a later lane may be
        // farther than one just accepted; consider() turns it away. No normal is stored for boxes,
        // since finishHit() works it out from the hit point.
        unsigned hits = b.rayHits(o, d, best, tEnter) & boxes;
        while (hits != 0) {
            int i = __builtin_ctz(hits);
            // Clears the lowest set bit: from 1010 in binary the loop takes lane 1, then lane 3.
            hits &= hits - 1;
            consider(prims[b.first + i], tEnter[i]);
        }
    }
    unsigned others = pass & ~b.boxLanes;
    while (others != 0) {
        int i = __builtin_ctz(others);
        others &= others - 1;
        const Prim& p = prims[b.first + i];
        float t;
        Vec3 n;
        // consider() runs only after a hit, and the normal is copied only if that hit won, so
        // `bestNormal` never comes from a losing shape.
        if (raycastPrim(p.type, p.box, p.radius, p.mesh, o, d, best, t, n) && consider(p, t)) {
            bestNormal = n;
        }
    }
}

void QueryIndex::raycastSet(const Set& set, const BvhRay& ray, Vec3 d, LayerMask mask,
                            bool ignoreTriggers, float& best, const Prim*& bestPrim,
                            Vec3& bestNormal) const {
    // `layers` joins the layer bits of all prims in the set, so a mask that shares none of them
    // cannot hit anything here.
    if ((set.layers & mask) == 0)
        return;
    set.wide.traverseRay(ray.origin, ray.invDir, best, [&](std::uint32_t block, std::uint32_t) {
        raycastBlock(set, block, ray.origin, d, mask, ignoreTriggers, best, bestPrim, bestNormal);
    });
}

void QueryIndex::finishHit(Vec3 origin, Vec3 d, float best, const Prim& prim, Vec3 normal,
                           QueryRayHit& hit) const {
    hit.point = origin + d * best;
    // A box replaces the normal passed in, which may be left over from a farther sphere, capsule
    // or mesh.
    if (prim.type == ShapeType::Box) {
        // Box lanes give distances only: the face hit is the one the point lies
        // on, the axis along which it is farthest out of the box's middle.
        const OrientedBox& b = prim.box;
        Vec3 r = hit.point - b.center;
        int face = 0;
        float out = -std::numeric_limits<float>::infinity();
        float side = 1.0f;
        for (int k = 0; k < 3; ++k) {
            float e = dot(b.axis[k], r);
            float beyond = std::fabs(e) - b.half[k];
            // For half sizes of 1 and a local point (1, 0.2, 0) the values are 0, -0.8 and -1, so
            // axis 0 wins with side +1. Starting from minus infinity gives a face even when
            // rounding puts the point slightly inside, and on an edge the lower axis wins.
            if (beyond > out) {
                out = beyond;
                face = k;
                side = e < 0.0f ? -1.0f : 1.0f;
            }
        }
        normal = b.axis[face] * side;
    }
    hit.distance = best;
    hit.normal = normal;
    hit.id = prim.id;
}

bool QueryIndex::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                         QueryRayHit& hit, QueryTriggers triggers) const {
    float len = direction.length();
    // The negated comparisons also turn away NaN, which a plain `<=` or `<` would let through. A
    // maxDistance of 0 is allowed. `hit` is left untouched whenever the result is false.
    if (!(len > 0.0f) || !(maxDistance >= 0.0f) || mask == 0)
        return false;
    // A direction already of unit length is used as given.
    Vec3 d = std::fabs(len - 1.0f) > 1e-6f ? direction / len : direction;
    ensureBuilt();
    bool ignoreTriggers = triggers == QueryTriggers::Ignore;
    // The wide tree needs a finite reach; 1e30 is beyond any level.
    float best = std::min(maxDistance, 1e30f);
    const Prim* bestPrim = nullptr;
    Vec3 normal;
    BvhRay ray(origin, d);
    // The second call starts with the first one's `best`, so a dynamic shape must be nearer than
    // the static hit, or win the tie at equal distance.
    raycastSet(static_, ray, d, mask, ignoreTriggers, best, bestPrim, normal);
    raycastSet(dynamic_, ray, d, mask, ignoreTriggers, best, bestPrim, normal);
    if (!bestPrim)
        return false;
    finishHit(origin, d, best, *bestPrim, normal, hit);
    return true;
}

namespace {

// An angle-like measure of a horizontal direction that grows with its heading
// over [0, 4): cheaper than atan2 and just as good for sorting into sectors.
inline float pseudoHeading(float x, float z) {
    // The sum of the absolute values stands in for the length, which avoids a square root;
    // dividing x by it gives the position along one half turn.
    const float ax = std::fabs(x), az = std::fabs(z);
    const float s = ax + az;
    if (!(s > 0.0f))
        return -1.0f;  // straight up or down: no heading
    float p = x / s;   // -1..1 from -x to +x through z
    // -x gives 0, +z gives 1, +x gives 2 and -z gives 3; (-1, -1) gives 3.5, and headings just
    // short of -x again approach 4. Opposite directions are exactly 2 apart, which gatherRays()
    // relies on to notice the seam.
    return z >= 0.0f ? 1.0f + p : (x >= 0.0f ? 3.0f - p : -1.0f - p + 4.0f);
}

inline int sectorOf(float p) {
    // There are 32 sectors to each unit of heading, so 2 falls in sector 64. The clamp catches a
    // heading rounded up to 4, which would otherwise give sector 128, one past the end.
    const int s = static_cast<int>(p * (RayGather::kSectors / 4.0f));
    return s < 0 ? 0 : (s >= RayGather::kSectors ? RayGather::kSectors - 1 : s);
}

}  // namespace

void QueryIndex::gatherRays(Vec3 origin, float reach, LayerMask mask, RayGather& out,
                            QueryTriggers triggers) const {
    ensureBuilt();
    constexpr int kN = RayGather::kSectors;
    out.origin = origin;
    out.reach = reach;
    out.mask = mask;
    out.ignoreTriggers = triggers == QueryTriggers::Ignore;
    // Read after ensureBuilt(), which may itself raise the generation; an earlier value would make
    // the new set look stale at once.
    out.generation = generation_;
    out.items.clear();
    // Filled with zeros before the early return below, so that every sector of an empty gathering
    // is a valid empty range.
    out.sectorStart.assign(kN + 1, 0);
    out.sectorItems.clear();
    if (!(reach >= 0.0f) || mask == 0)
        return;
    // Every shape a ray of that reach can meet touches the sphere around its
    // start. Each is filed under the sectors its footprint spans (one more
    // either side against rounding); a footprint around the origin's vertical
    // spans them all.
    auto gather = [&](const Set& set) {
        if ((set.layers & mask) == 0)
            return;
        set.wide.traverseSphere(origin, reach, [&](std::uint32_t block, std::uint32_t) {
            const BoxBlock& b = set.blocks[block];
            unsigned pass = b.passing(mask, out.ignoreTriggers);
            while (pass != 0) {
                const int lane = __builtin_ctz(pass);
                pass &= pass - 1;
                const Prim& prim = set.prims[b.first + static_cast<std::uint32_t>(lane)];
                const Aabb box = prim.type == ShapeType::Box ? prim.box.bounds()
                                                             : slots_[prim.id].shape.bounds();
                // Clamping the origin to the box gives the box's nearest point: along one axis,
                // origin 5 and box 1 to 3 give 3. An origin inside the box gives distance 0. The
                // distance to the bounds is never more than that to the shape, so stopping by it
                // loses no hit.
                const Vec3 nearest = sl::max(box.min, sl::min(origin, box.max));
                const float near2 = (nearest - origin).sqrLength();
                if (near2 > reach * reach)
                    continue;
                const float x0 = box.min.x - origin.x, x1 = box.max.x - origin.x;
                const float z0 = box.min.z - origin.z, z1 = box.max.z - origin.z;
                int first = 0, last = kN - 1;
                // The bounds are inclusive, so a corner exactly on the vertical lands here too and
                // pseudoHeading() is not asked for a corner without a heading.
                if (!(x0 <= 0.0f && x1 >= 0.0f && z0 <= 0.0f && z1 >= 0.0f)) {
                    const float p[4] = {pseudoHeading(x0, z0), pseudoHeading(x1, z0),
                                        pseudoHeading(x0, z1), pseudoHeading(x1, z1)};
                    float lo = p[0], hi = p[0];
                    for (float v : p) {
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                    // A footprint that does not contain the origin spans less than a half turn,
                    // that is less than 2. A larger spread among its corners therefore means that
                    // it straddles the seam.
                    if (hi - lo > 2.0f) {
                        // Across the seam at 4 / 0: from the smallest heading
                        // above 2 round to the largest below it.
                        float wrapLo = 4.0f, wrapHi = 0.0f;
                        for (float v : p) {
                            if (v >= 2.0f)
                                wrapLo = std::min(wrapLo, v);
                            else
                                wrapHi = std::max(wrapHi, v);
                        }
                        // Corners at 3.8, 3.9, 0.1 and 0.2 give first 121 - 1 = 120 and last 6 + 1
                        // + 128 = 135: sectors 120 to 127, then 0 to 7. Adding kN keeps first
                        // below last, so the filing loops can simply count up.
                        first = sectorOf(wrapLo) - 1;
                        last = sectorOf(wrapHi) + 1 + kN;
                    } else {
                        // `first` may become -1 and `last` may reach kN; sectorAt() wraps both
                        // round the circle.
                        first = sectorOf(lo) - 1;
                        last = sectorOf(hi) + 1;
                    }
                    // A longer range would come back to its first sector and file the same shape
                    // there twice.
                    if (last - first >= kN) {
                        first = 0;
                        last = kN - 1;
                    }
                }
                out.items.push_back({&prim, std::sqrt(near2), first, last});
            }
        });
    };
    gather(static_);
    gather(dynamic_);
    // Nearest first, so that a ray stops at the first shape beyond its best hit.
    std::sort(
        out.items.begin(), out.items.end(),
        [](const RayGather::Item& a, const RayGather::Item& b) { return a.nearest < b.nearest; });
    // The added kN handles negative values, for which % gives a negative remainder: -1 becomes
    // 127, and 135 becomes 7.
    auto sectorAt = [](int s) { return static_cast<std::size_t>((s % kN + kN) % kN); };
    // A counting sort by sector. Counts go one place up so that the running sum turns them into
    // start offsets: counts of 2, 0 and 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (const RayGather::Item& item : out.items) {
        for (int s = item.first; s <= item.last; ++s)
            ++out.sectorStart[sectorAt(s) + 1];
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(kN); ++i)
        out.sectorStart[i + 1] += out.sectorStart[i];
    out.sectorItems.resize(out.sectorStart[kN]);
    out.fill.assign(out.sectorStart.begin(), out.sectorStart.end() - 1);
    // Items are taken nearest first, so each sector's list is nearest first as well; the early
    // stop in raycast() depends on it.
    for (std::size_t k = 0; k < out.items.size(); ++k) {
        for (int s = out.items[k].first; s <= out.items[k].last; ++s)
            out.sectorItems[out.fill[sectorAt(s)]++] = static_cast<std::uint32_t>(k);
    }
}

bool QueryIndex::raycast(const RayGather& from, Vec3 direction, float maxDistance,
                         QueryRayHit& hit) const {
    const QueryTriggers triggers =
        from.ignoreTriggers ? QueryTriggers::Ignore : QueryTriggers::Collide;
    // A change that has not been rebuilt yet shows only in the dirty flags, and a finished rebuild
    // only in the generation, so both are checked. A NaN maxDistance also goes to the ordinary
    // path, which rejects it.
    if (from.generation != generation_ || static_.dirty || dynamic_.dirty ||
        !(maxDistance <= from.reach))
        return raycast(from.origin, direction, maxDistance, from.mask, hit, triggers);
    float len = direction.length();
    if (!(len > 0.0f) || !(maxDistance >= 0.0f) || from.mask == 0)
        return false;
    Vec3 d = std::fabs(len - 1.0f) > 1e-6f ? direction / len : direction;
    float best = maxDistance;
    const Prim* bestPrim = nullptr;
    Vec3 normal;
    // False once the shapes left are all beyond the best hit.
    auto test = [&](const RayGather::Item& item) {
        // Strictly greater: a shape whose bounds start exactly at `best` is still tested, because
        // it may tie and win by order.
        if (item.nearest > best)
            return false;
        const Prim& p = *static_cast<const Prim*>(item.prim);
        float t;
        Vec3 n;
        if (!raycastPrim(p.type, p.box, p.radius, p.mesh, from.origin, d, best, t, n))
            return true;
        // Nearer wins; at the same distance the first in order, as in raycast().
        if (bestPrim == nullptr || t < best ||
            (t == best &&
             (p.order < bestPrim->order || (p.order == bestPrim->order && p.id < bestPrim->id)))) {
            best = t;
            bestPrim = &p;
            normal = n;
        }
        return true;
    };
    const float p = pseudoHeading(d.x, d.z);
    // A vertical ray belongs to no sector, so it walks the whole list, which is also nearest first
    // and allows the same early stop.
    if (p < 0.0f) {
        for (const RayGather::Item& item : from.items) {
            if (!test(item))
                break;
        }
    } else {
        const auto sec = static_cast<std::size_t>(sectorOf(p));
        for (std::uint32_t i = from.sectorStart[sec]; i < from.sectorStart[sec + 1]; ++i) {
            if (!test(from.items[from.sectorItems[i]]))
                break;
        }
    }
    if (!bestPrim)
        return false;
    // finishHit() is not needed here: raycastPrim() has supplied a normal for boxes too.
    hit.point = from.origin + d * best;
    hit.distance = best;
    hit.normal = normal;
    hit.id = bestPrim->id;
    return true;
}

// Hands each touching shape to `sink` as (order, id) in tree order, not sorted; overlapSphere()
// does the sorting across both sets.
template <class Sink>
void QueryIndex::overlapSet(const Set& set, Vec3 c, float r, LayerMask mask, bool ignoreTriggers,
                            Sink&& sink) const {
    if ((set.layers & mask) == 0)
        return;
    const Prim* prims = set.prims.data();
    const BoxBlock* blocks = set.blocks.data();
    const float r2 = r * r;
    set.wide.traverseSphere(c, r, [&](std::uint32_t block, std::uint32_t) {
        const BoxBlock& b = blocks[block];
        unsigned pass = b.passing(mask, ignoreTriggers);
        unsigned hits = pass & b.boxLanes;
        if (hits != 0)
            hits &= b.sphereHits(c, r2);
        while (hits != 0) {
            int i = __builtin_ctz(hits);
            hits &= hits - 1;
            sink(prims[b.first + i].order, prims[b.first + i].id);
        }
        unsigned others = pass & ~b.boxLanes;
        while (others != 0) {
            int i = __builtin_ctz(others);
            others &= others - 1;
            const Prim& p = prims[b.first + i];
            bool touch = false;
            switch (p.type) {
                case ShapeType::Box:
                    touch = sqrDistanceToBox(p.box, c) <= r2;
                    break;
                case ShapeType::Sphere: {
                    // A query of radius 1 and a sphere of radius 0.5 touch up to a centre distance
                    // of 1.5, compared as squares: 2.25 <= 2.25 counts. Capsules do the same with
                    // the distance to their segment.
                    float rr = r + p.radius;
                    touch = (c - p.box.center).sqrLength() <= rr * rr;
                    break;
                }
                case ShapeType::Capsule: {
                    float rr = r + p.radius;
                    touch = sqrDistanceToSegment(p.box.center, p.box.axis[0], c) <= rr * rr;
                    break;
                }
                case ShapeType::Mesh:
                    touch = p.mesh->overlapsSphere(c, r);
                    break;
            }
            if (touch)
                sink(p.order, p.id);
        }
    });
}

void QueryIndex::overlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<QueryId>& out,
                               QueryTriggers triggers) const {
    out.clear();
    // Rejects NaN and negative radii but allows 0, which asks for the shapes touching a point.
    // `out` has already been cleared, so the caller gets an empty list.
    if (!(radius >= 0.0f) || mask == 0)
        return;
    radius = std::min(radius, 1e18f);  // keeps radius * radius finite
    ensureBuilt();
    bool ignoreTriggers = triggers == QueryTriggers::Ignore;
    // Results are few: collect (order, id) pairs on the stack and insertion-sort
    // them there, spilling to the heap only for large results.
    struct Found {
        std::uint64_t order;
        QueryId id;
        bool operator<(const Found& o) const {
            return order != o.order ? order < o.order : id < o.id;
        }
    };
    constexpr std::size_t kLocal = 48;
    Found local[kLocal];
    std::size_t n = 0;
    std::vector<Found> spill;
    auto sink = [&](std::uint64_t order, QueryId id) {
        if (n < kLocal) {
            local[n++] = {order, id};
            return;
        }
        // The 49th result first copies the 48 local ones over, so from then on `spill` holds
        // everything and `local` is no longer read. Exactly 48 results stay on the stack, which
        // matches the `n > kLocal` test below.
        if (spill.empty())
            spill.assign(local, local + kLocal);
        spill.push_back({order, id});
        ++n;
    };
    overlapSet(static_, center, radius, mask, ignoreTriggers, sink);
    overlapSet(dynamic_, center, radius, mask, ignoreTriggers, sink);
    if (n > kLocal) {
        std::sort(spill.begin(), spill.end());
        out.reserve(spill.size());
        for (const Found& f : spill)
            out.push_back(f.id);
        return;
    }
    // Entries before i are already sorted; larger ones shift up one place until v fits. With no
    // result or one, the loop does not run.
    for (std::size_t i = 1; i < n; ++i) {
        Found v = local[i];
        std::size_t j = i;
        while (j > 0 && v < local[j - 1]) {
            local[j] = local[j - 1];
            --j;
        }
        local[j] = v;
    }
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = local[i].id;
}

}  // namespace sl
