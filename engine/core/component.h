// The base of every behaviour attached to an object. The world calls the
// virtual steps below; a component never calls them on itself.
//
// Lifecycle: created (once, the first time its object is active in the
// hierarchy) -> enabled/disabled (on every change of liveness: enabled and
// object active in the hierarchy) -> start (once, before its first per-frame
// step) -> steps -> destroyed (once, if it was created). Disabled always comes
// before destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace sl {

class Object;
class Transform;
class World;
class ComponentType;
class ComponentRegistry;
// Component headers declare `static void describe(TypeBuilder<T>&)` with these
// alone; the registry's header, with the JSON library, goes only to the
// sources that define it.
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;
class Collider;  // engine/physics
struct Contact;  // engine/physics

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    bool compareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this component; liveness callbacks run at once.
    void setEnabled(bool enabled);
    /// Enabled, not being destroyed, and its object active in the hierarchy.
    bool isLive() const;
    bool started() const { return started_; }

    /// The registered type, or null for types unknown to the registry.
    const ComponentType* type() const { return type_; }
    /// The registered type name, or "Component".
    std::string_view typeName() const;

    /// Starts a routine owned by this component; it runs at once up to its
    /// first wait. Refused (returns 0, logged) while the object is inactive.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Made on first request: most components are never referred to.
    LifeToken lifeToken() const {
        if (!life_)
            life_ = std::make_shared<bool>(true);
        return life_;
    }

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The three steps below are called on every live component each frame.
    // Their empty bodies here note that the type has nothing to do in that
    // step, and the world stops calling it there; an override must not call
    // them.
    virtual void onPhysicsStep() { idleSteps_ |= kIdlePhysicsStep; }
    virtual void onUpdate() { idleSteps_ |= kIdleUpdate; }
    virtual void onLateUpdate() { idleSteps_ |= kIdleLateUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    // Physics callbacks, delivered after the physics step (engine/physics).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onContactEnter(const Contact& /*contact*/) {}

private:
    friend class World;
    friend class Object;
    friend class ComponentType;
    friend class RoutineScheduler;

    static constexpr uint8_t kIdlePhysicsStep = 1;
    static constexpr uint8_t kIdleUpdate = 2;
    static constexpr uint8_t kIdleLateUpdate = 4;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    mutable LifeToken life_;
    bool enabled_ = true;
    bool created_ = false;
    bool liveNotified_ = false;
    bool started_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    uint8_t idleSteps_ = 0;   // kIdle* bits: steps this type leaves empty
    OwnedRoutines routines_;  // started by this component and not yet stopped
};

}  // namespace sl

// Object completes the template members above.
#include "engine/core/object.h"
