// A small level for the level objects: the engine's modules, the level
// objects' component types over the shipped assets, and a player stand-in: a
// capsule tagged "PLayer" carrying components registered under the names of
// the player's targeting and movement components, which is how the level
// objects recognise him. Frames are 1/60 s, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine_setup.h"
#include "game/level_objects/level_objects_registration.h"
#include "tests/game/support/game_fixture.h"

namespace sl::game::test {

/// Stands for the player's targeting component (doors look for it).
struct TargetingStandIn : Component {};
/// Stands for the player's movement component (pads ask whether it is on).
struct MovementStandIn : Component {};

/// Counts the raises of an event and keeps the last arguments.
template <class Event, class... Args>
class Heard {
public:
    explicit Heard(Event& event) : event_(event) { event_.join(*this, &Heard::hit); }
    ~Heard() { event_.leave(*this, &Heard::hit); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    void hit(Args... args) { calls.push_back(std::tuple<Args...>(args...)); }
    std::size_t count() const { return calls.size(); }
    std::vector<std::tuple<Args...>> calls;

private:
    Event& event_;
};

/// The level objects' types alone: the player is a stand-in registered under
/// his components' names, so these tests need none of the player's code.
class ObjectsWorld : public GameFixture {
protected:
    ObjectsWorld() : GameFixture(Components::engineOnly) {
        registerLevelObjectComponents(registry);
        registry.add<TargetingStandIn>("PlayerEvents");
        registry.add<MovementStandIn>("PlayerMovement");
        owned = std::make_unique<World>(registry);
        world = owned.get();
        installGame(*world, "", /*withGame=*/false);
    }

    Object& object(const std::string& name, Vec3 position = {}, Object* parent = nullptr) {
        Object* o = nullptr;
        if (parent)
            o = &parent->addChild(world->createDetached(name));
        else
            o = &world->createObject(name);
        o->transform().setPosition(position);
        return *o;
    }

    /// The player stand-in standing on the ground at `position`.
    Object& player(Vec3 position) {
        Object& p = object("Player", position);
        p.setTag("PLayer");
        auto& cc = p.addComponent<CharacterController>();
        cc.center = {0, 1, 0};
        p.addComponent<TargetingStandIn>();
        p.addComponent<MovementStandIn>();
        return p;
    }
    /// Teleports the player's capsule (as a scripted walk would end up).
    void walkTo(Object& p, Vec3 position) {
        p.transform().setPosition(position);
        PhysicsWorld::in(*world).syncTransforms();
    }

    /// A source playing a long tone, so each play() shows as a restart.
    AudioSource& sound(Object& o) {
        auto& source = o.addComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip.asset = AudioClip::tone("test_tone", 440, 30.0f, 8000);
        source.clip.name = "test_tone";
        return source;
    }

    std::unique_ptr<World> owned;
    World* world = nullptr;
};

/// Counts the plays of a source by watching it restart from frame to frame.
class PlayCounter {
public:
    explicit PlayCounter(const AudioSource& source) : source_(source) {}
    void sample() {
        const bool playing = source_.isPlaying();
        if (playing && (!wasPlaying_ || source_.time() < lastTime_))
            ++plays;
        wasPlaying_ = playing;
        lastTime_ = source_.time();
    }
    int plays = 0;

private:
    const AudioSource& source_;
    bool wasPlaying_ = false;
    double lastTime_ = 0;
};

}  // namespace sl::game::test
