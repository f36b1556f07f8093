// Teleport pads: the button offer, the views while choosing, the way out, the
// arrival effect and the camera blends, with the real game controller moving
// the player.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/event_controller.h"
#include "game/level/game_control.h"
#include "game/level_objects/teleport_groupe.h"
#include "game/level_objects/teleport_system.h"
#include "game/player/player_movement.h"
#include "tests/game/level_objects/objects_world.h"

namespace sl::game::test {
namespace {

// Takes the player through whole teleports over linked pads. Stepping on a pad raises
// teleportCollision, the fixture remembers the pad it names, and a tap sends that pad back through
// enterTeleport. NextTeleport and BackTeleport then move the view along the links, and PlayerLeft
// ends the trip at the exit of the pad in view. The real GameControl hides and returns the player
// and joystick, while the camera brain tells which pad is shown. Pads must be linked before the
// player steps on one.
struct Pad {
    TeleportSystem* pad;
    Object* canvas;
    Object* next;
    Object* back;
    Object* open;
    Object* left;
    Object* camera;
    Object* pointer;
    Transform* exit;
};

class TeleportFixture : public ObjectsWorld {
protected:
    void SetUp() override {
        Object& main = object("Main Camera", {0, 10, -10});
        main.setTag("MainCamera");
        main.addComponent<sl::Camera>();
        brain = &main.addComponent<CameraBrain>();
        // Starts at z -20, clear of the pads the tests place.
        me = &player({0, 0, -20});
        movement = me->getComponent<PlayerMovement>();
        Object& level = object("GameControl");
        // Kept off until the player and joystick are assigned, so the controller wakes with both.
        level.setActive(false);
        auto& gc = level.addComponent<GameControl>();
        gc.Player = me;
        joystick = &object("Joystick");
        gc.JoysticsObject = joystick;
        level.setActive(true);
        EventController::teleportCollision.join(*this, &TeleportFixture::TeleportCollision);
    }
    // The event outlives the fixture, so staying joined would let a later raise call into a
    // destroyed object.
    void TearDown() override {
        EventController::teleportCollision.leave(*this, &TeleportFixture::TeleportCollision);
    }

    // Builds a pad switched off, wires its parts and wakes it last. Canvas, Open, Left and Camera
    // start inactive, so finding one active later is the pad's own doing.
    Pad pad(const std::string& name, Vec3 at) {
        Object& o = object(name, at);
        o.setActive(false);
        auto& trigger = o.addComponent<BoxCollider>();
        trigger.isTrigger = true;
        // The box reaches 1 unit to each side and the exit lies 2.5 along x, so a player let out
        // there is not standing on the pad again.
        trigger.size = {2, 0.4f, 2};
        auto& t = o.addComponent<TeleportSystem>();
        auto off = [&](const char* part) -> Object& {
            std::string label = name;  // appended: GCC 12 warns falsely on operator+
            label += '/';
            label += part;
            Object& c = object(label, at, &o);
            c.setActive(false);
            return c;
        };
        // The values follow the field order of Pad. The two buttons stay null here because their
        // parent, the canvas, has to exist first.
        Pad p{&t,
              &off("Canvas"),
              nullptr,
              nullptr,
              &off("Open"),
              &off("Left"),
              &off("Camera"),
              &object("Pointer", at, &o),
              &object("Exit", at + Vec3{2.5f, 0, 0}, &o).transform()};
        p.next = &object("Next", at, p.canvas);
        p.back = &object("Back", at, p.canvas);
        // A quarter turn makes the exit's heading differ from the pad's, so a test can tell that
        // the player took it over.
        p.exit->setLocalEulerAngles({0, 90, 0});
        auto& vcam = p.camera->addComponent<VirtualCamera>();
        // The same for all pads, so the priority cannot decide between them; which camera object
        // is active does.
        vcam.priority = 20;
        t.TeleportCanvas = p.canvas;
        t.NextButton = p.next;
        t.BackButton = p.back;
        t.Open = p.open;
        t.Left = p.left;
        t.Camera = p.camera;
        t.Fleshe = p.pointer;
        t.TeleportPos = p.exit;
        o.setActive(true);
        return p;
    }
    // Sets both directions at once: after link(a, b), next on a leads to b and back on b leads to
    // a.
    static void link(Pad& a, Pad& b) {
        a.pad->nextTeleport = b.pad;
        b.pad->backTeleport = a.pad;
    }
    VirtualCamera* shown() const { return brain->activeCamera(); }
    static VirtualCamera* cameraOf(const Pad& p) { return p.camera->getComponent<VirtualCamera>(); }

    /// Steps on the pad and taps the teleport button as the button controller
    /// does: with the pad it was told about.
    void stepOnAndTap(const Pad& p) {
        // Needs remembered to be null on entry, or the wait ends at once and the tap may send an
        // earlier pad. A failed wait leaves only this helper; the test itself goes on.
        walkTo(*me, p.pad->transform().position());
        ASSERT_TRUE(until([&] { return remembered != nullptr; }, 0.1));
        EventController::enterTeleport.raise(remembered);
        frames(1);
    }
    // Counts hides as well as offers, so stepping on and off again adds two.
    void TeleportCollision(bool b, Transform* t) {
        remembered = b ? t : nullptr;
        ++offers;
    }

    CameraBrain* brain = nullptr;
    Object* me = nullptr;
    Component* movement = nullptr;
    Object* joystick = nullptr;
    Transform* remembered = nullptr;
    int offers = 0;
};

using TeleportSequence = TeleportFixture;

TEST_F(TeleportSequence, ThePadOffersTheButtonOnlyWhileThePlayerCanWalk) {
    Pad a = pad("A", {});
    frames(2);
    // Switched off before the step, so the pad meets a player who is present but cannot walk.
    movement->setEnabled(false);
    walkTo(*me, {});
    frames(3);
    EXPECT_EQ(offers, 0) << "no button while his movement is off";
    walkTo(*me, {0, 0, -20});
    frames(3);
    EXPECT_EQ(offers, 1) << "stepping off always hides it";
    EXPECT_EQ(remembered, nullptr);

    movement->setEnabled(true);
    walkTo(*me, {});
    frames(3);
    // One hide from before plus this offer. The refused step added nothing.
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(remembered, &a.pad->transform());
}

TEST_F(TeleportSequence, BrowsingAndConfirmingPlaceThePlayerAtTheChosenPad) {
    Pad a = pad("A", {}), b = pad("B", {20, 0, 0}), c = pad("C", {0, 0, 20});
    link(a, b);
    link(b, c);
    // Closes the ring a, b, c, so each pad has both a next and a back.
    link(c, a);
    frames(2);

    stepOnAndTap(a);
    EXPECT_FALSE(me->activeSelf()) << "the game controller hides the player";
    EXPECT_FALSE(joystick->activeSelf());
    // A blend time of 0 makes the views cut from pad to pad instead of gliding.
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 0);
    EXPECT_TRUE(a.open->activeSelf());
    EXPECT_TRUE(a.canvas->activeSelf());
    // The pointer marks the pads that can be chosen, so the one in view hides its own.
    EXPECT_FALSE(a.pointer->activeSelf());
    EXPECT_TRUE(b.pointer->activeSelf());
    EXPECT_EQ(shown(), cameraOf(a));

    a.pad->NextTeleport();
    frames(1);
    EXPECT_EQ(shown(), cameraOf(b));
    EXPECT_TRUE(b.canvas->activeSelf());
    EXPECT_FALSE(a.canvas->activeSelf());
    EXPECT_FALSE(a.camera->activeSelf());
    // Goes from b to c and back with no frame between, so the brain sees only the end result: b in
    // view and c closed again.
    b.pad->NextTeleport();
    c.pad->BackTeleport();
    frames(1);
    EXPECT_EQ(shown(), cameraOf(b));
    EXPECT_FALSE(c.canvas->activeSelf());
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 0);

    Heard<EventController::LeftTeleport, Transform*, Transform*> out(EventController::leftTeleport);
    b.pad->PlayerLeft();
    // The event and the answer of the game controller both happen inside PlayerLeft, so the player
    // is already placed without a frame.
    ASSERT_EQ(out.count(), 1u);
    EXPECT_EQ(std::get<0>(out.calls[0]), &b.pad->transform());
    EXPECT_TRUE(me->activeSelf());
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_LT((me->transform().position() - b.exit->position()).length(), 1e-4f);
    EXPECT_NEAR(me->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(b.left->activeSelf());
    EXPECT_FALSE(a.left->activeSelf());
    EXPECT_FALSE(c.left->activeSelf());
    EXPECT_FALSE(b.canvas->activeSelf());
    EXPECT_FALSE(b.camera->activeSelf());
    EXPECT_TRUE(a.open->activeSelf()) << "the start pad left by browsing keeps its open look";

    // Brackets the delayed reset: at 0.18 s views still cut, and by 0.22 s the 2 s blend is back.
    gameSeconds(0.18);
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 0);
    gameSeconds(0.04);
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 2);

    // Out again from the same pad: only the new exit shows its effect.
    walkTo(*me, {0, 0, -20});
    // Lets the pads see the player gone, so the step onto b is a fresh arrival.
    frames(2);
    stepOnAndTap(b);
    // Entering the pad clears the effect left by the previous trip.
    EXPECT_FALSE(b.left->activeSelf());
    b.pad->PlayerLeft();
    EXPECT_LT((me->transform().position() - b.exit->position()).length(), 1e-4f);
    EXPECT_TRUE(b.left->activeSelf());
    // Here the start pad is also the exit, so its open look ends, unlike that of pad a above.
    EXPECT_FALSE(b.open->activeSelf());
}

TEST_F(TeleportSequence, APadOffersOnlyTheButtonsItHasLinksFor) {
    Pad a = pad("A", {}), b = pad("B", {20, 0, 0});
    link(a, b);  // a chain: a has no back, b no next
    frames(2);
    stepOnAndTap(a);
    EXPECT_TRUE(a.next->activeSelf());
    EXPECT_FALSE(a.back->activeSelf());

    a.pad->BackTeleport();  // nothing behind: the view stays
    frames(1);
    EXPECT_EQ(shown(), cameraOf(a));
    EXPECT_TRUE(a.canvas->activeSelf());

    a.pad->NextTeleport();
    frames(1);
    EXPECT_FALSE(b.next->activeSelf());
    EXPECT_TRUE(b.back->activeSelf());
    // The same at the other end of the chain: nothing lies ahead, so b keeps its view and canvas.
    b.pad->NextTeleport();
    frames(1);
    EXPECT_EQ(shown(), cameraOf(b));
    EXPECT_TRUE(b.canvas->activeSelf());

    b.pad->nextTeleport = b.pad;  // a pad linked to itself keeps its view too
    // A switch that turned the target on and then the current pad off would leave this pad dark,
    // as both are the same.
    b.pad->NextTeleport();
    EXPECT_TRUE(b.canvas->activeSelf());
    EXPECT_TRUE(b.camera->activeSelf());
}

TEST_F(TeleportSequence, APadWithoutAnExitLetsThePlayerOutOnItself) {
    Pad a = pad("A", {}), b = pad("B", {20, 0, 0});
    link(a, b);
    // Cleared after the pad woke, so the missing exit has to be noticed on leaving.
    b.pad->TeleportPos = nullptr;
    frames(2);
    stepOnAndTap(a);
    a.pad->NextTeleport();
    Heard<EventController::LeftTeleport, Transform*, Transform*> out(EventController::leftTeleport);
    b.pad->PlayerLeft();
    ASSERT_EQ(out.count(), 1u);
    // The second argument is the place to put the player; without an exit it is the pad's own
    // transform.
    EXPECT_EQ(std::get<1>(out.calls[0]), &b.pad->transform());
    EXPECT_TRUE(me->activeSelf());
    EXPECT_LT((me->transform().position() - b.pad->transform().position()).length(), 1e-4f);
}

TEST_F(TeleportFixture, AGroupTintsEachPadsRing) {
    Object& group = object("Group");
    group.setActive(false);
    auto& tint = group.addComponent<TeleportGroupe>();
    tint.color = {0.2f, 0.9f, 0.4f, 1};
    std::vector<MeshRenderer*> renderers;
    // One model with two material slots and one with a single slot: the tint is expected in slot 1
    // and slot 0, the last of each.
    for (int slots : {2, 1}) {
        Object& model = object("Model", {}, &group);
        auto& r = model.addComponent<MeshRenderer>();
        for (int i = 0; i < slots; ++i)
            r.setSharedMaterial(std::make_shared<Material>(std::to_string(i)), i);
        tint.meshRenderer.push_back(&r);
        renderers.push_back(&r);
    }
    // Woken only after the colour and both renderers are set, so the group has everything when it
    // starts.
    group.setActive(true);
    frames(1);
    EXPECT_EQ(renderers[0]->sharedMaterial(1)->color(), tint.color);
    // The other slot keeps the white of a new material, so the tint does not spread over the whole
    // model.
    EXPECT_EQ(renderers[0]->sharedMaterial(0)->color(), Color::white());
    EXPECT_EQ(renderers[1]->sharedMaterial(0)->color(), tint.color);
}

}  // namespace
}  // namespace sl::game::test
