// The level scene's screens as a player meets them: the start screen's title
// after visits to the skin menu, the default knife's card, the first-kill
// praise beside the win panel's own, the special package's wins to go on its
// card and on the win's bar, and the loss panel naming what ended the level
// after a moment in which the field shows what it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "game/catalogue/skins.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/player/culprit_highlight.h"
#include "game/player/loss_reveal.h"
#include "game/profile/save_load.h"
#include "tests/game/screens/screen_paths.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

constexpr const char* kPraise = "Levels/Level2/Tutorial/GreatJob";
constexpr const char* kCards = "SkinMenu/Canvas/Shop/List/Viewport/Content/";

class LevelScreens : public FlowWorld {
protected:
    Skin& firstPackage() {
        for (Skin& s : profile().skins.get()->allSkins) {
            if (s.type == SkinType::special)
                return s;
        }
        ADD_FAILURE() << "no special package";
        return profile().skins.get()->allSkins.front();
    }
    /// The texts live at this moment that read "great job", in any case.
    int praisesShown() {
        int n = 0;
        for (Text* t : world->findObjectsOfType<Text>()) {
            std::string lower = t->text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            n += lower.find("great job") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    /// Plays the level at `level` on a returning profile up to its start screen.
    void toStartOf(int level) {
        startAtLevel(level);
        ASSERT_TRUE(until([&] { return active(kStart) && !active("Cover"); }, 4));
    }
};

TEST_F(LevelScreens, TheTitleReadsOnceAfterEveryVisitToTheSkinMenu) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return active(kStart); }, 2));
    const std::string title = std::string(kStart) + "/Title";
    realSeconds(4);
    ASSERT_EQ(text(title), "SIGHTLINE");
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(tap("LevelManager", "OpenSkinMenu").ok);
        realSeconds(1);
        ASSERT_TRUE(tap("LevelManager", "CloseSkinMenu").ok);
        realSeconds(4);
        EXPECT_EQ(text(title), "SIGHTLINE");
    }
}

TEST_F(LevelScreens, TheWornDefaultKnifeCanOnlyBeTakenOffOnFreshAndReturningProfiles) {
    // A fresh profile, then a returning one whose save still offers the knife
    // for a video while it is worn.
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning profile" : "fresh profile");
        freshData();
        startAtLevel(2);
        if (returning) {
            record("Knife1").toWatch = true;
            record("Knife1").state = SkinState::useIt;
            profile().save();
            start();
            ASSERT_TRUE(until([&] { return world->activeScene() == 2; }, 4));
        }
        ASSERT_TRUE(until([&] { return active(kStart) && !active("Cover"); }, 4));
        realSeconds(1);
        ASSERT_TRUE(tap("LevelManager", "OpenSkinMenu").ok);
        ASSERT_TRUE(tap("manegerSkins", "listSkin", "wap").ok);
        frames(2);
        const std::string card = std::string(kCards) + "Knife1/";
        EXPECT_TRUE(active(card + "Remove"));
        EXPECT_FALSE(active(card + "Buy"));
        EXPECT_FALSE(active(card + "Watch"));
        EXPECT_FALSE(active(card + "Use"));
        // And so it stays in the save.
        start();
        ASSERT_TRUE(until([&] { return world->activeScene() == 2; }, 4));
        EXPECT_FALSE(record("Knife1").toWatch);
        EXPECT_EQ(record("Knife1").state, SkinState::useIt);
    }
}

TEST_F(LevelScreens, TheFirstKillPraiseLeavesWhenTheWinPanelBringsItsOwn) {
    start();
    toLevelScene();
    play();
    const std::string message = kFirstKillMessage;
    ASSERT_TRUE(walkUpToTheFirstEnemy());
    ASSERT_TRUE(world->system<UiSystem>()->tapObject(find(message)).ok);
    frames(1);
    EXPECT_TRUE(active(kPraise)) << "the first kill is praised";
    EXPECT_EQ(praisesShown(), 1);
    downAll();
    ASSERT_TRUE(until([&] { return active(kWin); }, 3));
    frames(1);
    EXPECT_FALSE(active(kPraise));
    EXPECT_EQ(praisesShown(), 0);
    realSeconds(3.5);
    ASSERT_TRUE(tap("GameControl", "GetBonuse").ok);
    ASSERT_TRUE(until([&] { return active(std::string(kWin) + "/GreatJob"); }, 10));
    realSeconds(2);  // typed out
    EXPECT_EQ(praisesShown(), 1) << "one praise after the x3 video";
}

TEST_F(LevelScreens, ALockedPackageShowsItsWinsToGoOnItsCardAndOnEachWinsBar) {
    struct Row {
        int countBefore;
        const char* card;
        const char* bar;
    };
    // A package's count goes 9, 8, 7, 6 while locked; the fourth win makes it 5.
    const Row rows[] = {{9, "4 wins to unlock", "3 wins to unlock"},
                        {8, "3 wins to unlock", "2 wins to unlock"},
                        {7, "2 wins to unlock", "1 win to unlock"},
                        {6, "1 win to unlock", "Unlocked!"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.countBefore);
        freshData();
        startAtLevel(3);
        Skin& package = firstPackage();
        const std::string name = package.name;
        package.nbWatch = row.countBefore;
        package.inProgress = true;
        profile().save();
        start();
        ASSERT_TRUE(until([&] { return world->activeScene() == 3; }, 4));
        ASSERT_TRUE(until([&] { return active(kStart) && !active("Cover"); }, 4));

        ASSERT_TRUE(tap("LevelManager", "OpenSkinMenu").ok);
        ASSERT_TRUE(tap("manegerSkins", "listSkin", "special").ok);
        frames(2);
        std::string cardName = name;
        std::replace(cardName.begin(), cardName.end(), '/', '+');
        const std::string wins = std::string(kCards) + cardName + "/WinsLeft";
        EXPECT_TRUE(active(wins));
        EXPECT_EQ(text(wins), row.card);
        ASSERT_TRUE(tap("LevelManager", "CloseSkinMenu").ok);
        frames(2);

        play();
        removeEnemies();
        const std::string bar = "GameControl/Canvas/BGspecialProgress/SpecialBar";
        ASSERT_TRUE(until([&] { return active(bar); }, 6));
        EXPECT_EQ(text(bar + "/Hint"), row.bar);
    }
}

/// What the loss panel reads after each way of losing, in the shipped levels
/// that hold each hazard.
struct LossRow {
    const char* cause;
    int level;
    const char* title;
    const char* subtitle;
    Culprit culprit;
};

class LossPanel : public LevelScreens, public ::testing::WithParamInterface<LossRow> {
protected:
    /// Walks to the nearest hazard of type `H` from the start's side, waits
    /// there until it is armed and steps on (spikes) or across (a laser) it,
    /// keeping out of every enemy's view, until the level is lost.
    template <class H>
    void walkInto(bool stayOn) {
        InputSystem& input = *world->system<InputSystem>();
        const Vec3 me = find("Player").transform().position();
        // The row of hazards nearest the player, and its middle one: the
        // way to it keeps clear of the walls at the row's ends.
        const std::vector<H*> all = world->findObjectsOfType<H>();
        ASSERT_FALSE(all.empty());
        float rowZ = all.front()->transform().position().z;
        for (H* h : all) {
            if (std::abs(h->transform().position().z - me.z) < std::abs(rowZ - me.z))
                rowZ = h->transform().position().z;
        }
        std::vector<H*> row;
        float middle = 0;
        for (H* h : all) {
            if (std::abs(h->transform().position().z - rowZ) < 0.1f) {
                row.push_back(h);
                middle += h->transform().position().x;
            }
        }
        middle /= static_cast<float>(row.size());
        H* hazard = row.front();
        for (H* h : row) {
            if (std::abs(h->transform().position().x - middle) <
                std::abs(hazard->transform().position().x - middle))
                hazard = h;
        }
        const Vec3 at = hazard->transform().position();
        const float side = me.z < at.z ? -1.f : 1.f;
        const Vec3 wait{at.x, 0, at.z + side * 1.6f};
        const Vec3 through = stayOn ? at : Vec3{at.x, 0, at.z - side * 1.4f};
        bool going = false;
        ASSERT_TRUE(until(
            [&] {
                std::vector<Keep> views;
                for (Object* e : world->findAllWithTag("Ennemie")) {
                    if (watches(*e))
                        views.push_back(viewOf(*e));
                }
                const Vec3 p = find("Player").transform().position();
                if (!going && armed(*hazard) && Vec3{p.x - wait.x, 0, p.z - wait.z}.length() < 0.5f)
                    going = true;
                if (going && !armed(*hazard) &&
                    Vec3{p.x - through.x, 0, p.z - through.z}.length() < 0.4f)
                    going = false;
                const Vec3 goal = going ? through : wait;
                if (!steerToward(goal, 0.3f, views))
                    input.holdStick({0, 0});
                return control()->lost();
            },
            40));
        input.releaseStick();
    }
    /// The panel opened a frame ago: the field stays in view with what ended
    /// the level marked, pulsing, until the panel has come in; then its
    /// stage's camera takes the view and its buttons answer.
    void watchTheLossBeat(const LossRow& row) {
        const double lostAt = world->time().unscaledTime;
        Object& panel = find("GameControl/Canvas/LoosePanel");
        auto* reveal = panel.getComponent<LossReveal>();
        auto* group = panel.getComponent<CanvasGroup>();
        auto* brain = find("Main Camera").getComponent<CameraBrain>();
        ASSERT_TRUE(reveal && group && brain);
        const Object& stageCamera = find("GameControl/Canvas/LoosePanel/Stage/Camera");
        EXPECT_FALSE(reveal->shown());
        EXPECT_EQ(group->alpha(), 0.0f) << "the field shows";
        ASSERT_NE(brain->activeCamera(), nullptr);
        EXPECT_NE(&brain->activeCamera()->object(), &stageCamera) << "the field shows";
        EXPECT_FALSE(tap("GameControl", "RestartScene").ok) << "no press on a panel not shown";

        std::vector<CulpritHighlight*> marked;
        for (CulpritHighlight* h : world->findObjectsOfType<CulpritHighlight>())
            if (h->marked())
                marked.push_back(h);
        ASSERT_EQ(marked.size(), 1u) << "exactly what ended the level is marked";
        CulpritHighlight& culprit = *marked.front();
        EXPECT_EQ(culprit.culprit, row.culprit);
        if (row.culprit == Culprit::guard)
            EXPECT_EQ(culprit.object().name(), firstEnemyName) << "the guard whose cone saw him";
        else
            EXPECT_TRUE(culprit.ring && culprit.ring->activeInHierarchy()) << "its ring shows";
        ASSERT_FALSE(culprit.glow.empty());
        const Renderer& glow = *culprit.glow.front();
        float low = 1, high = 0;
        for (int i = 0; i < 24; ++i) {
            const Color c = glow.drawColor();
            EXPECT_GT(c.r, 0.9f);
            EXPECT_LT(c.g, 0.2f);
            low = std::min(low, c.a);
            high = std::max(high, c.a);
            frames(1);
        }
        EXPECT_GT(high - low, 0.1f) << "it pulses while the game stands still";

        ASSERT_TRUE(until([&] { return reveal->shown(); }, 2));
        EXPECT_NEAR(world->time().unscaledTime - lostAt, reveal->holdSeconds + reveal->fadeSeconds,
                    0.05);
        EXPECT_EQ(world->timeScale(), 0.0f);
        EXPECT_EQ(group->alpha(), 1.0f);
        frames(1);
        EXPECT_EQ(&brain->activeCamera()->object(), &stageCamera);
        EXPECT_FALSE(brain->isBlending()) << "a cut to the tumbling model";
        EXPECT_TRUE(tap("GameControl", "RestartScene").ok) << "shown, Retry answers";
    }
    /// The enemy `beSeen` walks in front of.
    std::string firstEnemyName;

    static bool armed(const LaserController& l) { return l.CanDie; }
    static bool armed(const SpikeController& s) { return s.EnableCollider; }
};

TEST_P(LossPanel, NamesWhatEndedTheLevel) {
    const LossRow& row = GetParam();
    toStartOf(row.level);
    play();
    const std::string cause = row.cause;
    std::vector<Object*> up = world->findAllWithTag("Ennemie");
    ASSERT_FALSE(up.empty());
    firstEnemyName = (*std::min_element(up.begin(), up.end(), [](Object* a, Object* b) {
                         return a->name() < b->name();
                     }))->name();
    if (cause == "seen")
        beSeen();
    else if (cause == "laser")
        walkInto<LaserController>(false);
    else
        walkInto<SpikeController>(true);
    ASSERT_TRUE(until([&] { return active("GameControl/Canvas/LoosePanel"); }, 2));
    EXPECT_EQ(text("GameControl/Canvas/LoosePanel/Title"), row.title);
    EXPECT_EQ(text("GameControl/Canvas/LoosePanel/Subtitle"), row.subtitle);
    watchTheLossBeat(row);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, LossPanel,
    ::testing::Values(LossRow{"seen", 2, "SPOTTED!", "An enemy saw you", Culprit::guard},
                      LossRow{"laser", 12, "LASER!", "A laser got you", Culprit::laser},
                      LossRow{"spikes", 13, "SPIKES!", "The spikes got you", Culprit::spikes}),
    [](const ::testing::TestParamInfo<LossRow>& info) { return std::string(info.param.cause); });

}  // namespace
}  // namespace sl::game::test
