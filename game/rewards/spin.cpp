// The lucky wheel.
#include "game/rewards/spin.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/coin_count.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"
#include "game/rewards/wheel_rules.h"

namespace sl::game {

namespace {

// Runs a prize wheel with a periodic free spin and a limited number of video spins. SetUp compares
// the saved dates with the clock on opening and either offers the free spin or starts the
// countdown. A spin draws its segment first, turns the wheel to it in Turning, and shows the prize
// while DisplayCount animates the coin text. The profile is credited only in Ok, which also dates
// a free spin and restarts its countdown. `isStartRotate` stays true from the start of the turn
// until Ok, blocking further spins.
const char* const kFreeSpinType = "tourne";

std::string plus(std::int32_t prize) {
    std::string text = "+";
    text += std::to_string(prize);
    return text;
}

// Ok and SetUp write the spin date with this culture, and SetUp hands the same one to the reader.
Culture cultureOf(World& world) {
    if (PlatformServices* platform = platformOf(world))
        return platform->culture();
    return Culture::defaultCulture();
}

}  // namespace

void Spin::describe(TypeBuilder<Spin>& t) {
    t.field("nbChoix", &Spin::nbChoix)
        .field("date", &Spin::date)
        .field("AnimationMoney", &Spin::AnimationMoney)
        .field("Timeobj", &Spin::Timeobj)
        .field("FreeSpinButton", &Spin::FreeSpinButton)
        .field("DailyButton", &Spin::DailyButton)
        .field("CoinsWin", &Spin::CoinsWin)
        .field("_watchButton", &Spin::_watchButton)
        .field("_watchButtonText", &Spin::_watchButtonText)
        .field("CoinsText", &Spin::CoinsText)
        .field("audio", &Spin::audio)
        .field("CloseButton", &Spin::CloseButton)
        .handler("click", &Spin::click)
        .handler("OnclickVideo", &Spin::OnclickVideo)
        .handler("Ok", &Spin::Ok);
}

// The date checks here take the time from this one source, so saved dates and later comparisons
// follow the same clock.
DateTime Spin::now() {
    if (PlatformServices* platform = platformOf(world()))
        return platform->now();
    return DateTime::now();
}

// True only if an ads manager exists, which is why OnclickVideo can use the instance without a
// null check after this returns true.
bool Spin::videoReady() const {
    AdsManager* ads = AdsManager::_instance.get();
    return ads && ads->VerifRewarded();
}

void Spin::showClose() {
    setActiveIfAlive(CloseButton, true);
}

// --- Opening ---

void Spin::onEnable() {
    SetUp();
    EventController::videoRewarded.join(*this, &Spin::VideoBonuseRewarded);
    if (Button* watch = _watchButton.get())
        watch->interactable = videoReady();
}

void Spin::onDisable() {
    EventController::videoRewarded.leave(*this, &Spin::VideoBonuseRewarded);
    // An answer that comes while the screen is closed is not heard: the request
    // dies with it rather than paying for a later video of another screen.
    IsWatched = false;
    // The handle is dropped as well as the routine; SetUp works out the remaining time from the
    // clock on the next opening.
    if (countdown_)
        stopRoutine(*countdown_);
    countdown_.reset();
}

void Spin::SetUp() {
    Singleton* profile = Singleton::_instance.get();
    const DateTime current = now();
    AllCoins = profile ? profile->coins : 0;
    showText(CoinsText, std::to_string(AllCoins));

    if (profile && profile->AdsspinDate > current) {
        // The clock went back past the period's start: the period counts from
        // now, saved, so it ends a day after it was first seen.
        logLine("Spin: the video spins' period starts later than now; counting from now");
        profile->AdsspinDate = current;
        profile->save();
    } else if (profile && current - profile->AdsspinDate > wheel::kVideoSpinPeriod) {
        // A profile whose period date is still the zero date also lands here, so its first opening
        // grants the full number of video spins.
        profile->AdsspinDate = current;
        profile->AdsSpinVideo = wheel::kVideoSpins;
        profile->save();
    }

    dateWait = wheel::countdownStart();
    const Culture culture = cultureOf(world());
    std::optional<DateTime> last;
    if (profile && !profile->spinDate.empty()) {
        last = wheel::readSpinDate(profile->spinDate, culture, current);
        if (!last)
            logLine("Spin: no culture reads spinDate '" + profile->spinDate +
                    "'; counted as never spun");
    }
    if (last && *last > current) {
        // The clock went back (or the text was written ahead): one period from
        // the first time this is seen, saved, so reopening never restarts it.
        logLine("Spin: the last free spin is later than now; counting from now");
        // With `last` equal to `current` the elapsed time is zero, so the code below takes the
        // countdown path with the whole period ahead.
        last = current;
        profile->spinDate = culture.format(current);
        profile->save();
    }
    if (!last || current - *last >= wheel::kFreeSpinPeriod) {
        // Never spun, or the period is over (also after a countdown that
        // stopped with the screen closed): no countdown stays on screen.
        clicked = last.value_or(wheel::countdownStart());
        logLine("Spin: last free spin " + (last ? culture.format(clicked) : std::string("never")));
        setActiveIfAlive(Timeobj, false);
        showText(date, kFreeSpinType);
        tour = true;
        return;
    }
    clicked = *last;
    logLine("Spin: last free spin " + culture.format(clicked));
    // These are differences of clock fields, not elapsed time, and may be negative. Last spin
    // 22:50:00 and now 06:20:00 give -16, -30 and 0, so the subtraction moves `dateWait` forward
    // by 16 h 30 min.
    const int h = current.hour() - clicked.hour();
    const int m = current.minute() - clicked.minute();
    const int s = current.second() - clicked.second();
    dateWait -= TimeSpan(h, m, s);
    startCountdown();
    tour = false;
}

void Spin::onUpdate() {
    Singleton* profile = Singleton::_instance.get();
    const std::int32_t left = profile ? profile->AdsSpinVideo : 0;
    if (Button* free = FreeSpinButton.get())
        free->interactable = tour && !isStartRotate;
    if (Button* daily = DailyButton.get())
        daily->interactable = !isStartRotate && left > 0 && videoReady();
    // A count outside this range leaves the previous text on the button; without a profile it
    // reads 0.
    if (left >= 0 && left <= wheel::kVideoSpins)
        showText(_watchButtonText, std::to_string(left) + " DAILY SPIN");
}

bool Spin::closeOnBack() {
    const Object* close = CloseButton.get();
    // With the close button hidden, as during a spin, back does nothing here; otherwise it runs
    // the same handlers as a press.
    if (!close || !close->activeInHierarchy())
        return true;
    if (Button* button = close->getComponent<Button>(); button && button->isInteractable())
        button->onClick.invoke();
    return true;
}

// --- Spins ---

void Spin::click() {
    setActiveIfAlive(CloseButton, false);
    // A refused click must bring the close button back, except during a spin, where Ok shows it
    // again after the result.
    if (!tour || isStartRotate) {
        if (!isStartRotate)
            showClose();
        return;
    }
    StartSpin();
    tour = false;
    logLine("Spin: free spin at " + cultureOf(world()).format(now()));
    // Marks the spin as free for Ok, which then starts a new waiting period. Video spins leave
    // `type` empty.
    type = kFreeSpinType;
}

void Spin::OnclickVideo() {
    Singleton* profile = Singleton::_instance.get();
    if (isStartRotate || !profile || profile->AdsSpinVideo <= 0)
        return;
    setActiveIfAlive(CloseButton, false);
    const bool ready = videoReady();
    // Set before the video is requested, so an answer raised during that call is still accepted.
    IsWatched = ready;
    if (ready)
        AdsManager::_instance->ShowRewardVideo(std::string(placements::kLuckywheelFreeSpin));
    // The spin is used up at the press, not at the reward: a video closed early does not give it
    // back.
    profile->AdsSpinVideo -= 1;
    profile->save();
    if (!ready)
        showClose();  // no answer will come
}

void Spin::VideoBonuseRewarded(bool b) {
    const bool asked = IsWatched;
    // Cleared before anything else, so one request accepts one answer, and rewards asked for by
    // other screens are ignored.
    IsWatched = false;
    if (!asked)
        return;
    if (b && !isStartRotate) {
        StartSpin();
        return;
    }
    if (!isStartRotate)
        showClose();
}

void Spin::StartSpin() {
    // Turning adds relative rotations, so each spin must start from the same angle for the step
    // count to end on the drawn segment.
    object().transform().setLocalRotation(Quat::identity());
    choix = world().random().range(0, wheel::kDrawnSegments);
    startRoutine(Turning());
}

Routine Spin::Turning() {
    isStartRotate = true;
    // Until the wheel has landed, Ok finds no result and pays nothing.
    resultWaiting_ = false;
    AudioSource* sound = audio.get();
    if (sound && sound->isLive()) {
        Singleton* profile = Singleton::_instance.get();
        sound->mute = profile && !profile->sound;
        sound->play();
    }
    const int total = wheel::totalSteps(nbChoix, choix);
    const float step = wheel::stepDegrees(nbChoix);
    for (int i = 0; i < total; ++i) {
        object().transform().rotate(Vec3::forward(), step);
        if (wheel::slowStep(i, total))
            co_await WaitSeconds{0.02f};
        else
            co_await WaitPhysicsStep{};
    }
    logLine("Spin: landed on " + std::to_string(choix));
    // Fetched again because the source may have gone during the waits of the turn.
    if (AudioSource* s = audio.get())
        s->stop();
    setActiveIfAlive(AnimationMoney, true);
    // A segment without a prize shows "+0" here, and Ok then credits nothing for it.
    const std::int32_t prize = wheel::prize(choix).value_or(0);
    showText(CoinsWin, plus(prize));
    CoinsValue = prize;
    resultWaiting_ = true;
    startRoutine(DisplayCount());
}

Routine Spin::DisplayCount() {
    co_await WaitRealSeconds{0.5f};
    CoinCount count(CoinsValue, 20);
    while (true) {
        co_await WaitRealSeconds{0.04f};
        if (count.finished()) {
            CoinsValue = 0;
            co_return;
        }
        // Only the displayed total moves here; the profile's coins are untouched, so confirming
        // before the count ends still pays the full prize.
        AllCoins = CoinCount::addSaturated(AllCoins, count.take());
        CoinsValue = count.remaining();
        showText(CoinsText, std::to_string(AllCoins));
        if (count.outOfSteps())
            co_return;
    }
}

void Spin::Ok() {
    if (!resultWaiting_) {
        // Nothing to confirm: no prize before a spin, none twice for one spin.
        if (!isStartRotate)
            showClose();
        return;
    }
    showClose();
    isStartRotate = false;
    resultWaiting_ = false;
    Singleton* profile = Singleton::_instance.get();
    // Looked up again from the segment, because DisplayCount runs `CoinsValue` down while it
    // animates.
    if (auto prize = wheel::prize(choix)) {
        showText(CoinsWin, plus(*prize));
        if (profile)
            profile->addCoins(*prize);
    }
    if (type == kFreeSpinType) {
        clicked = now();
        if (profile)
            profile->spinDate = cultureOf(world()).format(clicked);
        // A full period from the confirmation, also after an earlier countdown
        // ran down while the screen stayed open.
        dateWait = wheel::countdownStart();
        setActiveIfAlive(Timeobj, true);
        startCountdown();
    }
    type.clear();
    // addCoins has saved already, but before the new spin date was set; this save puts the date in
    // the file.
    if (profile)
        profile->save();
}

// --- Countdown ---

void Spin::startCountdown() {
    // Stops a running countdown first, since two at once would each take a second off `dateWait`
    // per tick.
    if (countdown_)
        stopRoutine(*countdown_);
    countdown_ = startRoutine(Countdown());
}

Routine Spin::Countdown() {
    while (true) {
        setActiveIfAlive(Timeobj, true);
        dateWait -= TimeSpan(0, 0, 1);
        co_await WaitRealSeconds{1};
        // The clock decides when the wait is over, while `dateWait` only feeds the text. Late
        // ticks can make the shown time lag but do not postpone the free spin beyond the next
        // check.
        if (now() - clicked >= wheel::kFreeSpinPeriod) {
            setActiveIfAlive(Timeobj, false);
            logLine("Spin: the free spin is ready again");
            // A prize waiting for its confirm button keeps it on screen.
            if (!resultWaiting_)
                setActiveIfAlive(AnimationMoney, false);
            showText(date, kFreeSpinType);
            tour = true;
            if (Button* free = FreeSpinButton.get())
                free->interactable = true;
            // Forgets the handle of this ending routine, so startCountdown and onDisable do not
            // try to stop it later.
            countdown_.reset();
            co_return;
        }
        showText(date, wheel::countdownText(dateWait));
    }
}

}  // namespace sl::game
