// The game controller's event handlers, its win and loss, and its buttons.
#include "game/level/game_control.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/coin_count.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/common/shared_flags.h"
#include "game/level/level_manager.h"
#include "game/level/level_scenes.h"
#include "game/profile/singleton.h"

namespace sl::game {

namespace {

void show(const Ref<Text>& text, std::string value) {
    showText(text, std::move(value));
}

// Converts the number and passes it to the string overload, so both kinds of value reach the label
// through the same showText call.
void show(const Ref<Text>& text, std::int32_t value) {
    show(text, std::to_string(value));
}

/// `prefix` followed by the number (built by appending: GCC 12 warns falsely on
/// the operator+ form).
std::string prefixed(const char* prefix, std::int32_t value) {
    std::string text(prefix);
    text += std::to_string(value);
    return text;
}

/// What the x3 video pays, whatever the base.
constexpr std::int32_t kX3Bonus = 150;

}  // namespace

void GameControl::describe(TypeBuilder<GameControl>& t) {
    t.field("LevelBonuse", &GameControl::LevelBonuse)
        .field("TmeRcanvas", &GameControl::TmeRcanvas)
        .field("NBkill", &GameControl::NBkill)
        .field("EnnemieDieText", &GameControl::EnnemieDieText)
        .field("AllennemieText", &GameControl::AllennemieText)
        .field("alleennemie", &GameControl::alleennemie)
        .field("WinPanel", &GameControl::WinPanel)
        .field("LoosePanel", &GameControl::LoosePanel)
        .field("CoinsWin", &GameControl::CoinsWin)
        .field("CoinsWinText", &GameControl::CoinsWinText)
        .field("AllCoinsText", &GameControl::AllCoinsText)
        .field("AllCoins", &GameControl::AllCoins)
        .field("LevelIndex", &GameControl::LevelIndex)
        .field("LevelTextIndex", &GameControl::LevelTextIndex)
        .field("AllCanvas", &GameControl::AllCanvas)
        .field("JoysticsObject", &GameControl::JoysticsObject)
        .field("Player", &GameControl::Player)
        .field("cardImages", &GameControl::cardImages)
        .field("TextRequired", &GameControl::TextRequired)
        .field("CoinsBonuse", &GameControl::CoinsBonuse)
        .field("CoinsBonusText", &GameControl::CoinsBonusText)
        .field("WinCoinsText", &GameControl::WinCoinsText)
        .field("AddBonuse", &GameControl::AddBonuse)
        .field("levelManager", &GameControl::levelManager)
        .field("BGspecialProgress", &GameControl::BGspecialProgress)
        .field("IsGameStarted", &GameControl::IsGameStarted)
        .field("IsBonuseReward", &GameControl::IsBonuseReward)
        .field("GreatJobText", &GameControl::GreatJobText)
        .handler("GetBonuse", &GameControl::GetBonuse)
        .handler("ContiniueWithoutBonuseReward", &GameControl::ContiniueWithoutBonuseReward)
        .handler("RestartScene", &GameControl::RestartScene)
        .handler("LoadScene", &GameControl::LoadScene);
}

// --- Lifecycle ---

void GameControl::onEnable() {
    IsRewardedAfterWin = false;
    LevelManager* manager = levelManager.get();
    if (!manager)
        manager = LevelManager::_instance.get();
    if (manager) {
        LevelBonuse = manager->thislevel.IsBonuceLevel;
        alleennemie = manager->thislevel.NbEnnemy;
        LevelIndex = manager->thislevel.LevelIndex;
    }
    world().setTimeScale(1);
    EventController::ennemieDown.join(*this, &GameControl::EnnemieDown);
    EventController::gameLoose.join(*this, &GameControl::GameLoose);
    show(AllennemieText, prefixed("/", alleennemie));
    show(EnnemieDieText, NBkill);
    InitCoin();
    EventController::gameStart.join(*this, &GameControl::GameStart);
    EventController::enterTeleport.join(*this, &GameControl::EnterTeleport);
    EventController::leftTeleport.join(*this, &GameControl::LeftTeleport);
    EventController::hasACard.join(*this, &GameControl::GetCard);
    EventController::cardRequired.join(*this, &GameControl::CardRequired);
    if (LevelBonuse) {
        setActiveIfAlive(TmeRcanvas, true);
        EventController::levelBonuseFinished.join(*this, &GameControl::LevelBonuseFinished);
        EventController::isBonuceLevel.raise(true);
    }
    EventController::videoRewarded.join(*this, &GameControl::VideoBonuseRewarded);
    EventController::onchangeItems.join(*this, &GameControl::InitCoin);
    // Switched off mid-win (the skin menu does), its routines stopped: the win
    // goes on from where it was.
    if (won_ && !progressShown_)
        startRoutine(winStarted_ ? LevelCompleted() : YielTowin());
}

void GameControl::onDisable() {
    EventController::ennemieDown.leave(*this, &GameControl::EnnemieDown);
    EventController::gameLoose.leave(*this, &GameControl::GameLoose);
    EventController::gameStart.leave(*this, &GameControl::GameStart);
    EventController::enterTeleport.leave(*this, &GameControl::EnterTeleport);
    EventController::leftTeleport.leave(*this, &GameControl::LeftTeleport);
    EventController::hasACard.leave(*this, &GameControl::GetCard);
    EventController::cardRequired.leave(*this, &GameControl::CardRequired);
    if (LevelBonuse)
        EventController::levelBonuseFinished.leave(*this, &GameControl::LevelBonuseFinished);
    EventController::videoRewarded.leave(*this, &GameControl::VideoBonuseRewarded);
    EventController::onchangeItems.leave(*this, &GameControl::InitCoin);
    // The panel's count stops with its routines; what it still had to show
    // is in the balance already.
    if (count_) {
        count_.reset();
        uncounted_ = 0;
        showLeft();
        showCoins();
    }
}

void GameControl::onUpdate() {
    // Polled every frame, since the answer of the ads manager can change while the panel is open.
    // Without a manager the button stays disabled, and once it is destroyed nothing is touched.
    if (Button* button = bonusButton()) {
        AdsManager* ads = AdsManager::_instance.get();
        button->interactable = ads && ads->VerifRewarded();
    }
}

Button* GameControl::bonusButton() const {
    Button* button = AddBonuse.get();
    return button && !button->object().beingDestroyed() ? button : nullptr;
}

// --- Play ---

void GameControl::InitCoin() {
    show(LevelTextIndex, "Level " + std::to_string(LevelIndex));
    if (Singleton* profile = Singleton::_instance.get())
        AllCoins = profile->coins;
    if (panelShown_)
        showCoins();
}

std::int32_t GameControl::shownCoins() const {
    return CoinCount::addSaturated(AllCoins, -uncounted_);
}

void GameControl::showCoins() {
    show(AllCoinsText, shownCoins());
}

void GameControl::GameStart(bool b) {
    IsGameStarted = b;
    logLine("Game started");
    setActiveIfAlive(AllCanvas, true);
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowBanner();
}

void GameControl::EnnemieDown(EnnemiePatrol* /*obj*/) {
    NBkill = CoinCount::addSaturated(NBkill, 1);
    show(EnnemieDieText, NBkill);
    // The test is for equality, so the win starts once: with a total of 5 the fifth kill starts
    // it, and a sixth makes the count 6 and starts nothing.
    if (NBkill == alleennemie) {
        startRoutine(YielTowin());
        setActiveIfAlive(TmeRcanvas, false);
    }
}

void GameControl::GameLoose() {
    // Scale 0 also holds up waits in scaled time, such as those in YielTowin, while the real-time
    // waits of the later win routines would go on.
    world().setTimeScale(0);
    setActiveIfAlive(LoosePanel, true);
    lost_ = true;
}

void GameControl::EnterTeleport(Transform* /*t*/) {
    setActiveIfAlive(Player, false);
    setActiveIfAlive(JoysticsObject, false);
}

void GameControl::LeftTeleport(Transform* /*t*/, Transform* pos) {
    // The player is moved while still hidden, so it reappears already at the exit. Without an exit
    // transform it is shown again where it was.
    if (Object* player = Player.get(); player && pos)
        player->transform().setPositionAndRotation(pos->position(), pos->rotation());
    setActiveIfAlive(Player, true);
    setActiveIfAlive(JoysticsObject, true);
}

void GameControl::GetCard(CardType type) {
    for (const CardImages& entry : cardImages) {
        if (entry.cardType != type)
            continue;
        if (Image* card = entry.Card.get())
            card->object().setActive(true);
        // The notice is taken down only when a picture of this colour is listed. The loop goes on
        // after a match, so several pictures of one colour are all shown.
        CardRequired(false);
    }
}

void GameControl::CardRequired(bool b) {
    logLine(b ? "true" : "false");
    setActiveIfAlive(TextRequired, b);
}

// --- Win ---

Routine GameControl::YielTowin() {
    // Both marks are set before the first wait, so levelWon already answers true during the half
    // second before GameWin runs.
    won_ = true;
    if (Singleton* profile = Singleton::_instance.get())
        profile->state = GameState::win;
    co_await WaitSeconds{0.4f};
    EventController::gameWin.raise();
    co_await WaitSeconds{0.1f};
    GameWin();
}

void GameControl::GameWin() {
    if (winStarted_)
        return;  // a bonus level won by its last kill and its countdown alike
    winStarted_ = true;
    show(AllCoinsText, AllCoins);
    // Saved and authored values may be near the 32-bit limits: every step
    // saturates rather than wrapping.
    const std::int32_t base = LevelBonuse ? CoinCount::mulSaturated(7, alleennemie) : 50;
    CoinsBonuse = base;
    show(CoinsBonusText, prefixed("+", kX3Bonus));
    startRoutine(LevelCompleted());
}

Routine GameControl::LevelCompleted() {
    if (!paid_) {
        EventController::gameWin.raise();
        payWin();
    }
    if (!panelShown_) {
        co_await WaitRealSeconds{1};
        showWinPanel();
    }
    if (!progressShown_) {
        co_await WaitRealSeconds{3};
        showProgress(true);
    }
}

void GameControl::payWin() {
    paid_ = true;
    // What the panel's count will show arriving: whole steps, so the last
    // one may pass the base. A base too small for a step is paid as it is.
    const CoinCount count(CoinsBonuse, 10);
    winPaid_ = count.step() > 0 ? CoinCount::payout(CoinsBonuse, 10) : std::max(CoinsBonuse, 0);
    uncounted_ = winPaid_;
    Singleton* profile = Singleton::_instance.get();
    if (!profile) {
        AllCoins = CoinCount::addSaturated(AllCoins, winPaid_);
        return;
    }
    const std::int64_t before = profile->coins;
    profile->level = CoinCount::addSaturated(LevelIndex, 1);
    // Both in one save: a quit or a kill from here on keeps the win whole.
    profile->addCoins(winPaid_);
    // A balance held at its top shows only what it could take in.
    uncounted_ = static_cast<std::int32_t>(profile->coins - before);
}

void GameControl::showWinPanel() {
    panelShown_ = true;
    setActiveIfAlive(WinPanel, true);
    // From its first frame the panel reads the paid coins as still to count
    // and the balance before the win: the two add up to the saved balance.
    showLeft();
    show(WinCoinsText, prefixed("of ", winPaid_));
    showCoins();
}

void GameControl::showLeft() {
    CoinsWin = uncounted_;
    show(CoinsWinText, CoinsWin);
}

void GameControl::showProgress(bool count) {
    progressShown_ = true;
    setActiveIfAlive(BGspecialProgress, true);
    EventController::gameWin.raise();
    if (count && uncounted_ > 0)
        count_ = startRoutine(SetupCoin());
    if (Singleton* profile = Singleton::_instance.get()) {
        profile->level = CoinCount::addSaturated(LevelIndex, 1);
        profile->save();
    }
}

Routine GameControl::SetupCoin() {
    // The base's step keeps the count's pace (10 steps for 50, 12 for a bonus
    // base of 56); what it counts down is what was paid, so the panel's two
    // figures add up to the saved balance at every step and end on it.
    const std::int32_t step = CoinCount(CoinsBonuse, 10).step();
    showLeft();
    for (int steps = 0; step > 0 && steps < CoinCount::kMaxSteps; ++steps) {
        co_await WaitRealSeconds{0.04f};
        if (uncounted_ <= 0)
            break;
        uncounted_ = std::max(CoinCount::addSaturated(uncounted_, -step), 0);
        showLeft();
        showCoins();
    }
    uncounted_ = 0;
    showLeft();
    showCoins();
    count_.reset();
}

bool GameControl::levelWon(const GameControl* control) {
    return Singleton::levelWon() || (control && control->won());
}

void GameControl::LevelBonuseFinished() {
    // The profile's state is left alone on this path, so this flag is what makes levelWon true
    // after a countdown.
    won_ = true;
    EventController::gameWin.raise();
    if (Singleton* profile = Singleton::_instance.get()) {
        profile->level = LevelIndex;
        profile->save();
    }
    GameWin();
}

// --- x3 bonus ---

void GameControl::GetBonuse() {
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kWinX3Coins));
    // Stays set for the rest of the scene. It lets VideoBonuseRewarded accept a reward and keeps
    // ContiniueWithoutBonuseReward from showing an interstitial.
    IsBonuseReward = true;
}

void GameControl::VideoBonuseRewarded(bool b) {
    if (!b || !IsBonuseReward)
        return;
    IsRewardedAfterWin = true;
    Button* button = bonusButton();
    if (!button)
        return;
    world().destroy(button->object());
    // The win's own coins are in already; the count that shows them stops,
    // and the win goes on to its progress screen.
    if (count_) {
        stopRoutine(*count_);
        count_.reset();
    }
    uncounted_ = 0;
    showLeft();
    winPaid_ = CoinCount::addSaturated(winPaid_, kX3Bonus);
    CoinsBonuse = winPaid_;
    show(WinCoinsText, prefixed("of ", winPaid_));
    if (Singleton* profile = Singleton::_instance.get())
        profile->addCoins(kX3Bonus);  // its save sets AllCoins again
    else
        AllCoins = CoinCount::addSaturated(AllCoins, kX3Bonus);
    showCoins();
    setActiveIfAlive(GreatJobText, true);
}

void GameControl::ContiniueWithoutBonuseReward(std::string /*s*/) {
    if (SharedFlags::Topen || IsBonuseReward)
        return;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowIntertiate(std::string(placements::kDefaultInterstitial));
}

// --- Leaving the level ---

void GameControl::RestartScene() {
    world().loadSceneAsync(world().activeScene());
}

void GameControl::LoadScene() {
    // Left before the progress screen came: the win's coins are in, and its
    // package step is taken now rather than lost.
    if (won_ && !progressShown_) {
        if (!winStarted_)
            GameWin();
        if (!paid_)
            payWin();
        showProgress(false);
    }
    world().loadScene(LevelScenes::next(world().sceneCount(), world().activeScene()));
    if (SharedFlags::nbtest == 1) {
        SharedFlags::skinSetter.reset();
        SharedFlags::nbtest = 0;
    }
}

}  // namespace sl::game
