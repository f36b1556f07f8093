// Saves holding counters at the ends of their range, played through every
// flow that changes a counter: each step saturates (no signed overflow, which
// the sanitizer half turns into a failure) and the file written reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "engine/ui/ui_system.h"
#include "game/common/coin_count.h"
#include "game/rewards/spin.h"
#include "game/skins/skin_start.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr const char* kAds = "rewarded=ready,interstitial=ready,outcome=reward,duration=0";
constexpr const char* kStart = "GameControl/Canvas/StartScreen";
constexpr const char* kShopCard = "SkinMenu/Canvas/Shop/List/Viewport/Content/Knife2";
constexpr const char* kCap = "Canvas/Shop/List/Viewport/Content/Cap";

enum class Flow { win, x3, skip, watch, buy, wheel };

const char* nameOf(Flow f) {
    switch (f) {
        case Flow::win:
            return "win";
        case Flow::x3:
            return "x3";
        case Flow::skip:
            return "skip";
        case Flow::watch:
            return "watch";
        case Flow::buy:
            return "buy";
        case Flow::wheel:
            return "wheel";
    }
    return "?";
}

/// What the save holds before the flow: the level, the coins and the videos
/// still to watch for the shop's Knife2.
struct Saved {
    const char* name;
    std::int32_t level;
    std::int32_t coins;
    std::int32_t nbWatch;
};

// Readable test parameters in the test list.
void PrintTo(const Saved& s, std::ostream* os) {
    *os << s.name;
}
void PrintTo(Flow f, std::ostream* os) {
    *os << nameOf(f);
}

const Saved kSaved[] = {
    {"AllAtTheTop", kMax, kMax, kMax},
    {"TopLevelNoCoins", kMax, kMin, kMin},
    {"FirstLevelAtTheBottom", 2, kMin, kMin},
    {"FirstLevelCoinsAtTheTop", 2, kMax, 1},
};

class SavedExtremes : public FlowWorld,
                      public testing::WithParamInterface<std::tuple<Saved, Flow>> {
protected:
    /// The game started again on a save holding `s`, in its level's scene.
    void startOn(const Saved& s) {
        start(kAds);
        toLevelScene();
        profile().level = s.level;
        profile().coins = s.coins;
        record("Knife2").nbWatch = s.nbWatch;
        profile().save();
        start(kAds);
        ASSERT_TRUE(until([&] { return world->activeScene() >= 2; }, 5));
    }
    /// Videos end and what they started is paid; a wheel prize is collected.
    void settle() {
        frames(3);
        const double end = world->time().unscaledTime + 70;
        while (ads().isShowing()) {
            ASSERT_LT(world->time().unscaledTime, end) << "the video never ends";
            world->advance(0.1f);
        }
        frames(3);
        if (Spin* spin = world->findObjectOfType<Spin>(true)) {
            (void)until([&] { return !spin->spinning() || spin->resultWaiting(); }, 15);
            if (spin->resultWaiting())
                (void)tap("Spin", "Ok");
        }
        realSeconds(4);  // counts of coins run their steps
    }
    GeneralPlayerData saved() {
        SaveLoad::ReadResult r = SaveLoad::read(SaveLoad::filePath(*world));
        EXPECT_EQ(r.status, SaveLoad::ReadStatus::Loaded);
        return r.data.value_or(GeneralPlayerData{});
    }
};

TEST_P(SavedExtremes, EveryCounterSaturatesAndTheSaveReadsBack) {
    const auto [s, flow] = GetParam();
    startOn(s);
    if (HasFatalFailure())
        return;
    const std::int32_t price = 1000;  // the cap's, in the shop scene
    switch (flow) {
        case Flow::win:
        case Flow::x3:
            play();
            removeEnemies();
            ASSERT_TRUE(until([&] { return control()->won(); }, 10));
            if (flow == Flow::x3) {
                // Offered once the win's coins are counted in.
                ASSERT_TRUE(until([&] { return tap("GameControl", "GetBonuse").ok; }, 10));
                settle();
            }
            realSeconds(6);
            EXPECT_EQ(saved().level, CoinCount::addSaturated(s.level, 1));
            EXPECT_GE(saved().coins, s.coins) << "a win only adds coins";
            break;
        case Flow::skip:
            play();
            // Seen: the loss the enemies' cones and the hazards raise.
            EventController::gameLoose.raise();
            ASSERT_TRUE(control()->lost());
            realSeconds(1);  // the panel comes in over the field before its buttons answer
            ASSERT_TRUE(tap("LoosePanelController", "OnclickSkipLevel").ok);
            settle();
            EXPECT_EQ(saved().level, CoinCount::addSaturated(s.level, 1));
            EXPECT_EQ(saved().coins, s.coins);
            break;
        case Flow::watch: {
            ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
            realSeconds(0.6);  // the list slides in before its cards take taps
            ASSERT_TRUE(tapPath(std::string(kShopCard) + "/Watch").ok);
            settle();
            const std::int32_t left = CoinCount::addSaturated(s.nbWatch, -1);
            EXPECT_EQ(saved().toRecord().nbWatch[indexOf("Knife2")], left);
            if (left <= 0) {
                EXPECT_NE(record("Knife2").state, SkinState::none) << "watched enough to unlock";
            }
            break;
        }
        case Flow::buy: {
            ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
            ASSERT_TRUE(until([&] { return world->activeScene() == 1; }, 3));
            frames(1);
            ASSERT_TRUE(tapPath("Canvas/Shop/Tabs/hatButton").ok);
            ASSERT_NE(world->find(kCap, true), nullptr);
            ASSERT_EQ(find(kCap).getComponent<SkinStart>()->price(), price);
            ASSERT_TRUE(tapPath(std::string(kCap) + "/Buy").ok);
            realSeconds(2);  // the shown coins count to the balance
            const bool affordable = s.coins >= price;
            EXPECT_EQ(saved().coins, affordable ? s.coins - price : s.coins);
            EXPECT_EQ(record("Cap").state == SkinState::none, !affordable);
            break;
        }
        case Flow::wheel:
            ASSERT_TRUE(until([&] { return active(kStart); }, 3));
            ASSERT_TRUE(tapPath(std::string(kStart) + "/Wheel").ok);
            frames(2);
            ASSERT_TRUE(tap("Spin", "OnclickVideo").ok);
            settle();
            EXPECT_GE(saved().coins, s.coins) << "a prize only adds coins";
            EXPECT_EQ(saved().level, s.level);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SavedExtremes,
                         testing::Combine(testing::ValuesIn(kSaved),
                                          testing::Values(Flow::win, Flow::x3, Flow::skip,
                                                          Flow::watch, Flow::buy, Flow::wheel)),
                         [](const testing::TestParamInfo<std::tuple<Saved, Flow>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    nameOf(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace sl::game::test
