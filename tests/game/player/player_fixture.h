// A small world for the player's tests: the engine and game set up as the
// program does, a floor, and the shipped player template held by a joystick.
// Enemies are the shipped templates too, so that what touches them meets the
// collider the game ships (a trigger).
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

    /// The shipped player ("templates/player.json") at `position`, facing
    /// +z, with the given auto-focus, held by a joystick of his own.
    void makePlayer(Vec3 position = {}, bool autoFocus = true) {
        auto stickObject = world.createDetached("Stick");
        stick = &stickObject->addComponent<Joystick>();
        world.attachRoot(std::move(stickObject));

        player = &spawn("templates/player.json", position);
        controller = player->getComponent<CharacterController>();
        movement = player->getComponent<PlayerMovement>();
        events = player->getComponent<PlayerEvents>();
        ASSERT_TRUE(controller && movement && events);
        Transform* model = player->transform().find("Model");
        ASSERT_TRUE(model);
        animator = model->object().getComponent<Animator>();
        character = model->object().getComponent<CharacterAnimation>();
        movement->js = stick;
        // Turns at once, so that a test reads the heading one frame later.
        movement->speedRotation = 1;
        events->AutoFocuse = autoFocus;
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
