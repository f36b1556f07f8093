// The knock-back spinner with the real player, and the pet's trailing speed.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "game/player/follow_player.h"
#include "game/player/rotator_velocity.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// Builds a spinner or a pet by hand and checks how each acts on the one it meets or follows. The
// spinner tests walk a body into the bar: the player must lose his controls, be pushed and spun,
// and get them back after two seconds, while an enemy's contact must do nothing. The pet tests use
// the plain player fixture with a bare object as the target, wait until following is allowed, then
// read the speed frame by frame. Objects are put together detached and wired up before they join
// the world.
class SpinnerFixture : public PlayerFixture {
protected:
    /// A spinning bar standing across the player's way at z = 2.5.
    RotatorVelocity& spinner(Vec3 at) {
        auto o = world.createDetached("Spinner");
        o->transform().setPosition(at);
        // A kinematic body without gravity keeps the bar where it is placed: contacts cannot push
        // it away and it does not drop.
        auto& body = o->addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        auto& bar = o->addComponent<BoxCollider>();
        bar.size = {4, 1, 0.4f};
        // Raising the centre by half the height makes the bar span y = 0 to 1, standing on the
        // floor in the walker's way.
        bar.center = {0, 0.5f, 0};
        auto& sound = o->addComponent<AudioSource>();
        // With this off, a playing sound can be put down to a hit.
        sound.playOnAwake = false;
        sound.clip.asset = AudioClip::tone("hit", 300, 5, 8000);
        sound.clip.name = "hit";
        auto& r = o->addComponent<RotatorVelocity>();
        r.audio = &sound;
        // The pointer is empty after the move, but the component reference stays good because the
        // object itself lives on in the world.
        world.attachRoot(std::move(o));
        return r;
    }
};

TEST_F(SpinnerFixture, TheSpinnerTakesTheControlsForTwoSecondsAndGivesThemBackAtSpeedEight) {
    ground();
    makePlayer({0, 0, 0});
    RotatorVelocity& r = spinner({0, 0, 2.5f});
    frames(5);
    movement->playerSpeed = 3;  // a slow setting, which the knock-back resets
    stick->setHeld(0, 1);
    // The lambda walks until the spinner reports a catch, for at most 120 frames. The assertion
    // ends the test on a miss, since all that follows assumes a hit.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 120 && !r.caught(); ++i)
            frames(1);
        return r.caught() != nullptr;
    }()) << "the player never touched the spinner";
    EXPECT_FALSE(movement->enabled()) << "he cannot steer while held";
    EXPECT_TRUE(r.audio->isPlaying());

    const Vec3 hitAt = position();
    const float yawAt = player->transform().eulerAngles().y;
    gameSeconds(1);
    // Halfway through the hold the controls must still be gone, although the stick is being held.
    EXPECT_FALSE(movement->enabled());
    EXPECT_GT((position() - hitAt).length(), 5) << "pushed away";
    EXPECT_NEAR(position().y, 0, 0.1f) << "pressed onto the floor, not through it";
    EXPECT_GT(std::abs(player->transform().eulerAngles().y - yawAt), 1) << "spun";

    // Together with the second above this makes 2.05 s, just past the end of the hold.
    gameSeconds(1.05);
    EXPECT_TRUE(movement->enabled());
    EXPECT_FLOAT_EQ(movement->playerSpeed, 8);
    EXPECT_EQ(r.caught(), nullptr);
    EXPECT_FALSE(r.audio->isPlaying());
    const Vec3 freed = position();
    // The stick now points sideways, so the distance gained along x shows fresh steering and not
    // the old walk toward the bar.
    stick->setHeld(1, 0);
    frames(30);
    EXPECT_GT(position().x - freed.x, 2) << "he walks again";
}

TEST_F(SpinnerFixture, ContactsOfAnythingButThePlayerAreIgnored) {
    ground();
    RotatorVelocity& r = spinner({0, 0, 2.5f});
    auto o = world.createDetached("Ennemie");
    o->setTag("Ennemie");
    auto& capsule = o->addComponent<CharacterController>();
    capsule.center = {0, 1, 0};
    Object& walker = world.attachRoot(std::move(o));
    frames(3);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 make up to 6 units, enough to reach the bar at 2.5; the small
        // downward part keeps the walker on the floor.
        walker.getComponent<CharacterController>()->move({0, -0.1f, 0.1f});
        frames(1);
    }
    EXPECT_EQ(r.caught(), nullptr);
    EXPECT_FALSE(r.audio->isPlaying());
}

TEST_F(PlayerFixture, ThePetRunsFasterTheFartherItLags) {
    struct Case {
        float away;
        std::vector<float> speeds;  // over its first frames of following
    };
    // From rest the first frame gives 10.02 at 6 units and 5.02 at 4, while at 1 unit the speed
    // just grows by 0.02 a frame.
    for (const Case& c : {Case{6, {10.02f}}, Case{4, {5.02f}}, Case{1, {0.02f, 0.04f, 0.06f}}}) {
        auto target = world.createDetached("Player");
        Object& followed = world.attachRoot(std::move(target));
        auto o = world.createDetached("Pet");
        o->transform().setPosition({c.away, 0, 0});
        auto& animator = o->addComponent<Animator>();
        auto& pet = o->addComponent<FollowPlayer>();
        pet.target = &followed.transform();
        pet.anim = &animator;
        world.attachRoot(std::move(o));
        frames(1);
        // It waits a second before following; then its speed steps each frame.
        while (!pet.canFollow)
            frames(1);
        EXPECT_FLOAT_EQ(pet.speed, 0);
        for (float expected : c.speeds) {
            // Keep the lag as authored: the player walks away as fast as it comes.
            pet.transform().setPosition({c.away, 0, 0});
            frames(1);
            EXPECT_NEAR(pet.speed, expected, 1e-4f) << c.away << " away";
        }
        EXPECT_FALSE(animator.enabled()) << "its pose holds while it travels";
        // Both objects go before the next case, and the frame after lets the removal happen, so
        // one case's target and pet do not linger into the next.
        world.destroy(followed);
        world.destroy(pet.object());
        frames(1);
    }
}

TEST_F(PlayerFixture, ThePetStandsOnceWithinHalfAUnitOfItsSpot) {
    auto target = world.createDetached("Player");
    Object& followed = world.attachRoot(std::move(target));
    auto o = world.createDetached("Pet");
    // Exactly half a unit away, so the limit itself must count as arrived.
    o->transform().setPosition({0.5f, 0, 0});
    auto& animator = o->addComponent<Animator>();
    animator.setEnabled(false);
    auto& pet = o->addComponent<FollowPlayer>();
    pet.target = &followed.transform();
    pet.anim = &animator;
    // The pet starts as if travelling, with speed and a disabled animator, so standing still has
    // to undo both.
    pet.speed = 4;
    world.attachRoot(std::move(o));
    while (!pet.canFollow)
        frames(1);
    frames(1);
    EXPECT_FLOAT_EQ(pet.speed, 0);
    EXPECT_TRUE(animator.enabled());
    // It must not have crept closer despite its starting speed. The parentheses keep the macro
    // from splitting the braces at their commas.
    EXPECT_EQ(pet.transform().position(), (Vec3{0.5f, 0, 0}));
}

}  // namespace
}  // namespace sl::game::test
