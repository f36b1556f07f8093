// A small world for the player's tests: the engine and game set up as the
// program does, a floor, and a player built like the shipped template (root
// with the capsule controller, PlayerMovement and PlayerEvents; a model child
// with the player's state machine and CharacterAnimation) held by a joystick.
// Enemies are the shipped templates, loaded through the content loader, so
// that what touches them meets the collider the game ships (a trigger).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/assets/content_loader.h"
#include "engine/input/joystick.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine_setup.h"
#include "game/catalogue/skins.h"
#include "game/common/shared_flags.h"
#include "game/modules/game_modules.h"
#include "game/player/character_animation.h"
#include "game/player/player_events.h"
#include "game/player/player_movement.h"
#include "game/profile/singleton.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnnemieLayer = 9;
inline constexpr int kObstacleLayer = 10;
inline constexpr int kFloorLayer = 11;

class PlayerFixture : public GameFixture {
protected:
    PlayerFixture() { installGame(world); }

    PhysicsWorld& physics() { return PhysicsWorld::in(world); }

    Object& box(const std::string& name, Vec3 center, Vec3 size, int layer) {
        auto o = world.createDetached(name);
        o->setLayer(layer);
        o->setStatic(true);
        o->transform().setPosition(center);
        o->addComponent<BoxCollider>().size = size;
        return world.attachRoot(std::move(o));
    }
    /// A floor whose top is at y = 0.
    Object& ground() { return box("Floor", {0, -0.5f, 0}, {80, 1, 80}, kFloorLayer); }
    /// A wall on the obstacle layer between two points of the floor.
    Object& wall(Vec3 center, Vec3 size) { return box("Wall", center, size, kObstacleLayer); }

    /// A shipped enemy ("ennemie", "drone" or "ennemie_bonus") standing at
    /// `position`; it waits for the level's start, so it stands still.
    Object& enemy(const std::string& name, Vec3 position, const std::string& kind = "ennemie") {
        Object& o = spawn("templates/" + kind + ".json", position);
        o.setName(name);
        return o;
    }

    /// The player at `position`, facing +z, with the given auto-focus. The
    /// weapon kind is set first so that no default weapon is equipped unasked.
    void makePlayer(Vec3 position = {}, bool autoFocus = true) {
        auto stickObject = world.createDetached("Stick");
        stick = &stickObject->addComponent<Joystick>();
        world.attachRoot(std::move(stickObject));

        auto root = world.createDetached("Player");
        root->setTag("PLayer");
        root->setLayer(kPlayerLayer);
        root->transform().setPosition(position);
        controller = &root->addComponent<CharacterController>();
        // The skin keeps the capsule 0.08 off the floor: the feet rest at y = 0.
        controller->center = {0, 0.98f, 0};
        controller->radius = 0.35f;
        controller->height = 1.8f;
        movement = &root->addComponent<PlayerMovement>();
        events = &root->addComponent<PlayerEvents>();
        auto model = world.createDetached("Model");
        addRig(*model);
        animator = &model->addComponent<Animator>();
        animator->controller.name = "player";
        animator->controller.asset = world.assets().get<AnimatorController>("player");
        EXPECT_TRUE(animator->controller.asset);
        character = &model->addComponent<CharacterAnimation>();
        Object& modelRef = root->addChild(std::move(model));

        movement->playerEvents = events;
        movement->controller = controller;
        movement->anim = animator;
        movement->js = stick;
        movement->speedRotation = 1;
        events->anim = animator;
        events->playerMovement = movement;
        events->AutoFocuse = autoFocus;
        events->targetMask = layerBit(kEnnemieLayer);
        events->obstacleMask = layerBit(kObstacleLayer);
        character->playerEvents = events;
        character->playerMvt = movement;
        (void)modelRef;
        player = &world.attachRoot(std::move(root));
    }

    /// The bones the player's clips pose.
    void addRig(Object& model) {
        Object& rig = model.addChild(world.createDetached("Rig"));
        rig.addChild(world.createDetached("LegL"));
        rig.addChild(world.createDetached("LegR"));
        Object& body = rig.addChild(world.createDetached("Body"));
        for (const char* part : {"Head", "ArmL", "ArmR"})
            body.addChild(world.createDetached(part));
    }

    /// The profile with the shipped catalogue, started on the empty data folder.
    Singleton& profile() {
        auto o = world.createDetached("Profile");
        auto& p = o->addComponent<Singleton>();
        p.skins.name = std::string(kCatalogueAsset);
        p.skins.asset = world.assets().get<Skins>(kCatalogueAsset);
        world.attachRoot(std::move(o));
        return p;
    }
    Skin& catalogueEntry(std::string_view name) {
        for (Skin& s : Singleton::_instance->skins->allSkins) {
            if (s.name == name)
                return s;
        }
        ADD_FAILURE() << "no catalogue entry " << name;
        static Skin none;
        return none;
    }

    Vec3 position() const { return player->transform().position(); }
    Vec3 forward() const { return player->transform().forward(); }
    Transform* target() const { return events->target.get(); }

    World world{registry};

    Joystick* stick = nullptr;
    Object* player = nullptr;
    CharacterController* controller = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerEvents* events = nullptr;
    Animator* animator = nullptr;
    CharacterAnimation* character = nullptr;
};

}  // namespace sl::game::test
