// One patrol route: the enemy number that walks it, its waypoints and whether
// it has a living walker. The path controller and the enemy walking a route
// hold the same record, so a flag one of them changes is seen by the other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl::game {

struct Pathe : std::enable_shared_from_this<Pathe> {
    /// Compared with an enemy's `EnnemieId`.
    std::int32_t idEnnemie = 0;
    /// Walked in list order, then from the first again.
    std::vector<Ref<Transform>> Points;
    /// The route has a living walker.
    bool isAlive = false;

    /// A shared handle on this record. Routes live in shared handles (the path
    /// controller's list); a record no handle owns is a programmer error and
    /// gets a null handle, never one that could outlive the record.
    std::shared_ptr<Pathe> share() {
        auto owned = weak_from_this().lock();
        SL_ASSERT(owned, "a patrol route shared from outside a shared handle");
        return owned;
    }

    static void describe(RecordBuilder<Pathe>& b) {
        b.field("idEnnemie", &Pathe::idEnnemie)
            .field("Points", &Pathe::Points)
            .field("isAlive", &Pathe::isAlive);
    }
};

}  // namespace sl::game

namespace sl {

/// Routes are authored inline like any record and held by shared handle; a copy
/// of an object (a template instance) gets records of its own.
template <>
struct FieldCodec<std::shared_ptr<game::Pathe>> {
    static void read(std::shared_ptr<game::Pathe>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = std::make_shared<game::Pathe>();
            return;
        }
        if (!v)
            v = std::make_shared<game::Pathe>();
        FieldCodec<game::Pathe>::read(*v, j, ctx);
    }
    static Json write(const std::shared_ptr<game::Pathe>& v) {
        return v ? FieldCodec<game::Pathe>::write(*v) : Json(nullptr);
    }
    static void copy(std::shared_ptr<game::Pathe>& d, const std::shared_ptr<game::Pathe>& s,
                     const RemapTable& r) {
        d = std::make_shared<game::Pathe>();
        if (s)
            FieldCodec<game::Pathe>::copy(*d, *s, r);
    }
};

}  // namespace sl
