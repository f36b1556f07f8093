// The simulated advertising SDK: queue, loads, shows and the banner.
#include "engine/ads/ads_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

namespace {
// Chances and delays of the realistic default blend (seconds of real time).
constexpr float kRewardedFillRate = 0.9f;
constexpr float kInterstitialFillRate = 0.9f;
constexpr float kRewardChance = 0.85f;  // the rest: 10 % closed early, 5 % failed
// resolveOutcome() stacks this on kRewardChance, so the two must add up to less than 1 for a
// failure to remain possible.
constexpr float kCloseChance = 0.10f;
// A countdown this close to zero has run out (float frame times add up unevenly).
constexpr float kCountdownEpsilon = 1e-5f;
}  // namespace

AdsService::AdsService(World& world, AdsBehaviour behaviour)
    : world_(world), behaviour_(behaviour) {}

// --- Queue and listeners ---

void AdsService::post(std::function<void()> run, double delay) {
    // An item posted in frame 10 is stamped with frame 11, so present() holds it back in the frame
    // that asked even when the delay is zero. The sequence number keeps items with equal times in
    // the order they were posted.
    const Time& t = world_.time();
    queue_.push_back(
        {t.frameCount + 1, t.unscaledTime + std::max(0.0, delay), seq_++, std::move(run)});
}

template <class F>
void AdsService::notify(F f) {
    // Counts deliveries in progress, so removeListener() knows when it must not shift the list.
    ++notifying_;
    // The count is fixed before the loop, so a listener added by a callback waits for the next
    // delivery. Indexes are used because such an addition can reallocate the vector and would
    // invalidate iterators.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
        if (AdsListener* l = listeners_[i])
            f(*l);
    }
    // Emptied slots are erased only when the outermost delivery ends, because erasing earlier
    // would shift the entries under a loop still running.
    if (--notifying_ == 0)
        std::erase(listeners_, nullptr);
}

// Adding the same listener twice has no effect. Only its address is kept, so it must be removed
// before it is destroyed.
void AdsService::addListener(AdsListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AdsService::removeListener(AdsListener& listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (it == listeners_.end())
        return;
    // Erasing here would move later listeners down one slot, and the running loop would skip one
    // of them.
    if (notifying_ > 0)
        *it = nullptr;  // compacted once the delivery is over
    else
        listeners_.erase(it);
}

void AdsService::present() {
    const Time& t = world_.time();
    const int64_t frame = t.frameCount;
    // The small slack lets an item run in this frame when its due time and the clock differ only
    // by rounding.
    const double now = t.unscaledTime + 1e-9;
    // Due items in time order; those posted while running wait for the next frame.
    while (true) {
        // The queue's size stands for "nothing due found".
        size_t best = queue_.size();
        for (size_t i = 0; i < queue_.size(); ++i) {
            const Item& it = queue_[i];
            // Both gates must pass: the frame gate stops same-frame answers, the time gate serves
            // the delay.
            if (it.frame > frame || it.time > now)
                continue;
            if (best == queue_.size() || it.time < queue_[best].time ||
                (it.time == queue_[best].time && it.seq < queue_[best].seq))
                best = i;
        }
        if (best == queue_.size())
            break;
        // The callable is moved out and its entry erased before it runs, since running it may post
        // new items and reallocate the queue.
        auto run = std::move(queue_[best].run);
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(best));
        run();
    }
    // The opening frame's delta is not counted. With a duration of 1 s and frames of 0.25 s, an
    // advert opened in frame 10 runs out in frame 14. The test on the remaining time keeps an
    // ended countdown from ending again while a window waits for the viewer.
    if (show_ && show_->opened && !show_->closing && show_->openedFrame < frame &&
        show_->remaining > 0) {
        show_->remaining -= t.unscaledDeltaTime;
        if (show_->remaining <= kCountdownEpsilon)
            countdownEnded();
    }
}

// --- Behaviour and set-up ---

void AdsService::setBehaviour(const AdsBehaviour& behaviour) {
    // The old value is kept to see which availability modes really changed; setting the same mode
    // again leaves a load under way alone. Outcome and duration are read when a show opens and
    // order when it finishes, so changes to them need no step here.
    AdsBehaviour old = behaviour_;
    behaviour_ = behaviour;
    logLine("ads: behaviour " + behaviour_.toString());
    if (old.rewarded != behaviour_.rewarded)
        rewardedModeChanged();
    if (old.interstitial != behaviour_.interstitial)
        interstitialModeChanged();
}

bool AdsService::applySettings(std::string_view settings, std::string* error) {
    // Settings go into a copy and then through setBehaviour(), so a changed mode also restarts its
    // loads.
    AdsBehaviour b = behaviour_;
    if (!b.apply(settings, error))
        return false;
    setBehaviour(b);
    return true;
}

void AdsService::init(std::string_view appKey) {
    if (initialised_) {
        logLine("ads: already initialised");
        return;
    }
    // A refusal leaves the service uninitialised, so a later call with a key can still succeed.
    if (appKey.empty()) {
        logLine("ads: initialisation refused: empty application key");
        return;
    }
    // Must be set before the two mode calls below, which return early on an uninitialised service.
    initialised_ = true;
    logLine("ads: initialised with application key '" + std::string(appKey) + "' (" +
            behaviour_.toString() + ")");
    rewardedModeChanged();
    interstitialModeChanged();
}

void AdsService::validateIntegration() {
    logLine(std::string("ads: integration: simulated SDK; rewarded video, interstitial and "
                        "banner adapters verified") +
            (initialised_ ? "" : "; the SDK is not initialised yet"));
}

void AdsService::setNetworkAvailable(bool online) {
    if (online_ == online)
        return;
    online_ = online;
    // Before init() only the flag is recorded; the loads that init() starts will read it.
    if (!initialised_)
        return;
    // The queued answers compare this with the current generation, so one posted under an earlier
    // rewarded mode does nothing.
    uint64_t gen = rewardedGen_;
    if (!online) {
        // Without tracking, a video that was available stays available while offline.
        if (trackNetwork_)
            post([this, gen] {
                if (gen == rewardedGen_)
                    setRewardedAvailable(false);
            });
        return;
    }
    // Ready mode brings the video back in the next frame and mix mode starts a load, unless one is
    // already waiting. None mode needs nothing.
    if (behaviour_.rewarded == AdsBehaviour::Availability::Ready)
        post([this, gen] {
            if (gen == rewardedGen_ && online_)
                setRewardedAvailable(true);
        });
    else if (mix(behaviour_.rewarded) && !rewardedAvailable_)
        scheduleRewardedLoad(0.5f, 2.5f);
}

// --- Rewarded video ---

void AdsService::setRewardedAvailable(bool available) {
    // Listeners hear only real changes. The flag is updated before they are told, so a query from
    // the callback reads the new value.
    if (rewardedAvailable_ == available)
        return;
    rewardedAvailable_ = available;
    notify([&](AdsListener& l) { l.onRewardedVideoAvailabilityChanged(available); });
}

void AdsService::scheduleRewardedLoad(float minDelay, float maxDelay) {
    // At most one load waits at a time; further requests are absorbed by it.
    if (rewardedLoading_ || !initialised_)
        return;
    rewardedLoading_ = true;
    uint64_t gen = rewardedGen_;
    post(
        [this, gen] {
            // A stale load leaves the loading flag alone, because by now the flag belongs to the
            // newer generation.
            if (gen != rewardedGen_)
                return;
            // Must be cleared before the retry below, which would otherwise return at once and end
            // the chain of loads.
            rewardedLoading_ = false;
            if (online_ && world_.random().value() < kRewardedFillRate)
                setRewardedAvailable(true);
            else
                scheduleRewardedLoad(3, 6);  // no fill or no network: try again later
        },
        world_.random().range(minDelay, maxDelay));
}

void AdsService::rewardedModeChanged() {
    // Raising the generation cancels each queued load or availability change from the earlier
    // mode, which is why the loading flag can be cleared with it.
    ++rewardedGen_;
    rewardedLoading_ = false;
    if (!initialised_)
        return;
    uint64_t gen = rewardedGen_;
    switch (behaviour_.rewarded) {
        case AdsBehaviour::Availability::Ready:
            post([this, gen] {
                if (gen == rewardedGen_ && online_)
                    setRewardedAvailable(true);
            });
            break;
        case AdsBehaviour::Availability::None:
            // Posted rather than applied at once, so listeners hear of the loss in a later frame
            // like any other answer.
            post([this, gen] {
                if (gen == rewardedGen_)
                    setRewardedAvailable(false);
            });
            break;
        case AdsBehaviour::Availability::Mix:
            // A video already available is kept on a change to mix; only a missing one needs a
            // load.
            if (!rewardedAvailable_)
                scheduleRewardedLoad(0.5f, 2.5f);
            break;
    }
}

bool AdsService::isRewardedVideoAvailable() const {
    // False from the moment any show is requested, even though the availability flag itself may
    // still be set.
    return initialised_ && rewardedAvailable_ && !show_;
}

void AdsService::postShowFailed(AdKind kind, int code, std::string description) {
    logLine("ads: show refused: " + description);
    // The error is captured by value because the answer runs in a later frame. The log line comes
    // first, as the description is moved away here.
    post([this, kind, err = AdError{code, std::move(description)}] {
        if (kind == AdKind::Rewarded)
            notify([&](AdsListener& l) { l.onRewardedVideoShowFailed(err); });
        else
            notify([&](AdsListener& l) { l.onInterstitialShowFailed(err); });
    });
}

void AdsService::showRewardedVideo(std::string_view placement) {
    // The order of the checks decides which error is reported: not initialised, then already
    // showing, then no fill.
    if (!initialised_)
        return postShowFailed(AdKind::Rewarded, ad_error::kNotInitialised,
                              "the SDK is not initialised");
    if (show_)
        return postShowFailed(AdKind::Rewarded, ad_error::kAlreadyShowing,
                              "an advert is already showing");
    if (!rewardedAvailable_)
        return postShowFailed(AdKind::Rewarded, ad_error::kNoFill, "no video to show");
    // The slot is taken at once, so a second request in the same frame is refused, although
    // isShowing() stays false until the advert opens.
    show_ = Show{AdKind::Rewarded, std::string(placement)};
    uint64_t gen = ++showGen_;
    post([this, gen] {
        // The generation ties this item to its own show, so it cannot open a later one.
        if (show_ && showGen_ == gen)
            openShow();
    });
}

// --- Interstitial ---

bool AdsService::isInterstitialReady() const {
    return initialised_ && interstitialReady_ && !show_;
}

void AdsService::interstitialModeChanged() {
    ++interstitialGen_;
    interstitialLoading_ = false;
    if (!initialised_)
        return;
    switch (behaviour_.interstitial) {
        case AdsBehaviour::Availability::Ready:
            // Ready mode loads by itself, without waiting for loadInterstitial().
            rearmInterstitial();
            break;
        case AdsBehaviour::Availability::None:
            // Dropped without a callback; isInterstitialReady() simply turns false.
            interstitialReady_ = false;
            break;
        case AdsBehaviour::Availability::Mix:
            // Mix keeps a loaded interstitial and otherwise waits for loadInterstitial().
            break;
    }
}

void AdsService::loadInterstitial() {
    if (!initialised_) {
        post([this] {
            AdError err{ad_error::kNotInitialised, "the SDK is not initialised"};
            notify([&](AdsListener& l) { l.onInterstitialLoadFailed(err); });
        });
        return;
    }
    if (interstitialReady_ || interstitialLoading_)
        return;
    interstitialLoading_ = true;
    uint64_t gen = interstitialGen_;
    // Only mix draws a delay; the other modes answer in the next frame.
    double delay = mix(behaviour_.interstitial) ? world_.random().range(0.5f, 2.0f) : 0.0;
    post([this, gen] { finishInterstitialLoad(gen); }, delay);
}

void AdsService::finishInterstitialLoad(uint64_t generation) {
    if (generation != interstitialGen_)
        return;
    // Cleared before listeners are told, so one that hears of a failure can ask for another load
    // from its callback.
    interstitialLoading_ = false;
    AdError err{ad_error::kNoFill, "no interstitial to load"};
    bool ok = false;
    // The network is checked first, so being offline fails the load even in ready mode.
    if (!online_) {
        err = {ad_error::kNoNetwork, "no network connection"};
    } else {
        switch (behaviour_.interstitial) {
            case AdsBehaviour::Availability::Ready:
                ok = true;
                break;
            case AdsBehaviour::Availability::None:
                break;
            case AdsBehaviour::Availability::Mix:
                ok = world_.random().value() < kInterstitialFillRate;
                break;
        }
    }
    if (ok) {
        interstitialReady_ = true;
        notify([](AdsListener& l) { l.onInterstitialReady(); });
    } else {
        notify([&](AdsListener& l) { l.onInterstitialLoadFailed(err); });
    }
}

void AdsService::rearmInterstitial() {
    // Always ready: once one is used up the next is in place at once.
    if (behaviour_.interstitial != AdsBehaviour::Availability::Ready || interstitialReady_ ||
        interstitialLoading_)
        return;
    // The load goes through the usual path, so listeners hear onInterstitialReady for each refill
    // without having asked for it.
    interstitialLoading_ = true;
    uint64_t gen = interstitialGen_;
    post([this, gen] { finishInterstitialLoad(gen); });
}

void AdsService::showInterstitial(std::string_view placement) {
    if (!initialised_)
        return postShowFailed(AdKind::Interstitial, ad_error::kNotInitialised,
                              "the SDK is not initialised");
    if (show_)
        return postShowFailed(AdKind::Interstitial, ad_error::kAlreadyShowing,
                              "an advert is already showing");
    if (!interstitialReady_)
        return postShowFailed(AdKind::Interstitial, ad_error::kNotReady, "no interstitial loaded");
    interstitialReady_ = false;  // an interstitial is shown once
    show_ = Show{AdKind::Interstitial, std::string(placement)};
    uint64_t gen = ++showGen_;
    post([this, gen] {
        if (show_ && showGen_ == gen)
            openShow();
    });
}

// --- Shows ---

AdsService::Outcome AdsService::resolveOutcome() {
    if (behaviour_.outcome != Outcome::Mix)
        return behaviour_.outcome;
    // One draw decides between all three outcomes: 0.80 is below 0.85 and gives a reward, 0.90 is
    // below 0.95 and closes early, 0.97 fails. A fixed outcome returns above without using a
    // random number.
    float v = world_.random().value();
    if (v < kRewardChance)
        return Outcome::Reward;
    if (v < kRewardChance + kCloseChance)
        return Outcome::Close;
    return Outcome::Fail;
}

void AdsService::openShow() {
    Show& s = *show_;
    s.outcome = resolveOutcome();
    // Copied because the failure branch destroys the show that s refers to.
    const AdKind kind = s.kind;
    if (s.outcome == Outcome::Fail) {
        // The slot is freed before the callbacks, so a listener can request another show from the
        // failure callback.
        show_.reset();
        AdError err{ad_error::kPlaybackFailed, "the advert could not be played"};
        if (kind == AdKind::Rewarded) {
            notify([&](AdsListener& l) { l.onRewardedVideoShowFailed(err); });
        } else {
            notify([&](AdsListener& l) { l.onInterstitialShowFailed(err); });
            rearmInterstitial();
        }
        return;
    }
    // The show's state is filled in before any callback, so listeners that query isShowing() or
    // remainingSeconds() get the right answer.
    s.opened = true;
    s.openedFrame = world_.time().frameCount;
    s.remaining = behaviour_.duration;
    ImpressionData data;
    data.adUnit = kind == AdKind::Rewarded ? "rewarded_video" : "interstitial";
    data.placement = s.placement;
    data.revenue = kind == AdKind::Rewarded ? 0.012 : 0.008;
    const uint64_t gen = showGen_;
    if (kind == AdKind::Rewarded) {
        notify([](AdsListener& l) { l.onRewardedVideoOpened(); });
        notify([](AdsListener& l) { l.onRewardedVideoStarted(); });
    } else {
        notify([](AdsListener& l) { l.onInterstitialOpened(); });
        notify([](AdsListener& l) { l.onInterstitialShowSucceeded(); });
    }
    notify([&](AdsListener& l) { l.onImpressionSuccess(data); });
    // Checks that the same show is still up after the callbacks. With a duration of 0 the
    // countdown ends here, in the opening frame, since present() skips shows with no time left.
    if (show_ && showGen_ == gen && show_->remaining <= kCountdownEpsilon)
        countdownEnded();
}

void AdsService::countdownEnded() {
    // Requires a current show. Zero stops present() from counting it down again.
    show_->remaining = 0;
    // The early-leave outcome applies only with auto-close on; in a window the viewer's own
    // close() decides.
    if (autoClose_ && show_->outcome == Outcome::Close) {
        finishShow(false);  // the viewer left before the end
        return;
    }
    const uint64_t gen = showGen_;
    if (show_->kind == AdKind::Rewarded) {
        // Set before the callback so that rewardEarned() is already true when "ended" arrives.
        // Interstitials never earn.
        show_->earned = true;
        notify([](AdsListener& l) { l.onRewardedVideoEnded(); });
    }
    // A listener may call close() from the "ended" callback. The queued close then finishes the
    // show, and finishing it here as well would cut that short.
    if (autoClose_ && show_ && showGen_ == gen && !show_->closing)
        finishShow(show_->earned);
}

void AdsService::finishShow(bool rewarded) {
    // The show is moved out and its slot emptied before any callback, so listeners see no advert
    // on screen and can request the next one.
    Show s = std::move(*show_);
    show_.reset();
    if (s.kind == AdKind::Interstitial) {
        notify([](AdsListener& l) { l.onInterstitialClosed(); });
        rearmInterstitial();
        return;
    }
    AdPlacement placement{s.placement};
    auto reward = [&] { notify([&](AdsListener& l) { l.onRewardedVideoRewarded(placement); }); };
    auto closed = [](AdsListener& l) { l.onRewardedVideoClosed(); };
    // Without a reward the order setting does not matter: only "closed" is sent.
    if (rewarded && behaviour_.order == AdsBehaviour::Order::RewardFirst) {
        reward();
        notify(closed);
    } else {
        notify(closed);
        if (rewarded)
            reward();
    }
    if (mix(behaviour_.rewarded)) {
        // The video is used up; the next one takes a moment to load.
        setRewardedAvailable(false);
        scheduleRewardedLoad(1, 3);
    }
}

bool AdsService::isShowing() const {
    return show_ && show_->opened;
}

AdKind AdsService::showingKind() const {
    // Falls back to Rewarded when there is no show, so the result means something only while one
    // exists.
    return show_ ? show_->kind : AdKind::Rewarded;
}

const std::string& AdsService::showingPlacement() const {
    // A static string gives the returned reference something lasting to point to. A reference to a
    // real placement lasts only as long as its show.
    static const std::string none;
    return show_ ? show_->placement : none;
}

float AdsService::remainingSeconds() const {
    return isShowing() ? std::max(0.0f, show_->remaining) : 0.0f;
}

bool AdsService::rewardEarned() const {
    return show_ && show_->earned;
}

void AdsService::close() {
    if (!isShowing() || show_->closing)
        return;
    // Stops the countdown in present() and makes repeated calls do nothing.
    show_->closing = true;
    uint64_t gen = showGen_;
    post([this, gen] {
        // Whether the reward was earned is read when this item runs, not when close() was called.
        if (show_ && showGen_ == gen)
            finishShow(show_->earned);
    });
}

void AdsService::clickAd() {
    if (!isShowing())
        return;
    // Kind and placement are copied because the show may be over when the click is delivered.
    AdKind kind = show_->kind;
    AdPlacement placement{show_->placement};
    post([this, kind, placement] {
        if (kind == AdKind::Rewarded)
            notify([&](AdsListener& l) { l.onRewardedVideoClicked(placement); });
        else
            notify([](AdsListener& l) { l.onInterstitialClicked(); });
    });
}

// --- Banner ---

void AdsService::loadBanner(BannerSize size, BannerPosition position, std::string_view placement) {
    // A newer load or destroyBanner() overtakes this one: of two loads requested in one frame,
    // only the second is answered.
    uint64_t gen = ++bannerGen_;
    bannerLoaded_ = false;
    // Set at the call, not when the load completes, so hideBanner() in between keeps the loaded
    // banner hidden.
    bannerDisplayed_ = true;
    bannerSize_ = size;
    bannerPosition_ = position;
    bannerPlacement_ = std::string(placement);
    post([this, gen] {
        if (gen != bannerGen_)
            return;
        // Set-up and network are judged when the answer is due, so an init() made right after this
        // call still counts.
        if (!initialised_ || !online_) {
            AdError err = initialised_
                              ? AdError{ad_error::kNoNetwork, "no network connection"}
                              : AdError{ad_error::kNotInitialised, "the SDK is not initialised"};
            notify([&](AdsListener& l) { l.onBannerLoadFailed(err); });
            return;
        }
        bannerLoaded_ = true;
        notify([](AdsListener& l) { l.onBannerLoaded(); });
    });
}

void AdsService::displayBanner() {
    // Only a wish to display: the banner becomes visible once it is also loaded.
    bannerDisplayed_ = true;
}

void AdsService::hideBanner() {
    bannerDisplayed_ = false;
}

void AdsService::destroyBanner() {
    ++bannerGen_;  // a load under way is dropped
    bannerLoaded_ = false;
    bannerDisplayed_ = false;
}

void AdsService::clickBanner(bool leavesApplication) {
    // Visibility is checked at the tap, not again at delivery, so a banner hidden in between still
    // reports the click.
    if (!bannerVisible())
        return;
    post([this, leavesApplication] {
        notify([](AdsListener& l) { l.onBannerClicked(); });
        if (leavesApplication) {
            notify([](AdsListener& l) { l.onBannerLeftApplication(); });
        } else {
            // The simulated screen opens and closes within one delivery.
            notify([](AdsListener& l) { l.onBannerScreenPresented(); });
            notify([](AdsListener& l) { l.onBannerScreenDismissed(); });
        }
    });
}

AdsService& ensureAdsService(World& world) {
    if (auto* s = world.system<AdsService>())
        return *s;
    return world.addSystem<AdsService>(world);
}

}  // namespace sl
