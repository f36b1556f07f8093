// Key cards and doors: the card-required message at a locked door, unlocking
// by a killed carrier, opening and closing around the player, and the sound.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/common/event_controller.h"
#include "game/level_objects/door_controller.h"
#include "game/level_objects/ennemie_card.h"
#include "tests/game/level_objects/objects_world.h"

namespace sl::game::test {
namespace {

// Drives real door controllers through a stepped world with the shipped player and reads back what
// they did. DoorFixture builds each door, a test moves the player or delivers a card, and frames
// run until the door's next periodic check. The outcome is read from the events, the marker, the
// animator flag and the collider that DoorRig gathers. Cards come either from a carrier switched
// off after gameStart or from raising hasACard directly. A listener has to join before the step
// whose raises it counts.
constexpr Vec3 kFar{0, 0, 12};
constexpr Vec3 kAtDoor{0, 0, 1.5f};
/// A check runs at once and then every 0.5 s; a frame of slack.
constexpr double kCheck = 0.5 + 1.5 / 60.0;

struct DoorRig {
    DoorController* door;
    Animator* anim;
    BoxCollider* solid;
    AudioSource* audio;
    Object* marker;  // the marker of the door's own colour

    // Reads the flag the controller sets, so it turns true when opening is ordered, not when the
    // animation ends.
    bool open() const { return anim->getBool("Isopen"); }
};

class DoorFixture : public ObjectsWorld {
protected:
    // Builds the door switched off and wakes it last, so the controller starts with its colour,
    // collider, sound and markers already in place. Without markers the returned marker is null
    // and must not be read.
    DoorRig door(CardType colour, Vec3 at, bool withMarkers = true) {
        Object& d = object("Door", at);
        d.setActive(false);
        auto& anim = d.addComponent<Animator>();
        anim.controller.asset = world->assets().get<AnimatorController>("door");
        anim.controller.name = "door";
        object("Panel", at + Vec3{0, 0.6f, 0}, &d);
        auto& solid = d.addComponent<BoxCollider>();
        solid.size = {1.6f, 1.2f, 0.2f};
        auto& dc = d.addComponent<DoorController>();
        dc.cardType = colour;
        // With a reach of 2, kAtDoor at 1.5 is inside and kFar at 12 is outside.
        dc.raduis = 2;
        dc.anim = &anim;
        dc.collider = &solid;
        dc.audio = &sound(d);
        Object* own = nullptr;
        if (withMarkers) {
            // All three colours get a marker, but only the one matching the door is handed back.
            for (CardType c : {CardType::red, CardType::blue, CardType::white}) {
                Object& m = object(std::string("Marker_") + std::string(enumName(c)), at, &d);
                m.setActive(false);
                dc.cards.push_back({c, &m});
                if (c == colour)
                    own = &m;
            }
        }
        d.setActive(true);
        return {&dc, &anim, &solid, dc.audio.get(), own};
    }

    // The carrier is live at once and stands about 11 units from the origin, well out of the way
    // of the doors.
    EnnemieCard& carrier(CardType colour) {
        Object& e = object("Carrier", {8, 0, 8});
        auto& card = e.addComponent<EnnemieCard>();
        card.cardtype = colour;
        return card;
    }
};

TEST_F(DoorFixture, ALockedDoorTellsOnceOnArrivalAndOnceOnLeaving) {
    Heard<EventController::CardRequired, bool> required(EventController::cardRequired);
    Object& p = player(kFar);
    DoorRig rig = door(CardType::blue, {});
    // 40 frames are about 0.67 s, so at least one repeated check has passed with nobody near.
    frames(40);
    EXPECT_EQ(required.count(), 0u);

    walkTo(p, kAtDoor);
    // The last check may have run just before the walk, so the wait covers a whole period.
    ASSERT_TRUE(until([&] { return required.count() > 0; }, kCheck));
    EXPECT_EQ(std::get<0>(required.calls[0]), true);
    EXPECT_TRUE(rig.marker->activeSelf());
    EXPECT_EQ(rig.door->IndexDoor, 1);

    gameSeconds(3);  // six more checks while he stays
    EXPECT_EQ(required.count(), 1u);
    EXPECT_FALSE(rig.open());
    EXPECT_TRUE(rig.solid->enabled());

    walkTo(p, kFar);
    ASSERT_TRUE(until([&] { return required.count() > 1; }, kCheck));
    EXPECT_EQ(std::get<0>(required.calls[1]), false);
    EXPECT_FALSE(rig.marker->activeSelf());
    gameSeconds(2);
    EXPECT_EQ(required.count(), 2u);
}

TEST_F(DoorFixture, AKilledCarrierUnlocksEveryDoorOfItsColourOnly) {
    // The player is 1.5 from both the red door at z 0 and the blue one at z 3, so distance cannot
    // explain the blue door staying shut. The second red door is about 20 away.
    Object& p = player(kAtDoor);
    DoorRig red = door(CardType::red, {});
    DoorRig farRed = door(CardType::red, {20, 0, 0});
    DoorRig blue = door(CardType::blue, {0, 0, 3});
    EnnemieCard& card = carrier(CardType::red);
    // Must come before the kill: a carrier switched off earlier grants nothing.
    EventController::gameStart.raise(true);
    gameSeconds(1);
    EXPECT_TRUE(red.marker->activeSelf());
    EXPECT_FALSE(red.open());

    Heard<EventController::HasACard, CardType> granted(EventController::hasACard);
    card.object().setActive(false);  // the kill switches the carrier off
    // No frame runs between the switch-off and these checks, so the grant and the unlocking happen
    // inside the call. Only the opening waits for the next check.
    ASSERT_EQ(granted.count(), 1u);
    EXPECT_EQ(std::get<0>(granted.calls[0]), CardType::red);
    EXPECT_TRUE(red.door->HasAcard);
    EXPECT_TRUE(farRed.door->HasAcard);
    EXPECT_FALSE(blue.door->HasAcard);
    EXPECT_FALSE(red.marker->activeSelf());

    ASSERT_TRUE(until([&] { return red.open(); }, kCheck));
    EXPECT_FALSE(red.solid->enabled());
    EXPECT_FALSE(farRed.open());  // unlocked, but nobody is near it
    EXPECT_TRUE(farRed.solid->enabled());
    EXPECT_FALSE(blue.open());
    (void)p;
}

TEST_F(DoorFixture, AnOpenDoorStaysOpenOverThePlayerAndSoundsOncePerOpening) {
    Object& p = player(kFar);
    DoorRig rig = door(CardType::white, {});
    PlayCounter plays(*rig.audio);
    EventController::hasACard.raise(CardType::white);

    // Samples after each frame, because PlayCounter notices a restart only by comparing
    // neighbouring samples. Returns true only if the collider was off after every frame.
    auto watch = [&](double s) {
        // The tiny margin stops rounding in the summed frame times from adding one more frame.
        const double end = world->time().time + s - 1e-9;
        bool alwaysOff = true;
        while (world->time().time < end) {
            frames(1);
            plays.sample();
            alwaysOff = alwaysOff && !rig.solid->enabled();
        }
        return alwaysOff;
    };

    // The card alone neither opens the door nor plays its sound; the player has to come near.
    watch(1);
    EXPECT_EQ(plays.plays, 0);
    EXPECT_TRUE(rig.solid->enabled());

    walkTo(p, {0, 0, 0.6f});  // in the doorway
    ASSERT_TRUE(until([&] { return rig.open(); }, kCheck));
    EXPECT_TRUE(watch(3)) << "the collider came back while he stood in the doorway";
    EXPECT_TRUE(rig.open());
    EXPECT_EQ(plays.plays, 1);

    walkTo(p, kFar);
    ASSERT_TRUE(until([&] { return !rig.open(); }, kCheck));
    EXPECT_TRUE(rig.solid->enabled());

    walkTo(p, kAtDoor);
    // The first tone lasts 30 s and may still be playing. The second opening counts because the
    // source's time drops below the last sampled one.
    ASSERT_TRUE(until([&] { return rig.open(); }, kCheck));
    watch(1);
    EXPECT_EQ(plays.plays, 2);
}

TEST_F(DoorFixture, ADoorWithoutAMarkerOfItsColourStillWorks) {
    Heard<EventController::CardRequired, bool> required(EventController::cardRequired);
    player(kAtDoor);
    DoorRig rig = door(CardType::red, {}, false);
    // Read straight after the door wakes: with no markers listed, no index is found.
    EXPECT_EQ(rig.door->cardIndex, -1);
    // Two frames are enough because the first check runs at once, long before the 0.5 s repeat.
    frames(2);
    EXPECT_EQ(required.count(), 1u);
    EventController::hasACard.raise(CardType::red);
    ASSERT_TRUE(until([&] { return rig.open(); }, kCheck));
}

TEST_F(DoorFixture, OnlyTheColliderOfThePlayerCounts) {
    Heard<EventController::CardRequired, bool> required(EventController::cardRequired);
    Object& other = object("Ennemie", kAtDoor);
    other.setTag("PLayer");  // a tag is not enough: the targeting component marks him
    // The capsule gives the door's check a collider to find, so the stranger is turned down for
    // what he lacks.
    other.addComponent<CharacterController>();
    door(CardType::red, {});
    gameSeconds(1.5);
    EXPECT_EQ(required.count(), 0u);
}

struct CarrierCase {
    CardType colour;
    const char* sprite;
};

TEST_F(DoorFixture, TheCarrierShowsItsColourAndGrantsOnlyAKillAfterTheStart) {
    for (const CarrierCase& c :
         {CarrierCase{CardType::red, "red"}, CarrierCase{CardType::blue, "blue"},
          CarrierCase{CardType::white, "white"}}) {
        Object& e = object("Carrier");
        e.setActive(false);
        Object& over = object("Picture", {}, &e);
        auto& picture = over.addComponent<Image>();
        auto& card = e.addComponent<EnnemieCard>();
        card.cardtype = c.colour;
        card.image = &picture;
        // Each carrier gets all three sprites, told apart by name only, so picking the wrong field
        // would show the wrong name.
        for (auto [field, name] :
             {std::pair{&card.RedSprite, "red"}, std::pair{&card.BlueSprite, "blue"},
              std::pair{&card.WhiteSprite, "white"}}) {
            field->asset = std::make_shared<Sprite>();
            field->name = name;
        }
        e.setActive(true);
        // Checked without a frame in between: the picture is chosen on waking.
        EXPECT_EQ(picture.sprite.name, c.sprite);
    }

    Heard<EventController::HasACard, CardType> granted(EventController::hasACard);
    EnnemieCard& early = carrier(CardType::blue);
    early.object().setActive(false);  // switched off before the game started
    EXPECT_EQ(granted.count(), 0u);

    EnnemieCard& removed = carrier(CardType::blue);
    EventController::gameStart.raise(true);
    // Destroying also takes the carrier out of the level, but must not pass for a kill. The extra
    // frame would catch a late grant.
    world->destroy(removed.object());  // taken away with its scene
    frames(1);
    EXPECT_EQ(granted.count(), 0u);
}

}  // namespace
}  // namespace sl::game::test
