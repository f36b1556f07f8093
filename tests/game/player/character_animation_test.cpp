// The player model's handlers: melee kills freezing walking until the clip
// gives it back, throws picking their projectile by the held model's name,
// shots, hands, footsteps and the model's alignment with the root.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/common/event_controller.h"
#include "game/player/shoot_bale.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// Runs the player model's animation handlers against a small built world and checks what they do
// to walking, projectiles, the hand, sounds and rotation. Each test calls start() first, which
// makes the player with the given weapon kind and hangs the held models and hands on it; the test
// then shows a held model or places an enemy. Some tests let the clip reach its handlers by
// passing game time, while others call a handler directly to leave timing out. The weapon kind is
// shared static state, so start() sets it anew for each test.
class CharacterAnimationTest : public PlayerFixture {
protected:
    void start(WeopenType kind) {
        ground();
        SharedFlags::weopenType = kind;
        makePlayer({}, true);
        Object& model = character->object();
        // The held disc with its five models, and one template for two of them.
        Object& hand = model.addChild(world.createDetached("DiscObject"));
        hand.transform().setLocalPosition({0, 1, 0.6f});
        for (const char* name : {"Disc1", "Disc2", "Disc3", "Spear", "Shield_CaptainAmerica"}) {
            // The held models begin switched off, and a test turns on the ones it wants the throw
            // to see.
            Object& held = hand.addChild(world.createDetached(name));
            held.setActive(false);
        }
        character->DiscObject = &hand;
        // Only these two have templates here, and no shot has one yet.
        character->Disc1 = character->Disc3 = character->Shield_CaptainAmerica = nullptr;
        character->IronmanBullet = character->GogoBullet = nullptr;
        // Disc2 and Spear can be thrown, while the other three names lead to a null template. The
        // test with nothing to throw relies on Disc1 being one of those.
        character->Disc2 = &projectileTemplate("Disc2");
        character->Spear = &projectileTemplate("Spear");
        Object& hands = model.addChild(world.createDetached("Hands"));
        hands.setActive(false);
        character->Hands = &hands;
        frames(2);
    }
    Object& projectileTemplate(const std::string& name) {
        auto o = world.createDetached(name);
        o->addComponent<SphereCollider>().radius = 0.3f;
        o->addComponent<Rigidbody>().isKinematic = true;
        o->addComponent<ShootBale>().speed = 10;
        // The world takes ownership, and the reference stays usable because the world keeps the
        // object. A kept template is not among the world's roots.
        return world.keepTemplate(std::move(o));
    }
    Object& heldModel(const char* name) {
        // The name must be one of the five made in start(), as the result of find is used without
        // a check.
        return character->DiscObject->transform().find(name)->object();
    }
    std::vector<Object*> projectiles(const std::string& name) {
        std::vector<Object*> out;
        for (const auto& root : world.roots()) {
            // Held models share these names, but they hang under the hand and have no ShootBale,
            // so they are not mistaken for thrown copies.
            if (root->name() == name && root->getComponent<ShootBale>())
                out.push_back(root.get());
        }
        return out;
    }
};

TEST_F(CharacterAnimationTest, AKnifeKillFreezesWalkingUntilTheClipsEnd) {
    start(WeopenType::Knife);
    Object& foe = enemy("Foe", {0, 0, 2});
    // The stick stays held sideways for the whole test, so standing still can come from nothing
    // but the freeze, and walking resumes without new input.
    stick->setHeld(1, 0);
    frames(3);  // found, locked, the clip starts
    ASSERT_EQ(animator->currentState(), "Knife");
    gameSeconds(0.3);
    EXPECT_FALSE(movement->enabled()) << "the hit stops walking";
    const Vec3 at = position();
    // The victim goes 0.1 s after the hit, while the clip still holds walking off, so both are
    // checked at about 0.4 s into the clip.
    gameSeconds(0.1);
    EXPECT_FALSE(foe.activeSelf());
    EXPECT_EQ(position(), at) << "no walking while the clip holds it off";
    gameSeconds(0.2);
    EXPECT_TRUE(movement->enabled()) << "EnableMvt at the clip's end";
    frames(2);
    EXPECT_GT(position().x, at.x);
}

TEST_F(CharacterAnimationTest, AThrowKeepsWalkingAndPicksTheProjectileByTheHeldModelsName) {
    start(WeopenType::Disc);
    heldModel("Spear").setActive(true);
    Object& foe = enemy("Foe", {0, 0, 5});
    frames(3);
    ASSERT_EQ(animator->currentState(), "Disc");
    gameSeconds(0.3);  // the release frame
    EXPECT_TRUE(movement->enabled()) << "throws do not stop walking";
    ASSERT_EQ(projectiles("Spear").size(), 1u);
    EXPECT_TRUE(projectiles("Disc2").empty());
    ShootBale& spear = *projectiles("Spear")[0]->getComponent<ShootBale>();
    // The projectile follows the enemy's own transform, not a point copied at the release.
    EXPECT_EQ(spear.homingTarget(), &foe.transform());
    EXPECT_FALSE(character->DiscObject->activeSelf()) << "the weapon left the hand";
    // The hand was emptied at the release, a little before this wait, so 0.35 s is enough for the
    // 0.3 s return.
    gameSeconds(0.35);
    EXPECT_TRUE(character->DiscObject->activeSelf()) << "back 0.3 s later";
    gameSeconds(0.4);
    EXPECT_FALSE(foe.activeSelf()) << "struck in flight";
}

TEST_F(CharacterAnimationTest, TheLastActiveHeldModelNamesTheThrow) {
    start(WeopenType::Disc);
    heldModel("Disc2").setActive(true);
    heldModel("Spear").setActive(true);
    // Both shown models have templates, so a missing one cannot explain the choice: Spear comes
    // after Disc2 among the hand's children and wins.
    character->DiscKill();
    EXPECT_EQ(projectiles("Spear").size(), 1u);
    EXPECT_TRUE(projectiles("Disc2").empty());
}

TEST_F(CharacterAnimationTest, AThrowWithNothingToThrowEndsTheAttackAndKeepsTheHand) {
    struct Case {
        const char* active;  // held model shown, or none
    };
    for (const Case c : {Case{nullptr}, Case{"Disc1"}}) {  // Disc1 has no template here
        SCOPED_TRACE(c.active ? c.active : "none");
        // The player is made on the first pass and reused on the second, so the second case also
        // shows that a new attack can start after the first ended empty.
        if (!player)
            start(WeopenType::Disc);
        for (const char* name : {"Disc1", "Disc2", "Disc3", "Spear", "Shield_CaptainAmerica"})
            heldModel(name).setActive(c.active && std::string_view(name) == c.active);
        // An attack has to be running first, or finding none afterwards would prove nothing.
        events->Kill();
        ASSERT_TRUE(events->attacking());
        const std::size_t roots = world.roots().size();
        character->DiscKill();
        EXPECT_EQ(world.roots().size(), roots) << "nothing thrown";
        EXPECT_TRUE(character->DiscObject->activeSelf());
        EXPECT_FALSE(events->attacking());
    }
}

TEST_F(CharacterAnimationTest, AThrowCutShortBySwitchingThePlayerOffStillRearms) {
    start(WeopenType::Disc);
    heldModel("Disc2").setActive(true);
    character->DiscKill();
    ASSERT_FALSE(character->DiscObject->activeSelf());
    player->setActive(false);
    frames(30);
    player->setActive(true);
    // No frame runs after the player is switched back on, so the weapon must already be in the
    // hand by then and not wait for a later update.
    EXPECT_TRUE(character->DiscObject->activeSelf());
}

TEST_F(CharacterAnimationTest, ShotsLeaveFromTheirMuzzles) {
    start(WeopenType::ironman);
    Object& muzzle = character->object().addChild(world.createDetached("Muzzle"));
    muzzle.transform().setLocalPosition({0.3f, 1.2f, 0.5f});
    character->IronmanShootPos = &muzzle.transform();
    character->IronmanBullet = &projectileTemplate("IronShot");
    character->IronManshoot();
    ASSERT_EQ(projectiles("IronShot").size(), 1u);
    // Compared before any frame has run, so the shot has not moved from its starting point.
    EXPECT_EQ(projectiles("IronShot")[0]->transform().position(), muzzle.transform().position());
    EXPECT_TRUE(movement->enabled());
    // The gogo weapon has no template here: nothing is shot and the attack ends.
    events->Kill();
    character->GogoShoot();
    EXPECT_FALSE(events->attacking());
}

TEST_F(CharacterAnimationTest, HandsShowWhenAWeaponComesIntoUse) {
    start(WeopenType::none);
    // No profile: the default weapon rule sets the kind by itself.
    Object& hands = *character->Hands;
    EXPECT_FALSE(hands.activeSelf());
    // Nothing in the test sets the kind; the wait lets the default rule do it, and one more frame
    // lets the hands follow the change.
    gameSeconds(0.35);
    ASSERT_EQ(SharedFlags::weopenType, WeopenType::Knife);
    frames(1);
    EXPECT_TRUE(hands.activeSelf());
}

TEST_F(CharacterAnimationTest, AfterTheWinFootstepsAreSilent) {
    start(WeopenType::Knife);
    auto& steps = character->object().addComponent<AudioSource>();
    steps.clip = {AudioClip::tone("tone", 440, 0.2f), "tone"};
    character->audio = &steps;
    character->WalkSound();
    EXPECT_TRUE(steps.isPlaying());
    // No game time passes between these calls, so the silence comes from the win and not from the
    // 0.2 s tone running out.
    EventController::gameWin.raise();
    EXPECT_FALSE(steps.isPlaying());
    character->WalkSound();
    EXPECT_FALSE(steps.isPlaying());
}

TEST_F(CharacterAnimationTest, TheModelFacesWhereTheRootFaces) {
    start(WeopenType::Knife);
    // The model and the root are turned by different angles, so they disagree until a frame runs.
    // After it the model's own 70 degrees must be gone, leaving the root's 30.
    character->transform().setLocalRotation(Quat::euler(0, 70, 0));
    player->transform().setRotation(Quat::euler(0, 30, 0));
    frames(1);
    EXPECT_EQ(character->transform().rotation(), player->transform().rotation());
}

}  // namespace
}  // namespace sl::game::test
