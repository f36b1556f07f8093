// The profile: its start sequence, save and load, duplicates and scene switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "game/automation/profile_report.h"
#include "game/common/event_controller.h"
#include "game/profile/save_load.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {
namespace {

/// Counts onchangeItems raises while it lives.
struct ItemsListener {
    int raised = 0;
    void onchange() { ++raised; }
    // The event is static and outlives the listener, so the destructor has to leave with the same
    // object and method. Otherwise a later raise would call into a destroyed object.
    ItemsListener() { EventController::onchangeItems.join(*this, &ItemsListener::onchange); }
    ~ItemsListener() { EventController::onchangeItems.leave(*this, &ItemsListener::onchange); }
};

// The profile's audio must be set, as it is dereferenced without a check.
AudioSource& audioOf(Singleton& p) {
    return *p.audio;
}

class SingletonTest : public ProfileFixture {};

TEST_F(SingletonTest, FirstStartWritesTheAuthoredValuesAndTheCatalogue) {
    // Joined before start() so that the save made during the start sequence is counted. Tests that
    // care only about later saves create the listener after start().
    ItemsListener items;
    Singleton& p = start();
    EXPECT_EQ(items.raised, 1);  // the first save
    EXPECT_EQ(p.state, GameState::none);
    EXPECT_EQ(platformOf(*world)->targetFrameRate, 60);
    EXPECT_EQ(platformOf(*world)->sleepTimeout, -1);

    const NrbfReadResult file = fileRecord();
    ASSERT_EQ(file.status, NrbfReadStatus::Ok) << file.error;
    EXPECT_EQ(file.record.level, 2);
    EXPECT_EQ(file.record.coins, 50);
    EXPECT_TRUE(file.record.sound);
    EXPECT_EQ(file.record.adsSpinVideo, 5);
    // The first save writes an empty string, not a null one: the optional has to hold a value.
    EXPECT_EQ(file.record.spinDate, std::optional<std::string>(""));
    EXPECT_EQ(file.record.adsSpinDate, (NrbfDateTime{0, NrbfDateTime::kUnspecified}));
    EXPECT_EQ(file.record.state, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(file.record.toWatch, (std::vector<bool>{true, true, true, true}));
    // The authored nbWatch of an entry is its index plus one. Later tests rely on this to tell
    // authored entries from loaded ones.
    EXPECT_EQ(file.record.nbWatch, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(audioOf(p).mute);
}

TEST_F(SingletonTest, SaveWritesReloadsRaisesAndMutes) {
    Singleton& p = start();
    ItemsListener items;
    p.coins = 1234;
    p.sound = false;
    p.spinDate = "01/05/2024 10:00:00";
    p.AdsspinDate = DateTime(2024, 5, 1, 10, 0, 0, DateTime::Kind::Local);
    // Goes into the file as the number 2, which is checked below. buyIt is stored as 1 and none as
    // 0.
    catalogue().allSkins[1].state = SkinState::useIt;
    p.save();
    EXPECT_EQ(items.raised, 1);
    // The mute flag follows the sound setting when the profile is saved; assigning the field alone
    // is not what this test relies on.
    EXPECT_TRUE(audioOf(p).mute);
    NrbfReadResult file = fileRecord();
    ASSERT_EQ(file.status, NrbfReadStatus::Ok);
    EXPECT_EQ(file.record.coins, 1234);
    EXPECT_FALSE(file.record.sound);
    EXPECT_EQ(file.record.spinDate, std::optional<std::string>("01/05/2024 10:00:00"));
    EXPECT_EQ(file.record.adsSpinDate, (NrbfDateTime{p.AdsspinDate.ticks(), NrbfDateTime::kLocal}));
    EXPECT_EQ(file.record.state[1], 2);

    // The record is built from the whole catalogue: a change that was never
    // saved on its own goes out with the next save of anything.
    catalogue().allSkins[3].nbWatch = 0;
    p.coins = 1;
    p.sound = true;
    p.save();
    // The earlier result is a copy of what the file held then, so it has to be read again after
    // the second save.
    file = fileRecord();
    EXPECT_EQ(file.record.nbWatch[3], 0);
    EXPECT_EQ(file.record.coins, 1);
    EXPECT_FALSE(audioOf(p).mute);
    EXPECT_EQ(items.raised, 2);
}

TEST_F(SingletonTest, AddingCoinsHoldsTheBalanceToThe32BitRangeAndSavesIt) {
    // Both limits are 64-bit so that the table can work with them: negating the lower limit would
    // overflow in 32 bits.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t coins;
        std::int64_t amount;
        std::int32_t after;
    };
    for (const Case c : {
             // The sum is formed in a wider type and then held to the limits. With 2147483627
             // coins, adding 50 gives 2147483677, which is cut to 2147483647. Where the true sum
             // fits, nothing is cut: the upper limit plus the lower one is -1.
             Case{50, 150, 200},
             Case{50, -50, 0},
             Case{static_cast<std::int32_t>(kMax - 20), 50, static_cast<std::int32_t>(kMax)},
             // A price taken off a balance saved at the lower limit.
             Case{static_cast<std::int32_t>(kMin), -3000, static_cast<std::int32_t>(kMin)},
             Case{static_cast<std::int32_t>(kMin), -kMin, 0},
             Case{static_cast<std::int32_t>(kMax), kMin, -1},
             Case{0, std::numeric_limits<std::int64_t>::max(), static_cast<std::int32_t>(kMax)},
             Case{0, std::numeric_limits<std::int64_t>::min(), static_cast<std::int32_t>(kMin)},
         }) {
        SCOPED_TRACE(testing::Message() << c.coins << " + " << c.amount);
        // A start loads whatever the case before it saved, so the balance is set and saved anew
        // before each addition.
        Singleton& p = start();
        p.coins = c.coins;
        p.save();
        // Created after the preparing save, so the count covers addCoins alone.
        ItemsListener items;
        p.addCoins(c.amount);
        EXPECT_EQ(p.coins, c.after);
        EXPECT_EQ(items.raised, 1) << "one save";
        const NrbfReadResult file = fileRecord();
        ASSERT_EQ(file.status, NrbfReadStatus::Ok) << file.error;
        EXPECT_EQ(file.record.coins, c.after);
    }
}

TEST_F(SingletonTest, ARestartRestoresSavedFieldsButNotInProgress) {
    Singleton& first = start();
    Skin& item = catalogue().allSkins[2];
    item.state = SkinState::buyIt;
    item.toWatch = false;
    item.nbWatch = 7;
    // The file has no field for this, so a restart must bring back the authored false. The game
    // state set below is not stored either and begins again at none.
    item.inProgress = true;
    first.coins = 300;
    first.level = 4;
    first.sound = false;
    first.state = GameState::win;
    first.save();

    Singleton& again = start();
    const Skin& restored = catalogue().allSkins[2];
    EXPECT_EQ(restored.state, SkinState::buyIt);
    EXPECT_FALSE(restored.toWatch);
    EXPECT_EQ(restored.nbWatch, 7);
    EXPECT_FALSE(restored.inProgress);
    EXPECT_EQ(again.coins, 300);
    EXPECT_EQ(again.level, 4);
    EXPECT_EQ(again.state, GameState::none);
    // Sound off: muted from the start and across scene changes.
    EXPECT_FALSE(again.sound);
    EXPECT_TRUE(audioOf(again).mute);
    // The new scene must not bring the sound back: the mute flag belongs to the profile, which
    // survives the switch.
    again.LoadScene(2);
    frames(3);
    ASSERT_EQ(world->activeScene(), 2);
    EXPECT_TRUE(audioOf(again).mute);
}

TEST_F(SingletonTest, ListLengthsAndTheCatalogueLengthBoundWhatIsApplied) {
    struct Case {
        const char* what;
        std::size_t states, toWatches, nbWatches;
        std::size_t applied;  // of the 4 catalogue entries
    };
    // Entries are applied up to the shortest of the three lists and the catalogue's own 4 entries.
    // Lengths 3, 2 and 4 therefore apply two entries, and the third state is ignored because it
    // has no toWatch partner.
    const Case cases[] = {
        {"lists longer than the catalogue", 6, 6, 6, 4},
        {"lists shorter than the catalogue", 2, 2, 2, 2},
        {"lists of different lengths", 3, 2, 4, 2},
        {"empty lists", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneralPlayerData data;
        data.level = 9;
        // All three values differ from the authored ones (none, true, index plus one), so each
        // entry shows whether the file reached it.
        data.state.assign(c.states, 1);
        data.toWatch.assign(c.toWatches, false);
        data.nbWatch.assign(c.nbWatches, 0);
        ASSERT_TRUE(SaveLoad::write(savePath(), data));
        // Must bring back the authored catalogue as well: the first case changes all 4 entries,
        // while the second expects the last two to be untouched.
        Singleton& p = start();
        // The single values are applied even when the lists are empty.
        EXPECT_EQ(p.level, 9);
        for (std::size_t i = 0; i < 4; ++i) {
            const Skin& s = catalogue().allSkins[i];
            const bool applied = i < c.applied;
            EXPECT_EQ(s.state, applied ? SkinState::buyIt : SkinState::none) << i;
            EXPECT_EQ(s.toWatch, !applied) << i;
            EXPECT_EQ(s.nbWatch, applied ? 0 : static_cast<int>(i) + 1) << i;
        }
    }
}

TEST_F(SingletonTest, ASecondProfileLoadsTheFileIntoItselfThenIsDestroyed) {
    Singleton& p = start();
    catalogue().allSkins[1].state = SkinState::buyIt;
    p.save();
    // Unsaved changes: the duplicate's load puts the saved catalogue fields back.
    catalogue().allSkins[1].state = SkinState::useIt;
    // The catalogue is shared by both profiles, so loading the duplicate overwrites changes that
    // the first profile has not saved: 40 goes back to the authored 3. Whoever returns to the
    // first scene must save such changes beforehand.
    catalogue().allSkins[2].nbWatch = 40;
    p.coins = 777;

    world->loadScene(0);  // the first scene again, with its own profile object
    frames(1);
    auto profiles = world->findObjectsOfType<Singleton>();
    // Destruction is only queued at this point, so the duplicate can still be found for one more
    // frame and its loaded values can be looked at.
    ASSERT_EQ(profiles.size(), 2u);
    // The order in which the search returns the two is not relied on.
    Singleton* duplicate = profiles[0] == &p ? profiles[1] : profiles[0];
    EXPECT_EQ(Singleton::_instance.get(), &p);
    EXPECT_TRUE(duplicate->object().destroyQueued());
    EXPECT_EQ(duplicate->coins, 50);  // loaded from the file into itself
    EXPECT_EQ(catalogue().allSkins[1].state, SkinState::buyIt);
    EXPECT_EQ(catalogue().allSkins[2].nbWatch, 3);
    EXPECT_EQ(p.coins, 777);  // the first profile's own values are its own

    // The queued destruction is carried out in this frame, and the instance still points to the
    // first profile.
    frames(1);
    EXPECT_EQ(world->findObjectsOfType<Singleton>(), std::vector<Singleton*>{&p});
    EXPECT_EQ(Singleton::_instance.get(), &p);
}

TEST_F(SingletonTest, ContentAuthorsTheProfileThroughTheRegistry) {
    newWorld();
    const ComponentType* type = registry.find("Singleton");
    ASSERT_NE(type, nullptr);
    struct Context final : ReadContext {
        // The JSON names no scene object, as audio is null, so no reference needs resolving here.
        Object* resolveObject(std::string_view) override { return nullptr; }
    } ctx;
    ctx.world = world.get();
    Object& o = world->createObject("Profile");
    // On an active object the start sequence could run before readFields has filled the fields,
    // and the first save would then hold default values.
    o.setActive(false);  // authored before it starts, as a loader does
    auto& p = o.addComponent<Singleton>();
    type->readFields(&p, Json::parse(R"({"level": 3, "coins": 10, "sound": false,
        "AdsSpinVideo": 4, "spinDate": "", "skins": "catalogue", "state": "none",
        "audio": null})"),
                     ctx);
    EXPECT_EQ(p.level, 3);
    EXPECT_FALSE(p.sound);
    EXPECT_EQ(p.skins.get(), &catalogue());
    // Activation runs the start sequence, whose first save puts the authored level into the file.
    o.setActive(true);
    EXPECT_EQ(fileRecord().record.level, 3);

    std::string error;
    ASSERT_NE(type->handler("LoadScene"), nullptr);
    // Handlers are looked up by name and take the object and a text argument, so the scene index
    // is passed as a string and converted by the handler.
    EXPECT_TRUE((*type->handler("LoadScene"))(p, "2", error)) << error;
    frames(2);
    EXPECT_EQ(world->activeScene(), 2);
    p.coins = 11;
    EXPECT_TRUE((*type->handler("save"))(p, "", error));
    EXPECT_EQ(fileRecord().record.coins, 11);
    // Only checks that the name is registered; the handler is not called.
    EXPECT_NE(type->handler("LoadPlayScene"), nullptr);
}

TEST_F(SingletonTest, TheStateReportShowsWhatTheFileHolds) {
    // Without a profile the report is a null value, so callers have to test for that before they
    // index it.
    EXPECT_TRUE(profileReport().is_null());  // before any profile
    Singleton& p = start();
    p.coins = 42;
    p.spinDate = "01/05/2024";
    p.AdsspinDate = DateTime(2024, 5, 1, 0, 0, 0, DateTime::Kind::Utc);
    catalogue().allSkins[2].state = SkinState::useIt;
    catalogue().allSkins[2].toWatch = false;
    // The report is compared with the file, so the changes above must be saved first or the two
    // would differ.
    p.save();
    const Json report = profileReport();
    const NrbfReadResult file = fileRecord();
    ASSERT_EQ(file.status, NrbfReadStatus::Ok);
    EXPECT_EQ(report["level"], file.record.level);
    EXPECT_EQ(report["coins"], file.record.coins);
    EXPECT_EQ(report["sound"], file.record.sound);
    EXPECT_EQ(report["AdsSpinVideo"], file.record.adsSpinVideo);
    EXPECT_EQ(report["spinDate"], *file.record.spinDate);
    EXPECT_EQ(report["AdsspinDate"]["ticks"], file.record.adsSpinDate.ticks);
    EXPECT_EQ(report["AdsspinDate"]["kind"], file.record.adsSpinDate.kind);
    EXPECT_EQ(report["lists"]["state"], Json(file.record.state));
    EXPECT_EQ(report["lists"]["toWatch"], Json(file.record.toWatch));
    EXPECT_EQ(report["lists"]["nbWatch"], Json(file.record.nbWatch));
    EXPECT_EQ(report["state"], "none");
}

TEST_F(SingletonTest, EnablingTheProfileRestoresTheTimeScale) {
    Singleton& p = start();
    world->setTimeScale(0);
    p.setEnabled(false);
    // Disabling leaves the scale as it is. Only enabling sets it to 1, so switching the profile on
    // also ends a pause made through the time scale.
    EXPECT_EQ(world->timeScale(), 0);
    p.setEnabled(true);
    EXPECT_EQ(world->timeScale(), 1);
}

TEST_F(SingletonTest, SceneSwitchesLoadInTheBackgroundAndTheProfileSurvives) {
    Singleton& p = start();
    LogCapture log;
    p.LoadScene(2);
    EXPECT_EQ(world->activeScene(), 0);  // in the background: not at once
    frames(2);
    EXPECT_EQ(world->activeScene(), 2);
    EXPECT_EQ(Singleton::_instance.get(), &p);

    // The first argument is remembered in currentsceneIndex and logged; the second is the scene to
    // load. The two must not be swapped: here 2 is kept and scene 1 opens.
    p.LoadSkinSelectedMenu(2, 1);
    EXPECT_EQ(Singleton::currentsceneIndex, 2);
    // Looks for a whole line equal to 2, since a search for part of a line would also match other
    // messages containing that digit.
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "2"), log.lines().end());
    frames(2);
    EXPECT_EQ(world->activeScene(), 1);
    EXPECT_NE(world->find("Skin scene"), nullptr);
    // The old scene's objects are gone after the switch, while the profile stays.
    EXPECT_EQ(world->find("Level"), nullptr);

    // Takes no index and ends in scene 2, the number that currentsceneIndex holds from the call
    // before.
    p.LoadPlayScene();
    frames(2);
    EXPECT_EQ(world->activeScene(), 2);
    EXPECT_NE(world->find("Level"), nullptr);
    EXPECT_EQ(Singleton::_instance.get(), &p);
}

TEST_F(SingletonTest, SceneSwitchToAMissingSceneEndsTheRoutine) {
    Singleton& p = start();
    LogCapture log;
    p.LoadScene(7);
    // More frames than a successful switch needs, so that scene 0 staying active is not merely a
    // switch still under way.
    frames(3);
    EXPECT_EQ(world->activeScene(), 0);
    EXPECT_TRUE(log.contains("No scene with build index 7"));
    // The routine ended with the failed load: a later switch works normally.
    p.LoadScene(2);
    frames(2);
    EXPECT_EQ(world->activeScene(), 2);
}

TEST_F(SingletonTest, WithoutADataFolderTheProfileStartsOnItsAuthoredValues) {
    // Built by hand instead of through start(), so that no data folder is set. The scene source
    // and the catalogue asset must both be in place before the scene loads, because the profile
    // starts during the load.
    world = std::make_unique<World>(registry);
    world->setSceneSource(&scenes);
    world->assets().add<Skins>(std::string(kCatalogueAsset), authoredCatalogue(2));
    LogCapture log;
    ItemsListener items;
    ASSERT_TRUE(world->loadSceneNow(0));
    Singleton* p = Singleton::_instance.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->coins, 50);
    // The event is raised although nothing could be written, so listeners still refresh.
    EXPECT_EQ(items.raised, 1);
    EXPECT_TRUE(log.contains("no data folder"));
}

}  // namespace
}  // namespace sl::game::test
