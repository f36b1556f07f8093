// The shipped player content: every attack trigger plays a clip whose handler
// falls inside it, walking comes back at the end of every clip that stops it,
// and the template holds a model for every weapon of the catalogue and a
// projectile for every throw model.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/assets/content_loader.h"
#include "engine/assets/project.h"
#include "engine/physics/rigidbody.h"
#include "game/player/shoot_bale.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// Inspects the shipped player assets as data, without making a player or playing a clip. The first
// test follows each attack trigger through the animator controller's transitions to a state and
// reads the events in that state's clip. The second loads the player template and compares its
// weapon and projectile objects with the skin catalogue and with the names of the held models,
// since the game looks these objects up by name.
class PlayerContentTest : public PlayerFixture {};

// Returns the first event with that handler name, or null if the clip has none. The pointer refers
// into the clip's own list, so it is good only while the clip exists and its events stay
// unchanged.
const AnimationEvent* eventNamed(const AnimationClip& clip, std::string_view handler) {
    for (const AnimationEvent& e : clip.events) {
        if (e.handler == handler)
            return &e;
    }
    return nullptr;
}

TEST_F(PlayerContentTest, EveryAttackTriggerPlaysAClipThatCallsItsHandler) {
    struct Case {
        const char* trigger;
        const char* handler;
        // True for handlers that switch walking off, whose clip must therefore switch it on again.
        bool stopsWalking;
    };
    // Throws and shots leave walking alone; the melee kinds stop it.
    const Case cases[] = {{"attack", "Killevent", true},     {"attackknife", "KnifeKill", true},
                          {"attackdisc", "DiscKill", false}, {"attackButcher", "BucherShoot", true},
                          {"iron", "IronManshoot", false},   {"gogo", "GogoShoot", false}};
    auto controller = world.assets().get<AnimatorController>("player");
    ASSERT_TRUE(controller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        const int param = controller->findParameter(c.trigger);
        // A missing parameter gives a negative index, which no transition should be matched
        // against.
        ASSERT_GE(param, 0);
        const AnimState* attack = nullptr;
        // An attack must start both from standing and from walking. If one were missing, the
        // trigger would do nothing in that state.
        for (const char* from : {"Idle", "Walk"}) {
            bool found = false;
            for (const AnimTransition& t : controller->transitions) {
                // The trigger has to be the sole condition, otherwise the attack would also depend
                // on something else.
                if (t.from == controller->findState(from) && t.conditions.size() == 1 &&
                    t.conditions[0].param == param) {
                    // A later match replaces an earlier one, so when both are found the clip
                    // examined below is the one reached from Walk.
                    attack = &controller->states[static_cast<std::size_t>(t.to)];
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "from " << from;
        }
        ASSERT_TRUE(attack && attack->clip);
        const AnimationClip& clip = *attack->clip;
        const AnimationEvent* hit = eventNamed(clip, c.handler);
        ASSERT_NE(hit, nullptr);
        EXPECT_LT(hit->time, clip.length);
        const AnimationEvent* back = eventNamed(clip, "EnableMvt");
        if (c.stopsWalking) {
            ASSERT_NE(back, nullptr);
            // The hit switches walking off. Were EnableMvt to come first, nothing in the clip
            // would undo that and the player would stay frozen.
            EXPECT_GT(back->time, hit->time);
            EXPECT_LT(back->time, clip.length) << "fired before the clip hands over";
        }
    }
    const int walk = controller->findState("Walk");
    // The index is used on the state list next, so a negative one must stop the test.
    ASSERT_GE(walk, 0);
    EXPECT_NE(eventNamed(*controller->states[static_cast<std::size_t>(walk)].clip, "WalkSound"),
              nullptr);
}

TEST_F(PlayerContentTest, TheTemplateHoldsEveryWeaponAndAProjectileForEveryThrowModel) {
    std::string error;
    auto project = Project::load(assetsDir(), error);
    ASSERT_TRUE(project) << error;
    ContentLoader loader(*project);
    Object* player = loader.loadTemplate(world, "templates/player.json", error);
    ASSERT_NE(player, nullptr) << error;
    // The spelling, with its capital L, is compared exactly and must match the template.
    EXPECT_EQ(player->tag(), "PLayer");
    EXPECT_NE(player->getComponent<CharacterController>(), nullptr);
    EXPECT_NE(player->getComponent<PlayerMovement>(), nullptr);
    EXPECT_NE(player->getComponent<PlayerEvents>(), nullptr);
    Transform* model = player->transform().find("Model");
    ASSERT_NE(model, nullptr);
    const CharacterAnimation* character = model->object().getComponent<CharacterAnimation>();
    ASSERT_NE(character, nullptr);
    EXPECT_NE(model->object().getComponent<Animator>(), nullptr);

    Transform* weapons = model->find("Rig/Body/ArmR/Grip/Weopen");
    ASSERT_NE(weapons, nullptr);
    auto skins = world.assets().get<Skins>(kCatalogueAsset);
    for (const Skin& s : skins->allSkins) {
        if (s.type != SkinType::wap)
            continue;
        // The call to rfind at position 0 is a prefix test: Disc2 passes, while a name with Disc
        // further in does not.
        const bool thrown =
            s.name.rfind("Disc", 0) == 0 || s.name == "Spear" || s.name == "Shield_CaptainAmerica";
        // Thrown models hang under DiscObject instead and are checked further down.
        if (thrown)
            continue;
        Transform* w = weapons->find(s.name);
        ASSERT_NE(w, nullptr) << s.name;
        // Knife1 is the default weapon, so it alone is visible in the template; a second visible
        // model would show two weapons at once.
        EXPECT_EQ(w->object().activeSelf(), s.name == "Knife1") << s.name;
    }
    // These are required by name, whatever the catalogue says about them.
    for (const char* name : {"Knife2", "Knife3", "Knife4", "Butcher_knife2", "Hammer_Thor",
                             "IromMan_Weopen", "GogoWeopen"})
        EXPECT_NE(weapons->find(name), nullptr) << name;

    // Compares addresses: the field must point to the object inside this template, not merely to
    // one with the same name.
    ASSERT_EQ(character->DiscObject.get(), &model->find("Rig/Body/ArmR/Grip/DiscObject")->object());
    for (const auto& held : character->DiscObject->children()) {
        SCOPED_TRACE(held->name());
        // The lookup goes from the held model's name to its projectile, as a throw does.
        const Object* projectile = character->throwTemplate(held->name());
        ASSERT_NE(projectile, nullptr);
        EXPECT_EQ(projectile->name(), held->name());
        EXPECT_NE(projectile->getComponent<ShootBale>(), nullptr);
        EXPECT_NE(projectile->getComponent<Rigidbody>(), nullptr);
    }
    // Also guards the loop above, which would pass without checking anything if the hand were
    // empty.
    EXPECT_EQ(character->DiscObject->children().size(), 5u);
    // The list holds pointers to the two fields, so one loop checks both without copying the
    // references.
    for (const Ref<Object>* shot : {&character->IronmanBullet, &character->GogoBullet}) {
        ASSERT_TRUE(*shot);
        EXPECT_NE((*shot)->getComponent<ShootBale>(), nullptr);
    }
    EXPECT_TRUE(character->IronmanShootPos);
    EXPECT_TRUE(character->GogoShootPos);
}

}  // namespace
}  // namespace sl::game::test
