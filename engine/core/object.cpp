// Objects: activity and the hierarchy's effect on it.
#include "engine/core/object.h"
#include "engine/core/assert.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

// Keeps an object's links, components and cached activity in step with the world. Changes are
// stored on the object first and only then reported to the world, so its calls see the new state.
// While the object is outside the running world, setActive and addChild stop at the stored state.
Object::Object(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Refs share this flag and read null from here on; it is unset if no token was requested.
    if (life_)
        *life_ = false;
}

void Object::setLayer(int layer) {
    const bool inRange = layer >= 0 && layer <= 31;
    SL_ASSERT(inRange, "Layer " + std::to_string(layer) + " out of range for '" + path() + "'");
    if (!inRange)
        return;
    layer_ = layer;
}

std::string Object::path() const {
    if (!parent_)
        return name_;
    return parent_->path() + "/" + name_;
}

bool Object::beingDestroyed() const {
    // A queued ancestor counts for its whole subtree without marking each descendant.
    for (const Object* p = this; p; p = p->parent_) {
        if (p->destroyQueued_)
            return true;
    }
    return false;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    if (!inWorld_)
        return;
    // Refreshes the whole subtree's flags before the world reads them; a root counts as having an
    // active parent.
    refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    world_.refreshSubtree(*this);
}

void Object::refreshHierarchy(bool parentActive) {
    activeInHierarchy_ = inWorld_ && activeSelf_ && parentActive;
    for (auto& child : children_)
        child->refreshHierarchy(activeInHierarchy_);
}

Object& Object::addChild(std::unique_ptr<Object> child) {
    Object& c = *child;
    c.parent_ = this;
    c.transform_.invalidateWorld();
    children_.push_back(std::move(child));
    if (inWorld_)
        world_.adopt(c, activeInHierarchy_);
    return c;
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // typeid on the reference yields the derived class, even through a base pointer.
    if (!c.type_)
        c.type_ = world_.registry().find(std::type_index(typeid(c)));
    components_.push_back(std::move(component));
    ++componentsVersion_;
    world_.onComponentAdded(c);
    return c;
}

}  // namespace sl
