// Corpses from the pool, the hat and glasses they inherit, and the coins of
// bonus levels.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/enemies/create_money.h"
#include "game/enemies/dead_event.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/enemies/ennemie_skin_controller.h"
#include "game/enemies/money.h"
#include "game/level/level_manager.h"
#include "tests/game/enemies/enemy_world.h"

namespace sl::game::test {
namespace {

// Runs kills through a death controller and checks the corpses, worn items and coins that follow.
// Tests fill the controller's pool with inactive corpses, call ActivateEnnemie with a colour and
// the victim's transform, then step time. A corpse is shown at once, but takes its hat and glasses
// from the controller only in its start step a frame later, so the order of kills and frames
// matters. Coins depend on the level manager's current record and fly to the player if there is
// one.
class DeathTest : public EnemyWorld {
protected:
    DeathTest() {
        std::string error;
        coinTemplate = loader ? loader->loadTemplate(world, "templates/coin.json", error) : nullptr;
        // This check is an EXPECT because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_NE(coinTemplate, nullptr) << error;
        controller = &world.createObject("Deaths").addComponent<EnnemieDeathController>();
    }

    /// A pool record: an inactive copy of the shipped corpse, with its
    /// halves, heads and coins.
    DeadEvent& addCorpse() {
        Object& corpse = spawn("templates/ennemie_corpse.json");
        corpse.setName("Corpse" + std::to_string(controller->ennemyDeaths.size()));
        // The corpse is switched off before it joins the pool, so its start step waits until the
        // controller shows it. By then the victim's hat and glasses are there to be taken.
        corpse.setActive(false);
        auto& dead = *corpse.getComponent<DeadEvent>();
        controller->ennemyDeaths.push_back({&corpse, &dead, false});
        return dead;
    }

    /// A shipped enemy, wearing one of each set.
    EnnemieSkinController& dressedEnemy() {
        return *enemy({0, 0, 0}).root->getComponent<EnnemieSkinController>();
    }

    // Joins the names of the items switched on themselves, whatever their parents' state. Two
    // visible hats would read as "a,b" and fail against the single name the enemy reports, and no
    // visible hat gives an empty string.
    static std::string shown(const std::vector<Ref<Object>>& items) {
        std::string names;
        for (const Ref<Object>& o : items) {
            if (o->activeSelf())
                names += (names.empty() ? "" : ",") + o->name();
        }
        return names;
    }

    /// A level manager playing a record with the bonus flag given.
    void levelOfKind(bool bonus) {
        Object& o = world.createObject("LevelManager");
        auto& lm = o.addComponent<LevelManager>();
        sl::game::Level record;
        record.IsBonuceLevel = bonus;
        lm.Levels = {record};
        // The manager needs this frame to take its level from Levels before hasLevel is asked.
        frames(1);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(lm.hasLevel());
    }

    size_t coinCount() const { return world.findObjectsOfType<Money>().size(); }

    EnnemieDeathController* controller = nullptr;
    Object* coinTemplate = nullptr;
};

TEST_F(DeathTest, CorpsesComeFromThePoolInOrderAtTheVictimsPlaceAndGoAfterTwoSeconds) {
    DeadEvent& c0 = addCorpse();
    DeadEvent& c1 = addCorpse();
    Transform& victim = point({3, 0, 4});
    victim.setRotation(Quat::euler(0, 70, 0));
    const Color legs = c0.Down->sharedMaterial(0)->color();
    controller->ActivateEnnemie(Color(0.1f, 0.2f, 0.3f), &victim);
    EXPECT_TRUE(c0.object().activeSelf());
    EXPECT_FALSE(c1.object().activeSelf());
    EXPECT_EQ(c0.transform().position(), (Vec3{3, 0, 4}));
    EXPECT_NEAR(c0.transform().eulerAngles().y, 70.0f, 1e-3f);
    EXPECT_EQ(c0.UP->sharedMaterial(0)->color(), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(c0.Down->sharedMaterial(1)->color(), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(c0.Down->sharedMaterial(0)->color(), legs) << "only the second slot";
    gameSeconds(1.0);
    controller->ActivateEnnemie(Color::red(), &victim);
    EXPECT_TRUE(c1.object().activeSelf());
    // The first corpse is now 2.05 s old and gone. The second, shown a second later, is 1.05 s old
    // and still lies there.
    gameSeconds(1.05);
    EXPECT_FALSE(c0.object().activeSelf());
    EXPECT_TRUE(c1.object().activeSelf());
    gameSeconds(1.0);
    EXPECT_FALSE(c1.object().activeSelf());
    // The pool is spent: a third kill leaves no corpse, and records are never reused.
    controller->ActivateEnnemie(Color::red(), &victim);
    EXPECT_FALSE(c0.object().activeSelf());
    EXPECT_FALSE(c1.object().activeSelf());
    EXPECT_TRUE(controller->ennemyDeaths[0].statut);
    EXPECT_TRUE(controller->ennemyDeaths[1].statut);
}

TEST_F(DeathTest, CorpseLiesThenSinksThenFreezesAtTwoSeconds) {
    DeadEvent& c = addCorpse();
    controller->ActivateEnnemie(Color::red(), &point({0, 5, 0}));
    // Keep the corpse past its removal to see it freeze.
    controller->object().setActive(false);
    frames(1);
    // The speed is a whole number from 20 to 39, set by the time the first frame has run.
    EXPECT_GE(c.speed(), 20.0f);
    EXPECT_LT(c.speed(), 40.0f);
    EXPECT_EQ(c.speed(), std::floor(c.speed()));
    gameSeconds(c.lieSeconds - 0.1);
    EXPECT_EQ(c.transform().position().y, 5.0f) << "it lies where the victim fell";
    // This moment is 0.4 s past lieSeconds, enough at 20 units a second or more to sink well over
    // the one unit checked.
    gameSeconds(0.5);
    EXPECT_LT(c.transform().position().y, 4.0f) << "then sinks";
    EXPECT_FALSE(c.rb->isKinematic);
    // The waits add up to 0.4 s past kFreezeSeconds: lieSeconds - 0.1, then 0.5, then the
    // difference of the two, whatever lieSeconds is.
    gameSeconds(DeadEvent::kFreezeSeconds - c.lieSeconds);
    EXPECT_TRUE(c.rb->isKinematic);
    const float frozen = c.transform().position().y;
    gameSeconds(0.5);
    EXPECT_EQ(c.transform().position().y, frozen);
}

TEST_F(DeathTest, EnemyWearsOneOfEachSetAndItsCorpseTheSame) {
    DeadEvent& c = addCorpse();
    // Five enemies are dressed in turn, to try more than one choice of items. The first four are
    // only looked at and destroyed, and the last one is killed to hand its items on.
    for (int round = 0; round < 5; ++round) {
        EnnemieSkinController& skin = dressedEnemy();
        EXPECT_EQ(shown(skin.Hats), skin.h());
        EXPECT_EQ(shown(skin.Glasses), skin.g());
        ASSERT_FALSE(skin.h().empty());
        ASSERT_FALSE(skin.g().empty());
        if (round < 4) {
            world.destroy(skin.object());
            frames(1);
            continue;
        }
        controller->ActivateEnnemie(Color::red(), &skin.transform());
        skin.object().setActive(false);
        EXPECT_EQ(controller->hat, skin.h());
        EXPECT_EQ(controller->glasses, skin.g());
        frames(1);  // the corpse's start step
        EXPECT_EQ(shown(c.hats), skin.h());
        EXPECT_EQ(shown(c.glasses), skin.g());
        // The corpse empties both names once it has used them, so a corpse starting later cannot
        // wear the same items again.
        EXPECT_TRUE(controller->hat.empty());
        EXPECT_TRUE(controller->glasses.empty());
    }
}

// The controller has room for one hat and one pair of glasses. With no frame between the kills,
// the second enemy's names replace the first's. The first corpse to start then wears and clears
// them, and the second corpse finds nothing.
TEST_F(DeathTest, TwoEnemiesDownBeforeEitherCorpseStartsLeaveTheSecondsSkinToTheFirstCorpse) {
    DeadEvent& c0 = addCorpse();
    DeadEvent& c1 = addCorpse();
    EnnemieSkinController& first = dressedEnemy();
    EnnemieSkinController& second = dressedEnemy();
    controller->ActivateEnnemie(Color::red(), &first.transform());
    first.object().setActive(false);
    controller->ActivateEnnemie(Color::red(), &second.transform());
    second.object().setActive(false);
    frames(1);
    EXPECT_EQ(shown(c0.hats), second.h());
    EXPECT_EQ(shown(c0.glasses), second.g());
    EXPECT_EQ(shown(c1.hats), "");
    EXPECT_EQ(shown(c1.glasses), "");
}

TEST_F(DeathTest, FourCoinsAtTheirOffsetsOnlyInBonusLevels) {
    struct Case {
        bool bonus;
        size_t coins;
    };
    for (const Case k : {Case{false, 0}, Case{true, 4}}) {
        SCOPED_TRACE(k.bonus ? "bonus level" : "ordinary level");
        DeadEvent& c = addCorpse();
        levelOfKind(k.bonus);
        controller->ActivateEnnemie(Color::red(), &point({10, 0, 10}));
        frames(1);
        const auto coins = world.findObjectsOfType<Money>();
        ASSERT_EQ(coins.size(), k.coins);
        std::vector<Vec3> at;
        for (const Money* m : coins)
            at.push_back(m->transform().position());
        if (k.bonus) {
            // Around the victim at (10, 0, 10) the offsets are (4, 4), (0, 8), (-4, -4) and (0,
            // -8) in x and z. The vectors are compared in order, so the order in which the coins
            // are found counts too.
            const std::vector<Vec3> expected = {{14, 0, 14}, {10, 0, 18}, {6, 0, 6}, {10, 0, 2}};
            EXPECT_EQ(at, expected);
        }
        for (Money* m : coins)
            world.destroy(m->object());
        // Only the object goes. Its spent record stays in the pool, and the next round appends a
        // new one behind it for the controller to take.
        world.destroy(c.object());
        // The old manager must be gone before the next round adds its own, or two would stand in
        // the world with different bonus flags.
        world.destroy(LevelManager::_instance->object());
        frames(1);
    }
}

TEST_F(DeathTest, CoinWaitsASecondThenFliesToThePlayerEvenFromRest) {
    Object& p = player({0, 0, 6});
    Money& coin =
        *world.instantiate(*coinTemplate, Vec3{0, 0, 0}, Quat::identity()).getComponent<Money>();
    ASSERT_EQ(coin.target.get(), &p.transform());
    coin.speed = 0;  // from rest: the shipped coin starts at 2
    gameSeconds(0.95);
    EXPECT_EQ(coin.transform().position(), Vec3{});
    EXPECT_EQ(coin.speed, 0.0f) << "no speed gained while it waits";
    // The Ref turns false when the coin is destroyed, so it can be asked after the plain reference
    // is no longer valid.
    Ref<Money> alive = &coin;
    // 0.02 more each frame: 5.5 units take about 3 s at 60 frames a second.
    gameSeconds(2.5);
    // About 2.45 s of flight is 147 frames. The speed is then near 2.9 and the coin has covered
    // roughly 3.6 units, still short of the player at 6.
    EXPECT_TRUE(alive);
    EXPECT_GT(coin.transform().position().z, 0.5f);
    gameSeconds(1.0);
    EXPECT_FALSE(alive) << "the coin vanishes on reaching the player";
}

TEST_F(DeathTest, CoinWithoutAPlayerStaysWhereItFell) {
    Money& coin =
        *world.instantiate(*coinTemplate, Vec3{1, 0, 1}, Quat::identity()).getComponent<Money>();
    EXPECT_EQ(coin.target.get(), nullptr);
    gameSeconds(2.0);
    // The wait runs out with or without a target, so it is the missing player alone that holds the
    // coin in place.
    EXPECT_TRUE(coin.canFollow());
    EXPECT_EQ(coin.transform().position(), (Vec3{1, 0, 1}));
}

TEST_F(DeathTest, ControllerOfTheSceneIsTheInstanceUntilItGoes) {
    EXPECT_EQ(EnnemieDeathController::_instance.get(), controller);
    controller->ActivateEnnemie(Color::red(), nullptr);  // no victim: nothing
    world.destroy(controller->object());
    // The destroyed controller is looked for only after a frame, when its removal has been carried
    // out.
    frames(1);
    EXPECT_EQ(EnnemieDeathController::_instance.get(), nullptr);
}

}  // namespace
}  // namespace sl::game::test
