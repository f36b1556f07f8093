// Lasers and spikes: who they kill, and when.
#include <gtest/gtest.h>

#include "game/common/event_controller.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "tests/game/level_objects/objects_world.h"

namespace sl::game::test {
namespace {

// Moves capsules in and out of a trigger box and counts the death events that the laser and the
// spikes raise. The laser reacts to an entry while armed, so arming over the player or staying
// inside adds nothing. The spikes react to presence, once for each physics step while armed.
// Frames must run after each move, because contacts are noticed by the physics step and not by the
// move itself.
constexpr Vec3 kOutside{0, 0, 6};
constexpr Vec3 kInside{0, 0, 0};

class HazardFixture : public ObjectsWorld {
protected:
    template <class H>
    H& hazard(const char* name) {
        Object& o = object(name);
        auto& trigger = o.addComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {3, 2, 1};
        // The box spans y from 0 to 2 and z from -0.5 to 0.5, so a capsule centred at height 1 is
        // inside at kInside and well clear at kOutside, z = 6.
        trigger.center = {0, 1, 0};
        return o.addComponent<H>();
    }
    /// An enemy's capsule: any tag but the player's.
    Object& bystander(const char* tag, Vec3 at) {
        Object& o = object(tag, at);
        o.setTag(tag);
        o.addComponent<CharacterController>().center = {0, 1, 0};
        return o;
    }
    // Spike deaths are compared with this count and not with frames, since a frame need not hold
    // exactly one physics step.
    int physicsSteps() const { return static_cast<int>(world->time().physicsStepCount); }
};

TEST_F(HazardFixture, ALaserKillsOnlyWhenThePlayerEntersItArmed) {
    Heard<EventController::DeathWithLaser> deaths(EventController::deathWithLaser);
    LaserController& laser = hazard<LaserController>("Laser");
    Object& p = player(kOutside);
    frames(3);

    walkTo(p, kInside);
    frames(10);
    EXPECT_EQ(deaths.count(), 0u) << "a disarmed beam never kills";

    laser.SetCanDie(true);
    frames(30);
    EXPECT_EQ(deaths.count(), 0u) << "arming over him does not kill until he enters again";

    // He must be seen outside for a few frames first; going out and back without a step between
    // would not register as a new entry.
    walkTo(p, kOutside);
    frames(3);
    walkTo(p, kInside);
    frames(3);
    EXPECT_EQ(deaths.count(), 1u);
    frames(30);
    EXPECT_EQ(deaths.count(), 1u) << "staying in the beam is not a new entry";
}

TEST_F(HazardFixture, SpikesKillEveryPhysicsStepWhileArmedAndHeStaysOnThem) {
    Heard<EventController::DeathWithSpike> deaths(EventController::deathWithSpike);
    SpikeController& spikes = hazard<SpikeController>("Spikes");
    Object& p = player(kInside);
    frames(10);
    EXPECT_EQ(deaths.count(), 0u) << "lowered spikes never kill";

    spikes.SetEnableCollider(true);
    const int before = physicsSteps();
    // Stops at the first frame in which a step has run, so the single death belongs to that step.
    ASSERT_TRUE(until([&] { return physicsSteps() > before; }, 0.1));
    EXPECT_EQ(deaths.count(), 1u) << "armed under him: killed in the next step";

    const int from = physicsSteps();
    const std::size_t already = deaths.count();
    frames(30);
    EXPECT_EQ(deaths.count() - already, static_cast<std::size_t>(physicsSteps() - from));

    spikes.SetEnableCollider(false);
    // Read with no frame after disarming, so any later rise would come from spikes that are
    // already lowered.
    const std::size_t atDisarm = deaths.count();
    frames(20);
    EXPECT_EQ(deaths.count(), atDisarm);
    (void)p;
}

TEST_F(HazardFixture, OtherCollidersPassThroughArmedHazards) {
    Heard<EventController::DeathWithLaser> lasers(EventController::deathWithLaser);
    Heard<EventController::DeathWithSpike> spikes(EventController::deathWithSpike);
    // Both hazards fill the same space and are armed before anyone arrives, so one walk tests the
    // laser's entry and the spikes' stay together.
    hazard<LaserController>("Laser").CanDie = true;
    hazard<SpikeController>("Spikes").EnableCollider = true;
    Object& enemy = bystander("Ennemie", kOutside);
    Object& coin = bystander("pickup", kOutside);
    frames(3);
    walkTo(enemy, kInside);
    walkTo(coin, kInside);
    frames(30);
    EXPECT_EQ(lasers.count(), 0u);
    EXPECT_EQ(spikes.count(), 0u);
}

}  // namespace
}  // namespace sl::game::test
