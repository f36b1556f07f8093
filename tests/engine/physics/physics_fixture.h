// A world with physics for the physics tests: helpers that place boxes,
// controllers and bodies in a line each, and a component that records the
// physics callbacks it hears.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace sl::test {

/// Logs "Self.enter(Other)", "Self.stay(Other)", "Self.exit(Other)" and
/// "Self.contact(Other)" into a shared log.
class PhysicsRecorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Contact> contacts;

    void onTriggerEnter(Collider& other) override { add("enter", other); }
    void onTriggerStay(Collider& other) override { add("stay", other); }
    void onTriggerExit(Collider& other) override { add("exit", other); }
    void onContactEnter(const Contact& c) override {
        contacts.push_back(c);
        add("contact", *c.collider);
    }

private:
    void add(const char* what, Collider& other) {
        if (log)
            log->push_back(object().name() + "." + what + "(" + other.object().name() + ")");
    }
};

/// Runs a function in its per-frame step.
class FrameHook : public Component {
public:
    std::function<void()> each;

protected:
    void onUpdate() override {
        if (each)
            each();
    }
};

/// Holds the event log; a base listed before the world's, so the log outlives
/// the world (whose teardown may still deliver owed exits).
struct EventLog {
    std::vector<std::string> events;
};

class PhysicsFixture : protected EventLog, public WorldFixture {
protected:
    PhysicsWorld& physics() { return PhysicsWorld::in(world); }

    /// A box collider on a new object, set up before it goes live.
    Object& boxAt(const std::string& name, Vec3 position, Vec3 size, float yawDegrees = 0.0f,
                  int layer = 0, bool trigger = false) {
        auto o = world.createDetached(name);
        o->setLayer(layer);
        o->transform().setPosition(position);
        o->transform().setRotation(Quat::euler(0.0f, yawDegrees, 0.0f));
        auto& box = o->addComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return world.attachRoot(std::move(o));
    }

    /// A floor whose top is at y = 0.
    Object& floor(float halfSize = 50.0f) {
        return boxAt("Floor", {0, -0.5f, 0}, {2 * halfSize, 1, 2 * halfSize});
    }

    /// A controller whose capsule (radius 0.5, height 2) stands on `feet`.
    CharacterController& controllerAt(Vec3 feet, const std::string& name = "Player") {
        auto o = world.createDetached(name);
        o->transform().setPosition(feet);
        auto& cc = o->addComponent<CharacterController>();
        cc.center = {0, 1, 0};
        world.attachRoot(std::move(o));
        return cc;
    }

    /// Runs frames of `dt`; `each` runs in every frame's per-frame step.
    void run(int n, float dt, std::function<void()> each) {
        if (!driver_)
            driver_ = &world.createObject("Driver").addComponent<FrameHook>();
        driver_->each = std::move(each);
        for (int i = 0; i < n; ++i)
            world.advance(dt);
        driver_->each = nullptr;
    }

    PhysicsRecorder& recorder(Object& o) {
        auto& r = o.addComponent<PhysicsRecorder>();
        r.log = &events;
        return r;
    }

private:
    FrameHook* driver_ = nullptr;
};

}  // namespace sl::test
