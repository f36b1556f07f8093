// An object of a scene: a name, a tag, a layer, an activity switch, one
// transform, its components and its children. Objects are owned by the world
// (roots) or by their parent (children); game code holds Refs, not owners.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl {

class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);
    /// Static objects never move (used by navigation baking and mesh combining).
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, every parent active, and part of the running world (not a
    /// template or an object still being loaded).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object; callbacks of the affected components run at once.
    void setActive(bool active);
    /// True once destruction has been requested.
    bool destroyQueued() const { return destroyQueued_; }
    /// True while this object or a parent waits for its destruction (a scene
    /// unload, a removed carrier): until the end of the frame it is gone already.
    bool beingDestroyed() const;
    /// Part of the running world (false for templates and objects being loaded).
    bool inWorld() const { return inWorld_; }

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    /// Adopts a detached object (World::createDetached) as the last child. In
    /// the running world its lifecycle starts at once.
    Object& addChild(std::unique_ptr<Object> child);
    /// The path of names from the scene root, joined by '/'.
    std::string path() const;

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component of type T (created by default construction). Its
    /// created/enabled callbacks run at once when the object is active.
    template <class T>
    T& addComponent();
    /// Adds a component built elsewhere (e.g. by the registry).
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Made on first request (most objects are never referred to); false
    /// from the start once the object is torn down.
    LifeToken lifeToken() const {
        if (!life_)
            life_ = std::make_shared<bool>(!gone_);
        return life_;
    }

    /// Increases whenever a component is added to this object, marked
    /// destroyed or removed, so a component that caches a sibling it found can
    /// tell when to look again.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Transform;

    void refreshHierarchy(bool parentActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool static_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyQueued_ = false;
    bool keepOnLoad_ = false;
    bool gone_ = false;  // torn down, its memory not yet freed
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Next to the transform: code that reads the pose often checks it too.
    uint32_t componentsVersion_ = 0;
    Transform transform_;
    mutable LifeToken life_;
};

template <class T>
T& Object::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(addComponent(std::make_unique<T>()));
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_)
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (const auto& child : children_) {
        if (T* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && inWorld_)
        return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (const auto& child : children_) {
        for (T* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}

}  // namespace sl
