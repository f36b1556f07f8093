// Children built on demand.
#include "engine/core/deferred_children.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl {

void DeferredChildren::describe(TypeBuilder<DeferredChildren>& /*t*/) {}

bool DeferredChildren::build(std::string* error) {
    if (!part_)
        return true;
    std::vector<std::unique_ptr<Object>> children;
    std::string reason;
    if (!part_->build(object(), world().roots(), children, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // Built first, placed after: a fault leaves the object as it was, and the
    // part goes before the children's lifecycle can ask for it again.
    part_.reset();
    for (auto& child : children)
        object().addChild(std::move(child));
    return true;
}

bool DeferredChildren::buildIn(Object& o, std::string* error) {
    DeferredChildren* deferred = o.getComponent<DeferredChildren>();
    return !deferred || deferred->build(error);
}

}  // namespace sl
