// A small level for the level objects: the game set up as the program does
// over the shipped assets, and the shipped player, whom the level objects
// recognise by his tag and the registered names of his targeting and movement
// components. Frames are 1/60 s, stepped by hand.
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
#include "tests/game/support/game_fixture.h"

namespace sl::game::test {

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

/// The level objects with the game around them as the program sets it up;
/// the player is the shipped one, which the level objects recognise only by
/// the registered names of his components.
class ObjectsWorld : public GameFixture {
protected:
    ObjectsWorld() {
        owned = std::make_unique<World>(registry);
        world = owned.get();
        installGame(*world);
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

    /// The shipped player standing at `position` on a floor (made with him:
    /// he falls as the game's player does).
    Object& player(Vec3 position) {
        Object& floor = object("Floor", {position.x, -0.5f, position.z});
        floor.setStatic(true);
        floor.addComponent<BoxCollider>().size = {80, 1, 80};
        return spawn("templates/player.json", position);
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
