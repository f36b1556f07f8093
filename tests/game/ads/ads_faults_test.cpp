// Every rewarded screen of the shipped game against the advert stand-in's
// behaviours: no video, a watched one (reward first or close first), a closed
// or failed one, a long one, and answers that come after the asking screen was
// left or the scene changed. Each row is played by the taps a player makes and
// checks what is paid (once or not at all, by nobody else), the screen's
// request afterwards, and that a later reward for a video some other screen
// asked for pays only a request that still stands.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "game/common/coin_count.h"
#include "game/player/loss_reveal.h"
#include "game/rewards/free_coin.h"
#include "game/rewards/loose_panel_controller.h"
#include "game/rewards/spin.h"
#include "game/rewards/wheel_rules.h"
#include "game/skins/bg_special_controller.h"
#include "game/skins/items_panel_controller.h"
#include "game/skins/progress_manager.h"
#include "game/skins/skin_start.h"
#include "game/skins/special_item_progress.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

enum class Screen { x3, freeCoins, wheel, skip, shopVideo, progressItem, itemTry, specialTry };

const char* nameOf(Screen s) {
    switch (s) {
        case Screen::x3:
            return "x3";
        case Screen::freeCoins:
            return "free coins";
        case Screen::wheel:
            return "wheel";
        case Screen::skip:
            return "skip";
        case Screen::shopVideo:
            return "shop video";
        case Screen::progressItem:
            return "progress item";
        case Screen::itemTry:
            return "item try";
        case Screen::specialTry:
            return "special trial";
    }
    return "?";
}

void PrintTo(Screen s, std::ostream* os) {
    *os << nameOf(s);
}

/// When the answers come.
enum class When {
    open,           ///< while the screen that asked is up
    closed,         ///< after the player left that screen by its own way out
    sceneChange,    ///< after the scene changed
    leftPaying,     ///< the reward while open, the screen left while it pays
    againEarly,     ///< a second video watched before the first reward's count starts
    againCounting,  ///< a second video watched while the first reward counts
};

const char* nameOf(When w) {
    switch (w) {
        case When::open:
            return "open";
        case When::closed:
            return "closed";
        case When::sceneChange:
            return "scene change";
        case When::leftPaying:
            return "left while paying";
        case When::againEarly:
            return "second video before the count";
        case When::againCounting:
            return "second video while the count runs";
    }
    return "?";
}

// The advert stand-in's settings of the rows.
constexpr const char* kNone = "rewarded=none,interstitial=ready";
constexpr const char* kRewardFirst =
    "rewarded=ready,interstitial=ready,outcome=reward,order=reward-first,duration=0";
constexpr const char* kCloseFirst =
    "rewarded=ready,interstitial=ready,outcome=reward,order=close-first,duration=0";
constexpr const char* kClosed = "rewarded=ready,interstitial=ready,outcome=close,duration=0";
constexpr const char* kFailed = "rewarded=ready,interstitial=ready,outcome=fail,duration=0";
constexpr const char* kLongRewardFirst =
    "rewarded=ready,interstitial=ready,outcome=reward,order=reward-first,duration=60";
constexpr const char* kLongCloseFirst =
    "rewarded=ready,interstitial=ready,outcome=reward,order=close-first,duration=60";
constexpr const char* kLongClosed = "rewarded=ready,interstitial=ready,outcome=close,duration=60";

struct Row {
    Screen screen;
    const char* ads;
    When when;
    /// The watch button takes the tap (a video is ready).
    bool tappable;
    /// Payments of the screen: 0, 1, or 2 for two videos.
    int paid;
    /// The screen's request after the answers, while it is still up.
    bool requested;
};

// clang-format off
const Row kRows[] = {
    // Win panel x3: the request stands for the scene, the bonus is paid once.
    {Screen::x3,            kNone,            When::open,        false, 0, false},
    {Screen::x3,            kRewardFirst,     When::open,        true,  1, true},
    {Screen::x3,            kCloseFirst,      When::open,        true,  1, true},
    {Screen::x3,            kClosed,          When::open,        true,  0, true},
    {Screen::x3,            kFailed,          When::open,        true,  0, true},
    {Screen::x3,            kLongRewardFirst, When::open,        true,  1, true},
    {Screen::x3,            kLongCloseFirst,  When::open,        true,  1, true},
    {Screen::x3,            kLongClosed,      When::open,        true,  0, true},
    {Screen::x3,            kLongRewardFirst, When::sceneChange, true,  0, false},
    // Free coins: every answer ends the request; a close first loses the reward.
    {Screen::freeCoins,     kNone,            When::open,        false, 0, false},
    {Screen::freeCoins,     kRewardFirst,     When::open,        true,  1, false},
    {Screen::freeCoins,     kCloseFirst,      When::open,        true,  0, false},
    {Screen::freeCoins,     kClosed,          When::open,        true,  0, false},
    {Screen::freeCoins,     kFailed,          When::open,        true,  0, false},
    {Screen::freeCoins,     kLongRewardFirst, When::open,        true,  1, false},
    {Screen::freeCoins,     kLongCloseFirst,  When::open,        true,  0, false},
    {Screen::freeCoins,     kLongClosed,      When::open,        true,  0, false},
    {Screen::freeCoins,     kLongRewardFirst, When::closed,      true,  0, false},
    {Screen::freeCoins,     kLongRewardFirst, When::sceneChange, true,  0, false},
    {Screen::freeCoins,     kRewardFirst,     When::leftPaying,  true,  1, false},
    {Screen::freeCoins,     kRewardFirst,     When::againEarly,  true,  2, false},
    {Screen::freeCoins,     kRewardFirst,     When::againCounting, true, 2, false},
    // Wheel, spin for a video: every answer ends the request.
    {Screen::wheel,         kNone,            When::open,        false, 0, false},
    {Screen::wheel,         kRewardFirst,     When::open,        true,  1, false},
    {Screen::wheel,         kCloseFirst,      When::open,        true,  0, false},
    {Screen::wheel,         kClosed,          When::open,        true,  0, false},
    {Screen::wheel,         kFailed,          When::open,        true,  0, false},
    {Screen::wheel,         kLongRewardFirst, When::open,        true,  1, false},
    {Screen::wheel,         kLongCloseFirst,  When::open,        true,  0, false},
    {Screen::wheel,         kLongClosed,      When::open,        true,  0, false},
    {Screen::wheel,         kLongRewardFirst, When::closed,      true,  1, false},
    // Loss panel skip: the request stands for the scene, one skip.
    {Screen::skip,          kNone,            When::open,        false, 0, false},
    {Screen::skip,          kRewardFirst,     When::open,        true,  1, true},
    {Screen::skip,          kCloseFirst,      When::open,        true,  1, true},
    {Screen::skip,          kClosed,          When::open,        true,  0, true},
    {Screen::skip,          kFailed,          When::open,        true,  0, true},
    {Screen::skip,          kLongRewardFirst, When::open,        true,  1, true},
    {Screen::skip,          kLongCloseFirst,  When::open,        true,  1, true},
    {Screen::skip,          kLongClosed,      When::open,        true,  0, true},
    {Screen::skip,          kLongRewardFirst, When::sceneChange, true,  0, false},
    // Shop card video: every answer ends the request.
    {Screen::shopVideo,     kNone,            When::open,        false, 0, false},
    {Screen::shopVideo,     kRewardFirst,     When::open,        true,  1, false},
    {Screen::shopVideo,     kCloseFirst,      When::open,        true,  0, false},
    {Screen::shopVideo,     kClosed,          When::open,        true,  0, false},
    {Screen::shopVideo,     kFailed,          When::open,        true,  0, false},
    {Screen::shopVideo,     kLongRewardFirst, When::open,        true,  1, false},
    {Screen::shopVideo,     kLongCloseFirst,  When::open,        true,  0, false},
    {Screen::shopVideo,     kLongClosed,      When::open,        true,  0, false},
    {Screen::shopVideo,     kLongRewardFirst, When::closed,      true,  0, false},
    {Screen::shopVideo,     kLongRewardFirst, When::sceneChange, true,  0, false},
    // Progress item screen: every answer ends the request.
    {Screen::progressItem,  kNone,            When::open,        false, 0, false},
    {Screen::progressItem,  kRewardFirst,     When::open,        true,  1, false},
    {Screen::progressItem,  kCloseFirst,      When::open,        true,  0, false},
    {Screen::progressItem,  kClosed,          When::open,        true,  0, false},
    {Screen::progressItem,  kFailed,          When::open,        true,  0, false},
    {Screen::progressItem,  kLongRewardFirst, When::open,        true,  1, false},
    {Screen::progressItem,  kLongCloseFirst,  When::open,        true,  0, false},
    {Screen::progressItem,  kLongClosed,      When::open,        true,  0, false},
    {Screen::progressItem,  kLongRewardFirst, When::sceneChange, true,  0, false},
    // Item try before a level: the request ends when it is acted on.
    {Screen::itemTry,       kNone,            When::open,        false, 0, false},
    {Screen::itemTry,       kRewardFirst,     When::open,        true,  1, false},
    {Screen::itemTry,       kCloseFirst,      When::open,        true,  1, false},
    {Screen::itemTry,       kClosed,          When::open,        true,  0, true},
    {Screen::itemTry,       kFailed,          When::open,        true,  0, true},
    {Screen::itemTry,       kLongRewardFirst, When::open,        true,  1, false},
    {Screen::itemTry,       kLongCloseFirst,  When::open,        true,  1, false},
    {Screen::itemTry,       kLongClosed,      When::open,        true,  0, true},
    {Screen::itemTry,       kLongRewardFirst, When::closed,      true,  0, false},
    // Special package trial: acted on once, then the scene changes.
    {Screen::specialTry,    kNone,            When::open,        false, 0, false},
    {Screen::specialTry,    kRewardFirst,     When::open,        true,  1, false},
    {Screen::specialTry,    kCloseFirst,      When::open,        true,  1, false},
    {Screen::specialTry,    kClosed,          When::open,        true,  0, true},
    {Screen::specialTry,    kFailed,          When::open,        true,  0, true},
    {Screen::specialTry,    kLongRewardFirst, When::open,        true,  1, false},
    {Screen::specialTry,    kLongCloseFirst,  When::open,        true,  1, false},
    {Screen::specialTry,    kLongClosed,      When::open,        true,  0, true},
    {Screen::specialTry,    kLongRewardFirst, When::sceneChange, true,  0, false},
};
// clang-format on

/// Everything a rewarded screen can pay with.
struct Ledger {
    int coins = 0;
    int level = 0;
    int spinsLeft = 0;
    std::vector<int> nbWatch;
    std::vector<int> states;
    Skin* trial = nullptr;
    int tries = 0;
};

/// Counts the one-level items handed out (`getSkinstart`).
struct TryLog {
    int raised = 0;
    Skin* last = nullptr;
    void hit(Skin* s) {
        ++raised;
        last = s;
    }
};

constexpr const char* kStart = "GameControl/Canvas/StartScreen";
constexpr const char* kProgress = "GameControl/Canvas/BGspecialProgress";
constexpr const char* kShopCard = "SkinMenu/Canvas/Shop/List/Viewport/Content/Knife2";

class AdsFaults : public FlowWorld, public testing::WithParamInterface<Screen> {
protected:
    AdsFaults() { EventController::getSkinstart.join(tries, &TryLog::hit); }
    ~AdsFaults() override { EventController::getSkinstart.leave(tries, &TryLog::hit); }

    Ledger ledger() {
        Ledger l;
        Singleton& p = profile();
        l.coins = p.coins;
        l.level = p.level;
        l.spinsLeft = p.AdsSpinVideo;
        for (const Skin& s : p.skins->allSkins) {
            l.nbWatch.push_back(s.nbWatch);
            l.states.push_back(static_cast<int>(s.state));
        }
        l.trial = SharedFlags::skinSetter.get();
        l.tries = tries.raised;
        return l;
    }

    /// Into the first level scene, the player in place with his default knife.
    void toLevel() {
        toLevelScene();
        ASSERT_TRUE(until([&] { return active("Player"); }, 2));
        realSeconds(0.5);
    }

    /// From a fresh data folder to the screen of `s`, its watch button in view.
    void reach(Screen s, const char* ads) {
        freshData();
        resetGameStatics();  // a new run of the program, which hears nobody
        EventController::getSkinstart.join(tries, &TryLog::hit);
        start(ads);
        toLevel();
        switch (s) {
            case Screen::x3:
            case Screen::progressItem:
            case Screen::specialTry: {
                if (s == Screen::specialTry) {
                    // One win from a full package bar: this win brings the offer.
                    for (Skin& k : profile().skins->allSkins)
                        if (k.type == SkinType::special)
                            k.nbWatch = 6;
                }
                play();
                downAll();
                // The win's coins counted in, the package bar up.
                ASSERT_TRUE(until([&] { return control()->shownCoins() == 50; }, 8));
                ASSERT_TRUE(active(std::string(kProgress) + "/SpecialBar"));
                if (s == Screen::x3)
                    break;
                realSeconds(1.5);  // the bar fills
                ASSERT_TRUE(tap("SpecialItemProgress", "OpenBgprogress").ok);
                frames(1);
                ASSERT_TRUE(active(std::string(kProgress) +
                                   (s == Screen::specialTry ? "/SpecialOffer" : "/ProgressItem")));
                if (s == Screen::progressItem) {
                    progress_ = find(std::string(kProgress) + "/ProgressItem")
                                    .getComponent<ProgressManager>()
                                    ->current();
                    ASSERT_NE(progress_, nullptr);
                    progressStart_ = progress_->nbWatch;
                } else {
                    offered_ = find(std::string(kProgress) + "/SpecialOffer")
                                   .getComponent<BGSpecialController>()
                                   ->offered();
                    ASSERT_NE(offered_, nullptr);
                }
                break;
            }
            case Screen::freeCoins:
            case Screen::wheel:
                ASSERT_TRUE(until([&] { return active(kStart); }, 2));
                if (s == Screen::wheel) {
                    ASSERT_TRUE(tapPath(std::string(kStart) + "/Wheel").ok);
                    frames(2);
                }
                break;
            case Screen::skip:
                play();
                beSeen();
                ASSERT_TRUE(control()->lost());
                // The panel's buttons answer once it has come in.
                ASSERT_TRUE(until(
                    [&] {
                        const auto* reveal = find("GameControl/Canvas/LoosePanel")
                                                 .getComponent<sl::game::LossReveal>();
                        return reveal && reveal->shown();
                    },
                    2));
                frames(2);
                break;
            case Screen::shopVideo:
                ASSERT_TRUE(until([&] { return tap("LevelManager", "OpenSkinMenu").ok; }, 3));
                // The item list slides in from the right for 0.44 s.
                realSeconds(0.5);
                ASSERT_EQ(record("Knife2").nbWatch, 1);
                break;
            case Screen::itemTry:
                // Only a profile at level 0 is offered the items.
                profile().level = 0;
                profile().save();
                start(ads);
                ASSERT_TRUE(until([&] { return world->activeScene() == 2; }, 5));
                ASSERT_TRUE(until([&] { return active("Player"); }, 2));
                realSeconds(0.5);
                ASSERT_TRUE(until([&] { return active("GameControl/Canvas/ItemTry"); }, 2));
                frames(2);
                break;
        }
        scene_ = world->activeScene();
    }

    /// The player's tap on the screen's watch button.
    UiResult ask(Screen s) {
        switch (s) {
            case Screen::x3:
                return tap("GameControl", "GetBonuse");
            case Screen::freeCoins:
                return tap("FreeCoin", "OnClick");
            case Screen::wheel:
                return tap("Spin", "OnclickVideo");
            case Screen::skip:
                return tap("LoosePanelController", "OnclickSkipLevel");
            case Screen::shopVideo:
                return tapPath(std::string(kShopCard) + "/Watch");
            case Screen::progressItem:
                return tap("ProgressManager", "WatchVideo");
            case Screen::itemTry:
                return tap("ItemsPanelController", "Onclick", "hat");
            case Screen::specialTry:
                return tap("BGSpecialController", "SetSpecialPackage");
        }
        return UiResult::fail("no screen");
    }

    /// The player leaves the screen (`closed`) or the scene (`sceneChange`).
    void leave(Screen s, When w) {
        if (w == When::closed) {
            switch (s) {
                case Screen::freeCoins:
                    ASSERT_TRUE(tap("MainMenu", "SatrtGame").ok);
                    break;
                case Screen::wheel:
                    // Its close button is away while a video spin is asked:
                    // the answer finds the wheel open.
                    ASSERT_FALSE(tapPath(std::string(kStart) + "/WheelScreen/Close").ok);
                    break;
                case Screen::shopVideo:
                    ASSERT_TRUE(tap("LevelManager", "CloseSkinMenu").ok);
                    break;
                case Screen::itemTry:
                    ASSERT_TRUE(tapPath("GameControl/Canvas/ItemTry/Skip").ok);
                    break;
                default:
                    FAIL() << nameOf(s) << " has no way out but the scene's";
            }
            frames(1);
            return;
        }
        int to = scene_ + 1;
        switch (s) {
            case Screen::x3:
                ASSERT_TRUE(tap("GameControl", "LoadScene").ok);
                break;
            case Screen::shopVideo:
                // Back to the start screen, then to the shop scene, where the
                // same item has a card of its own.
                ASSERT_TRUE(tap("LevelManager", "CloseSkinMenu").ok);
                ASSERT_TRUE(tap("MainMenu", "LoadSkinScene").ok);
                to = 1;
                break;
            case Screen::freeCoins:
                ASSERT_TRUE(tap("MainMenu", "LoadSkinScene").ok);
                to = 1;
                break;
            case Screen::skip:
                ASSERT_TRUE(tap("GameControl", "RestartScene").ok);
                to = scene_;
                break;
            case Screen::progressItem:
                ASSERT_TRUE(tap("ProgressManager", "LoadNextScene").ok);
                break;
            case Screen::specialTry:
                ASSERT_TRUE(tap("BGSpecialController", "NoThanksButton").ok);
                break;
            default:
                FAIL() << nameOf(s) << " has no way to another scene";
        }
        ASSERT_TRUE(until([&] { return world->activeScene() == to; }, 3));
        realSeconds(0.5);  // the new scene has come up
    }

    /// Until every answer has come and what it started is paid; collects a
    /// wheel prize as the player does.
    void settle(Screen s) {
        frames(3);
        // A long video is waited out in tenths of a second.
        const double end = world->time().unscaledTime + 70;
        while (ads().isShowing()) {
            ASSERT_LT(world->time().unscaledTime, end) << "the video never ends";
            world->advance(0.1f);
        }
        frames(3);
        if (s == Screen::wheel && world->activeScene() == scene_) {
            Spin* spin = world->findObjectOfType<Spin>(true);
            ASSERT_NE(spin, nullptr);
            ASSERT_TRUE(until([&] { return !spin->spinning() || spin->resultWaiting(); }, 15));
            if (spin->resultWaiting()) {
                lastPrize_ = wheel::prize(spin->prizeIndex()).value_or(0);
                ASSERT_TRUE(tap("Spin", "Ok").ok);
            }
        }
        realSeconds(4);  // a count of free coins runs 1.5 s plus 20 steps
    }

    /// The screen's payments since `before`: -1 for an amount no number of
    /// payments makes.
    int payments(Screen s, const Ledger& before, const Ledger& now) {
        const int coins = now.coins - before.coins;
        switch (s) {
            case Screen::x3:
                return coins % 150 == 0 ? coins / 150 : -1;
            case Screen::freeCoins: {
                if (coins == 0)
                    return 0;
                if (!draws_.empty()) {
                    // Each video pays its own draw, in whole steps.
                    int paid = 0;
                    for (int d : draws_)
                        paid += CoinCount::payout(d, 20);
                    return coins == paid ? static_cast<int>(draws_.size()) : -1;
                }
                FreeCoin* f = world->findObjectOfType<FreeCoin>(true);
                const int reward = f ? f->lastReward() : 0;
                const int step = reward / 20;
                const int paid = step > 0 ? step * ((reward + step - 1) / step) : 0;
                return coins == paid ? 1 : -1;
            }
            case Screen::wheel:
                return coins == 0 ? 0 : coins == lastPrize_ ? 1 : -1;
            case Screen::skip:
                return now.level - before.level;
            case Screen::shopVideo: {
                const std::size_t i = indexOf(record("Knife2"));
                return before.nbWatch[i] - now.nbWatch[i];
            }
            case Screen::progressItem:
                return progressStart_ - progress_->nbWatch;
            case Screen::itemTry:
                return now.tries - before.tries;
            case Screen::specialTry:
                return now.trial == nullptr ? 0 : now.trial == offered_ ? 1 : -1;
        }
        return -1;
    }

    /// Nothing but the screen's own payment changed.
    void othersUnchanged(Screen s, const Ledger& before, const Ledger& now) {
        if (s != Screen::x3 && s != Screen::freeCoins && s != Screen::wheel) {
            EXPECT_EQ(now.coins, before.coins) << "coins paid by another screen";
        }
        if (s != Screen::skip) {
            EXPECT_EQ(now.level, before.level);
        }
        if (s != Screen::specialTry) {
            EXPECT_EQ(now.trial, before.trial);
        }
        if (s != Screen::itemTry) {
            EXPECT_EQ(now.tries, before.tries);
        }
        std::optional<std::size_t> own;
        if (s == Screen::shopVideo)
            own = indexOf(record("Knife2"));
        if (s == Screen::progressItem)
            own = indexOf(*progress_);
        for (std::size_t i = 0; i < now.nbWatch.size(); ++i) {
            if (own && *own == i)
                continue;
            EXPECT_EQ(now.nbWatch[i], before.nbWatch[i]) << profile().skins->allSkins[i].name;
            EXPECT_EQ(now.states[i], before.states[i]) << profile().skins->allSkins[i].name;
        }
    }

    /// The screen's request as it reads now; none when the screen is gone.
    std::optional<bool> requested(Screen s) {
        switch (s) {
            case Screen::x3:
                if (GameControl* c = control())
                    return c->IsBonuseReward;
                break;
            case Screen::freeCoins:
                if (auto* f = world->findObjectOfType<FreeCoin>(true))
                    return f->videoRequested();
                break;
            case Screen::wheel:
                if (auto* w = world->findObjectOfType<Spin>(true))
                    return w->videoRequested();
                break;
            case Screen::skip:
                if (auto* l = world->findObjectOfType<LoosePanelController>(true))
                    return l->videoRequested();
                break;
            case Screen::shopVideo:
                if (Object* card = world->find(kShopCard, true))
                    return card->getComponent<SkinStart>()->isWatched();
                break;
            case Screen::itemTry:
                if (auto* t = world->findObjectOfType<ItemsPanelController>(true))
                    return t->isBonuseReward();
                break;
            case Screen::progressItem:
            case Screen::specialTry:
                break;  // seen through a stray reward only
        }
        return std::nullopt;
    }

    /// A watched video of a placement no screen of the game uses.
    void strayReward(Screen s) {
        ASSERT_TRUE(
            ads().applySettings("rewarded=ready,outcome=reward,order=reward-first,duration=0"));
        frames(1);
        ads().showRewardedVideo("Stray_reward");
        settle(s);
    }

    TryLog tries;
    int scene_ = 0;
    int lastPrize_ = 0;
    /// The free-coin draws of a row with two videos.
    std::vector<int> draws_;
    Skin* progress_ = nullptr;
    int progressStart_ = 0;
    Skin* offered_ = nullptr;
};

// One table; each screen's rows run as a test of their own.
TEST_P(AdsFaults, EveryAdvertBehaviour) {
    for (const Row& row : kRows) {
        if (row.screen != GetParam())
            continue;
        SCOPED_TRACE(testing::Message()
                     << nameOf(row.screen) << ", " << row.ads << ", " << nameOf(row.when));
        draws_.clear();
        reach(row.screen, row.ads);
        if (HasFatalFailure())
            return;
        const Ledger before = ledger();
        const UiResult asked = ask(row.screen);
        EXPECT_EQ(asked.ok, row.tappable) << asked.error;
        if (row.screen == Screen::wheel) {
            // A video spin costs one at the click, whatever the video does.
            EXPECT_EQ(profile().AdsSpinVideo, before.spinsLeft - (asked.ok ? 1 : 0));
        }
        if (asked.ok && row.when == When::open && std::string_view(row.ads).ends_with("=60")) {
            // While the video shows there is none to ask for.
            frames(2);
            ASSERT_TRUE(ads().isShowing());
            EXPECT_FALSE(ask(row.screen).ok) << "a second request while the video shows";
        }
        if (row.when == When::closed || row.when == When::sceneChange) {
            frames(2);
            ASSERT_TRUE(ads().isShowing()) << "the video ends before the screen is left";
            leave(row.screen, row.when);
        }
        if (row.when == When::againEarly || row.when == When::againCounting) {
            FreeCoin* f = world->findObjectOfType<FreeCoin>();
            ASSERT_NE(f, nullptr);
            frames(3);
            ASSERT_FALSE(ads().isShowing());
            draws_.push_back(f->lastReward());
            // The first count starts 1.5 s after its reward and runs 0.8 s.
            realSeconds(row.when == When::againEarly ? 0.6 : 1.8);
            ASSERT_TRUE(ask(row.screen).ok);
            frames(3);
            ASSERT_FALSE(ads().isShowing());
            draws_.push_back(f->lastReward());
        }
        if (row.when == When::leftPaying) {
            ASSERT_TRUE(until([&] { return active(std::string(kStart) + "/CoinsArriving"); }, 2));
            realSeconds(1.7);  // the count has begun
            ASSERT_TRUE(tap("MainMenu", "SatrtGame").ok);
        }
        settle(row.screen);
        if (HasFatalFailure())
            return;
        Ledger after = ledger();
        EXPECT_EQ(payments(row.screen, before, after), row.paid);
        othersUnchanged(row.screen, before, after);
        const bool stillThere = row.when == When::open && world->activeScene() == scene_;
        if (stillThere) {
            if (std::optional<bool> flag = requested(row.screen)) {
                EXPECT_EQ(*flag, row.requested) << "the request afterwards";
            }
        }

        // Another screen's video: only a request that still stands is paid.
        const int strayPays = stillThere && row.requested && row.paid == 0 ? 1 : 0;
        strayReward(row.screen);
        if (HasFatalFailure())
            return;
        after = ledger();
        EXPECT_EQ(payments(row.screen, before, after), row.paid + strayPays)
            << "after a reward this screen did not ask for";
        othersUnchanged(row.screen, before, after);
    }
}

INSTANTIATE_TEST_SUITE_P(RewardedScreens, AdsFaults,
                         testing::Values(Screen::x3, Screen::freeCoins, Screen::wheel, Screen::skip,
                                         Screen::shopVideo, Screen::progressItem, Screen::itemTry,
                                         Screen::specialTry),
                         [](const testing::TestParamInfo<Screen>& info) {
                             std::string name = nameOf(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace sl::game::test
