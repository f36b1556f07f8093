// Component base: liveness, routines and access to the owning object.
#include "engine/core/component.h"
#include "engine/core/assert.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sl {

Component::Component() = default;

Component::~Component() {
    if (life_)
        *life_ = false;
    // The world stops a component's routines before freeing it; this catches
    // any other way out, so no routine is left pointing at a freed owner.
    if (routines_.first)
        routines_.first->scheduler->stopAll(*this);
}

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

const std::string& Component::name() const {
    return object_->name();
}

bool Component::compareTag(std::string_view tag) const {
    return object_->compareTag(tag);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (object_ && object_->inWorld())
        world().refreshComponent(*this);
}

bool Component::isLive() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name()) : std::string_view("Component");
}

RoutineId Component::startRoutine(Routine routine) {
    const bool live = object_ && object_->activeInHierarchy() && !destroyed_;
    SL_ASSERT(live, "Routine not started: '" + (object_ ? object_->path() : std::string("?")) +
                        "' is inactive");
    if (!live)
        return 0;
    return world().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (object_)
        world().scheduler().stop(id);
}

void Component::stopAllRoutines() {
    if (object_)
        world().scheduler().stopAll(*this);
}

}  // namespace sl
