// The lucky wheel screen: a free spin every 4 hours with its countdown, up to
// 5 spins for videos per day, the wheel's turn and sound, the prize counted
// into the displayed balance, and the payment when the player confirms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/platform/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/seams.h"

namespace sl::game {

/// On the wheel itself, whose object turns about its forward axis. The
/// bookkeeping lives in the profile: `spinDate` (the last confirmed free spin,
/// in the culture's general date-and-time text), `AdsSpinVideo` and
/// `AdsspinDate` (video spins left and the start of their period).
///
/// Only a result that waits for confirmation is paid, once; the close button
/// comes back whenever no spin is under way. The back key closes the screen
/// as that button does, and while it is hidden (a spin or a video under way,
/// a prize to confirm) it is taken and does nothing: leaving the game then
/// would lose the spin and its prize.
class Spin : public Component, public BackClosable {
public:
    /// Segments on the wheel; the prizes follow the wheel's prize table.
    std::int32_t nbChoix = 8;
    /// Countdown text, or "tourne" when the free spin is ready again.
    Ref<Text> date;
    /// The prize animation, holding the prize text and the confirm button.
    Ref<Object> AnimationMoney;
    /// The countdown display.
    Ref<Object> Timeobj;
    Ref<Button> FreeSpinButton;
    /// Spin for a video.
    Ref<Button> DailyButton;
    /// "+" and the prize.
    Ref<Text> CoinsWin;
    /// The video button, clickable from video availability when the screen opens.
    Ref<Button> _watchButton;
    /// "0 DAILY SPIN" … "5 DAILY SPIN".
    Ref<Text> _watchButtonText;
    /// Displayed balance; runs ahead of the profile until the prize is confirmed.
    Ref<Text> CoinsText;
    /// The wheel's sound while it turns.
    Ref<AudioSource> audio;
    /// Hidden while a spin is under way.
    Ref<Object> CloseButton;

    /// Free spin (when one is available).
    void click();
    /// Spin for a video: costs one of the period's video spins at the click.
    void OnclickVideo();
    /// Confirms the result: pays it, and after the free spin starts its countdown.
    void Ok();
    /// On `videoRewarded`: spins when this screen asked and the answer is true.
    void VideoBonuseRewarded(bool b);
    bool closeOnBack() override;

    // What the screen shows, for tests and the automation.
    bool freeSpinAvailable() const { return tour; }
    /// The wheel is turning, or its result waits for confirmation.
    bool spinning() const { return isStartRotate; }
    bool resultWaiting() const { return resultWaiting_; }
    int prizeIndex() const { return choix; }
    std::int32_t displayedCoins() const { return AllCoins; }
    DateTime lastFreeSpin() const { return clicked; }
    DateTime countdownClock() const { return dateWait; }
    bool videoRequested() const { return IsWatched; }

    static void describe(TypeBuilder<Spin>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void SetUp();
    void StartSpin();
    /// Turns the wheel three turns and `choix` segments, then shows the prize.
    Routine Turning();
    /// Real time: the prize counted into the displayed balance in 20 steps.
    Routine DisplayCount();
    /// Real time: one tick a second until the free spin is due again.
    Routine Countdown();
    void startCountdown();
    void showClose();
    DateTime now();
    bool videoReady() const;

    bool tour = true;
    int choix = 0;
    DateTime clicked;
    DateTime dateWait;
    bool isStartRotate = false;
    std::string type;
    std::int32_t CoinsValue = 0;
    std::int32_t AllCoins = 0;
    bool IsWatched = false;
    bool resultWaiting_ = false;
    std::optional<RoutineId> countdown_;
};

}  // namespace sl::game
