// The built-in player on the shipped game: from a fresh profile it presses
// through the screens and wins the first level, and the same seed on the
// same level gives the same presses frame for frame; it reads a level the
// same whenever it takes over, and takes a weapon lying on its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "game/automation/automation_report.h"
#include "game/bot/bot_inputs.h"
#include "game/bot/built_in_player.h"
#include "game/common/shared_flags.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level/level_manager.h"
#include "game/player/loss_reveal.h"
#include "game/player/rotator_velocity.h"
#include "game/player/shoot_bale.h"
#include "game/skins/pickup.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

/// Routes the player's inputs to the game as the program does (the stick,
/// a tap on an object path or on a bound button) and writes each one down
/// with its frame.
class RecordedInputs : public BotInputs {
public:
    explicit RecordedInputs(World& world) : world_(world) {}

    void stick(Vec2 axes) override {
        std::ostringstream line;
        line << frame << " stick " << axes.x << " " << axes.y;
        lines.push_back(line.str());
        world_.system<InputSystem>()->holdStick(axes);
    }
    bool tap(std::string_view target, std::optional<std::string> arg) override {
        lines.push_back(std::to_string(frame) + " tap " + std::string(target) + " " +
                        arg.value_or(""));
        UiSystem& ui = *world_.system<UiSystem>();
        if (Object* o = world_.find(target, true))
            return ui.tapObject(*o).ok;
        const size_t dot = target.find('.');
        if (dot == std::string_view::npos)
            return false;
        std::optional<std::string_view> a;
        if (arg)
            a = *arg;
        return ui.tapBound(target.substr(0, dot), target.substr(dot + 1), a).ok;
    }

    long frame = 0;
    std::vector<std::string> lines;

private:
    World& world_;
};

class BuiltInPlayerRun : public FlowWorld {
protected:
    struct Run {
        std::vector<std::string> inputs;
        bool won = false;
        int kills = 0;
    };
    /// From a fresh start moved to `level`, the built-in player (seeded
    /// `seed`) plays until the level is won or `seconds` of game time have
    /// gone; `watch`, if given, looks at the world after every frame.
    Run play(std::uint32_t seed, int level, double seconds = 40,
             const std::function<void(const BuiltInPlayer&)>& watch = {}) {
        LogCapture quiet;  // the game's debug log
        start();
        frames(1);
        if (Singleton* profile = Singleton::_instance.get()) {
            profile->level = level;
            profile->save();
        }
        Run run;
        BuiltInPlayer bot(*world, seed);
        RecordedInputs inputs(*world);
        const long frames = static_cast<long>(seconds / kDt);
        for (; inputs.frame < frames; ++inputs.frame) {
            bot.act(inputs);
            world->advance(kDt);
            if (watch)
                watch(bot);
            const Singleton* profile = Singleton::_instance.get();
            if (profile && profile->state == GameState::win && control()) {
                run.won = true;
                run.kills = control()->NBkill;
                break;
            }
        }
        run.inputs = inputs.lines;
        return run;
    }
};

TEST_F(BuiltInPlayerRun, AtLevelZeroItTakesTheItemOffersWayOnAndWins) {
    // The offer waits for a video the player need not watch.
    const Run run = play(7, 0, 60);
    EXPECT_TRUE(std::any_of(run.inputs.begin(), run.inputs.end(), [](const std::string& l) {
        return l.find("tap GameControl/Canvas/ItemTry/Skip") != std::string::npos;
    }));
    ASSERT_TRUE(run.won) << "not won; last inputs: "
                         << (run.inputs.empty() ? "none" : run.inputs.back());
}

TEST_F(BuiltInPlayerRun, WinsTheFirstLevelAndPlaysTheSameForTheSameSeed) {
    const Run first = play(7, 2);
    ASSERT_TRUE(first.won) << "not won; last inputs: "
                           << (first.inputs.empty() ? "none" : first.inputs.back());
    EXPECT_GE(first.kills, 1);
    // It walked and pressed through the screens, not only stood there.
    int sticks = 0, taps = 0;
    for (const std::string& line : first.inputs) {
        sticks += line.find(" stick ") != std::string::npos;
        taps += line.find(" tap ") != std::string::npos;
    }
    EXPECT_GT(sticks, 3);
    EXPECT_GE(taps, 2);

    const Run again = play(7, 2);
    EXPECT_TRUE(again.won);
    EXPECT_EQ(again.inputs, first.inputs);
}

// On the level of drones alone the built-in player marks the disc each drone's
// scan sees on the floor (not only the point under it), still finds a cell to
// strike from behind the drone within reach, never lets a drone's scan find
// him, and wins.
TEST_F(BuiltInPlayerRun, MarksWhatTheDronesSeeOnTheFloorAndStrikesFromBehind) {
    constexpr float kStrike = 3.0f - 0.8f;  // the bare hands' reach less the player's margin
    int drones = 0, sideChecks = 0, sideMissed = 0, scanSaw = 0;
    std::map<const FieldOfView*, bool> struckFromBehind;
    const Run run = play(1, 20, 40, [&](const BuiltInPlayer& bot) {
        LevelManager* manager = LevelManager::_instance.get();
        Object* level = manager ? manager->Level.get() : nullptr;
        if (!level)
            return;
        int here = 0;
        for (FieldOfView* v : level->getComponentsInChildren<FieldOfView>()) {
            if (!v->isDrone)
                continue;
            ++here;
            scanSaw += !v->visibleTargets.empty();
            if (!v->enabled() || bot.activity() != "stalking")
                continue;
            struckFromBehind.emplace(v, false);
            const Vec3 eye = v->transform().position();
            const Vec3 under{eye.x, 0, eye.z};
            Vec3 ahead = v->transform().forward();
            ahead = Vec3{ahead.x, 0, ahead.z}.normalized();
            const Vec3 side{-ahead.z, 0, ahead.x};
            // Feet 1.3 out to either side are inside the 1.5 the scan finds
            // from 2.6 up: seen now, wherever the cell is open.
            for (Vec3 p : {under + side * 1.3f, under - side * 1.3f}) {
                const auto cell = bot.cellAt(p);
                if (!cell || !cell->open)
                    continue;
                ++sideChecks;
                sideMissed += cell->seen != 2;
            }
            // Behind it, the drone gone past: an open cell neither seen nor
            // swept whose centre is within striking distance.
            for (float d = 1.8f; d <= kStrike + 1e-3f; d += 0.1f) {
                const auto cell = bot.cellAt(under - ahead * d);
                if (cell && cell->open && !cell->seen && !cell->swept &&
                    distance(cell->centre, under) <= kStrike)
                    struckFromBehind[v] = true;
            }
        }
        drones = std::max(drones, here);
    });
    ASSERT_TRUE(run.won) << "not won; last inputs: "
                         << (run.inputs.empty() ? "none" : run.inputs.back());
    EXPECT_EQ(drones, 2) << "the level's drones";
    EXPECT_GT(sideChecks, 20) << "open cells checked in a drone's disc";
    EXPECT_EQ(sideMissed, 0) << "of " << sideChecks << " open cells in a drone's disc";
    // The blinking drone falls while its cone is off; the other is stalked in view.
    ASSERT_FALSE(struckFromBehind.empty()) << "no drone stalked with its cone on";
    for (const auto& [view, found] : struckFromBehind)
        EXPECT_TRUE(found) << "no free strike cell behind the drone whose eye is "
                           << view->object().name();
    EXPECT_EQ(scanSaw, 0) << "frames in which a drone's scan found the player";
}

// A bonus level ended by its countdown leaves the profile's state alone, yet
// it is won: `until win` holds and the built-in player goes on to the next
// level instead of waiting on the win panel for good.
TEST_F(BuiltInPlayerRun, ABonusLevelEndedByItsCountdownCountsAsWonAndLeadsOn) {
    LogCapture quiet;
    startAtLevel(6);
    FlowWorld::play();
    EXPECT_EQ(automationCondition(*world, "win"), false);
    ASSERT_TRUE(until([&] { return automationCondition(*world, "win") == true; }, 40));
    ASSERT_NE(control(), nullptr);
    EXPECT_LT(control()->NBkill, level().NbEnnemy) << "ended by the countdown, not the kills";
    EXPECT_EQ(Singleton::_instance->state, GameState::none);

    BuiltInPlayer bot(*world, 1);
    RecordedInputs inputs(*world);
    for (; inputs.frame < static_cast<long>(20 / kDt) && world->activeScene() == 6;
         ++inputs.frame) {
        bot.act(inputs);
        world->advance(kDt);
    }
    EXPECT_EQ(world->activeScene(), 7)
        << "last input: " << (inputs.lines.empty() ? "none" : inputs.lines.back());
}

// A spinner's bar lies at some heading whenever the built-in player first
// reads the level (a take-over mid-level): wherever it lies, the cells under
// its arms are no walls (its sweep is timed instead), or a way past it could
// close for the rest of the level.
TEST_F(BuiltInPlayerRun, ReadsASpinnerTheSameWhateverItsHeadingWhenItTakesOver) {
    LogCapture quiet;
    startAtLevel(18);
    FlowWorld::play();
    std::set<int> headings;
    for (double wait : {0.5, 0.35, 0.35, 0.35, 0.35}) {
        realSeconds(wait);
        BuiltInPlayer bot(*world, 1);
        RecordedInputs inputs(*world);
        bot.act(inputs);
        LevelManager* manager = LevelManager::_instance.get();
        ASSERT_TRUE(manager && manager->Level);
        const auto spinners = manager->Level->getComponentsInChildren<RotatorVelocity>();
        ASSERT_EQ(spinners.size(), 1u);
        const Transform& bar = spinners.front()->transform();
        const Vec3 along = Vec3{bar.right().x, 0, bar.right().z}.normalized();
        headings.insert(static_cast<int>(std::atan2(along.x, along.z) * 57.3f) / 10);
        for (float d : {1.4f, 1.8f, -1.4f, -1.8f}) {
            const auto cell = bot.cellAt(bar.position() + along * d);
            ASSERT_TRUE(cell) << "off the grid at " << d << "; " << bot.activity();
            EXPECT_FALSE(cell->wall)
                << "under the bar's arm, " << d << " from the hub, after " << wait << " s more";
        }
    }
    EXPECT_GE(headings.size(), 3u) << "the bar was read at a few headings";
}

// The only weapon lying on a shipped level (Disc2 on level 10): the built-in
// player takes it on its way, and its projectiles make every kill.
TEST_F(BuiltInPlayerRun, TakesTheWeaponLyingOnTheLevelAndKillsWithItsProjectiles) {
    bool pickupSeen = false, pickupGone = false;
    int kills = 0, byProjectile = 0;
    std::set<const Object*> aimedAt, alive;
    const Run run = play(1, 10, 60, [&](const BuiltInPlayer&) {
        LevelManager* manager = LevelManager::_instance.get();
        Object* level = manager ? manager->Level.get() : nullptr;
        if (!level)
            return;
        const auto pickups = level->getComponentsInChildren<Pickup>(true);
        for (Pickup* p : pickups)
            if (p->thisskin.name == "Disc2") {
                pickupSeen = true;
                pickupGone = !p->object().activeInHierarchy();
            }
        for (ShootBale* b : world->findObjectsOfType<ShootBale>())
            if (Transform* t = b->homingTarget())
                aimedAt.insert(&t->object());
        std::set<const Object*> now;
        for (EnnemiePatrol* e : level->getComponentsInChildren<EnnemiePatrol>())
            if (e->object().activeInHierarchy())
                now.insert(&e->object());
        for (const Object* o : alive)
            if (!now.count(o)) {
                ++kills;
                byProjectile += aimedAt.count(o) > 0;
                EXPECT_EQ(SharedFlags::weopenType, WeopenType::Disc)
                    << "a kill with another weapon";
            }
        alive = std::move(now);
    });
    ASSERT_TRUE(pickupSeen) << "level 10 has no Disc2 lying on it";
    EXPECT_TRUE(pickupGone) << "the pickup was not taken";
    ASSERT_TRUE(run.won) << "not won; last inputs: "
                         << (run.inputs.empty() ? "none" : run.inputs.back());
    EXPECT_EQ(kills, run.kills);
    EXPECT_EQ(byProjectile, kills) << "kills not made by a projectile";
}

// Seen on the first level, the built-in player presses Retry in the first
// frame the loss panel answers, whatever the panel's reveal takes (the
// shipped beat, or a longer one): its wait is the panel's, not a copy.
class RetryWhenThePanelAnswers : public BuiltInPlayerRun,
                                 public ::testing::WithParamInterface<float> {};

TEST_P(RetryWhenThePanelAnswers, PressesRetryInTheFrameThePanelIsShown) {
    LogCapture quiet;
    start();
    toLevelScene();
    FlowWorld::play();
    auto* reveal = find("GameControl/Canvas/LoosePanel").getComponent<LossReveal>();
    ASSERT_NE(reveal, nullptr);
    if (GetParam() > 0)
        reveal->holdSeconds = GetParam();
    const double beat = reveal->holdSeconds + reveal->fadeSeconds;
    beSeen();
    ASSERT_TRUE(control()->lost());
    const double lostAt = world->time().unscaledTime;

    BuiltInPlayer bot(*world, 7);
    RecordedInputs inputs(*world);
    std::optional<double> pressedAt;
    bool shownWhenPressed = false;
    for (; inputs.frame < static_cast<long>((beat + 2) / kDt) && !pressedAt; ++inputs.frame) {
        const bool shown = reveal->shown();
        const size_t before = inputs.lines.size();
        bot.act(inputs);
        for (size_t i = before; i < inputs.lines.size(); ++i)
            if (inputs.lines[i].find("tap GameControl.RestartScene") != std::string::npos) {
                pressedAt = world->time().unscaledTime;
                shownWhenPressed = shown;
            }
        if (!pressedAt)
            world->advance(kDt);
    }
    ASSERT_TRUE(pressedAt) << "no Retry within " << beat + 2 << " s of the loss";
    EXPECT_TRUE(shownWhenPressed) << "pressed before the panel answers";
    EXPECT_NEAR(*pressedAt - lostAt, beat, 1.5 * kDt) << "waited past the panel's readiness";
    frames(2);
    ASSERT_NE(control(), nullptr);
    EXPECT_FALSE(control()->lost()) << "the press was taken: the level starts again";
}

// 0: the shipped beat.
INSTANTIATE_TEST_SUITE_P(Beats, RetryWhenThePanelAnswers, ::testing::Values(0.0f, 1.4f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param > 0 ? std::string("longer") : std::string("shipped");
                         });

}  // namespace
}  // namespace sl::game::test
