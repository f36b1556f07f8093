// The advertising wrapper's calls into the SDK and its handling of the SDK's
// callbacks.
#include "game/ads/ads_manager.h"

#include <charconv>
#include <filesystem>

#include "engine/ads/ads_service.h"
#include "engine/assets/project.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/placements.h"
#include "game/common/event_controller.h"

namespace sl::game {

namespace {

// Passes the game's advert requests to the SDK and turns its rewarded-video callbacks into
// EventController events. Requests reach the service through sdk(), which gives null on a
// duplicate, so they test it first. onCreate has to settle whether this object is the duplicate
// before onEnable registers the listener and onStart initialises the service. Rewarded and
// interstitial requests share canShowInter: the first closes it, the second inverts it.
std::string errorText(const AdError& error) {
    return "code " + std::to_string(error.code) + ", " + error.description;
}

void adsLog(const std::string& line) {
    logLine("AdsManager: " + line);
}

/// The build index a scene name stands for, or -1.
int sceneIndexByName(World& world, std::string_view name) {
    int index = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // from_chars also succeeds on a leading number, so the end check matters: "12abc" stops at "a"
    // and goes on to the name lookup. A whole number outside the scene count gives -1 at once,
    // without trying file names.
    if (ec == std::errc() && end == name.data() + name.size())
        return index >= 0 && index < world.sceneCount() ? index : -1;
    std::string error;
    const auto project = Project::load(world.assets().root(), error);
    if (!project) {
        adsLog("cannot read the build list: " + error);
        return -1;
    }
    for (size_t i = 0; i < project->scenes.size(); ++i) {
        const std::string& file = project->scenes[i];
        // The first match in build order wins, so of two scenes with the same stem in different
        // folders only the full file entry reaches the later one.
        if (file == name || std::filesystem::path(file).stem().string() == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void AdsManager::describe(TypeBuilder<AdsManager>& t) {
    t.field("AdsState", &AdsManager::AdsState)
        .field("key", &AdsManager::key)
        .field("canShowInter", &AdsManager::canShowInter)
        .field("settings", &AdsManager::settings)
        .handler("ShowRewardVideo", &AdsManager::ShowRewardVideo)
        .handler("ShowIntertiate", &AdsManager::ShowIntertiate)
        .handler("ShowBanner", &AdsManager::ShowBanner)
        .handler("DestroyBanner", &AdsManager::DestroyBanner)
        .handler("GoToNextScene", &AdsManager::GoToNextScene);
}

// --- Lifecycle ---

void AdsManager::onCreate() {
    if (_instance && _instance.get() != this) {
        // Destroying the object is not enough to keep it quiet: while this flag is set, onEnable
        // registers nothing and sdk() gives null, which also stops onStart.
        duplicate_ = true;
        world().destroy(object());
        return;
    }
    _instance = this;
    world().keepOnLoad(object());
}

void AdsManager::onEnable() {
    if (duplicate_)
        return;
    // The service is remembered so that onDisable leaves the same one it joined, without calling
    // ensureAdsService again.
    listeningTo_ = &ensureAdsService(world());
    listeningTo_->addListener(*this);
}

// On a duplicate listeningTo_ is still null, so there is nothing to remove.
void AdsManager::onDisable() {
    if (listeningTo_)
        listeningTo_->removeListener(*this);
    listeningTo_ = nullptr;
}

void AdsManager::onStart() {
    AdsService* ads = sdk();
    if (!ads)
        return;
    ads->shouldTrackNetworkState(true);
    if (const BuildSettings* s = settings.get())
        ads->init(s->adsAppKey);
    else
        adsLog("no build settings: the SDK is not initialised");
    // Runs with or without build settings; only init depends on them.
    ads->validateIntegration();
}

AdsService* AdsManager::sdk() const {
    return duplicate_ ? nullptr : &ensureAdsService(world());
}

// --- Operations ---

bool AdsManager::VerifRewarded() {
    AdsService* ads = sdk();
    if (!ads)
        return false;
    const bool available = ads->isRewardedVideoAvailable();
    if (!available)
        ads->loadInterstitial();
    return available;
}

void AdsManager::ShowRewardVideo(std::string s) {
    AdsService* ads = sdk();
    if (!ads || !ads->isRewardedVideoAvailable())
        return;
    ads->showRewardedVideo(s);
    // With the gate closed, the next ShowIntertiate shows nothing: it asks for a load and opens
    // the gate again.
    canShowInter = false;
}

bool AdsManager::verifInter() {
    AdsService* ads = sdk();
    return ads && ads->isInterstitialReady();
}

void AdsManager::ShowIntertiate(std::string s) {
    AdsService* ads = sdk();
    // With an interstitial ready each time and the gate open at first, successive requests show,
    // reload, show, reload.
    if (ads && ads->isInterstitialReady() && canShowInter) {
        ads->showInterstitial(s);
        startRoutine(ReloadInterstitial());
    } else {
        // The reason is read before the gate is inverted below. With the gate closed the line says
        // "only reloads", even if none is ready either.
        adsLog(std::string("no interstitial shown for ") + s +
               (canShowInter ? " (none is ready)" : " (this request only reloads)") +
               "; loading one");
        if (ads)
            ads->loadInterstitial();
    }
    // Inverted even when nothing was shown: a request that finds the gate open but no advert ready
    // closes it, so the following request only reloads, even if an advert has arrived by then.
    canShowInter = !canShowInter;
}

void AdsManager::ShowBanner() {
    AdsService* ads = sdk();
    if (!ads)
        return;
    ads->loadBanner(BannerSize::Banner, BannerPosition::Bottom, placements::kBannerBottom);
    // Asked for straight after the load, without waiting for onBannerLoaded.
    ads->displayBanner();
}

void AdsManager::DestroyBanner() {
    if (AdsService* ads = sdk())
        ads->destroyBanner();
}

void AdsManager::GoToNextScene(std::string name) {
    const int index = sceneIndexByName(world(), name);
    if (index < 0) {
        adsLog("no scene called '" + name + "'");
        return;
    }
    // The routine carries the index, not the name, so the build list is read once per request.
    startRoutine(LoadAsync(index));
}

Routine AdsManager::ReloadInterstitial() {
    co_await WaitSeconds{5};
    // The service is looked up after the wait rather than held across it.
    if (AdsService* ads = sdk())
        ads->loadInterstitial();
}

Routine AdsManager::LoadAsync(int index) {
    // The routine keeps its share of the operation until it ends. The test comes before the wait,
    // so an operation that is already done costs no frame.
    std::shared_ptr<SceneOperation> operation = world().loadSceneAsync(index);
    while (!operation->isDone)
        co_await NextFrame{};
}

// --- Rewarded video callbacks ---

void AdsManager::rewardedStatus(const std::string& line) {
    // Each line replaces the one before; the earlier ones remain only in the log.
    AdsState = line;
    adsLog(line);
}

void AdsManager::onRewardedVideoAvailabilityChanged(bool available) {
    // Passes the SDK's availability on unchanged, so listeners hear both true and false.
    EventController::chnageButtonRewardRequest.raise(available);
    rewardedStatus(std::string("rewarded video available: ") + (available ? "true" : "false"));
}

void AdsManager::onRewardedVideoOpened() {
    rewardedStatus("rewarded video opened");
}

void AdsManager::onRewardedVideoRewarded(const AdPlacement& placement) {
    EventController::videoRewarded.raise(true);
    rewardedStatus("rewarded video rewarded: " + std::to_string(placement.rewardAmount) + " " +
                   placement.rewardName + " (placement " + placement.name + ")");
}

void AdsManager::onRewardedVideoClosed() {
    // Raised on every close, whether or not a reward was given, so a video that earned its reward
    // raises both true and false. A listener must not take false alone to mean that no reward
    // came.
    EventController::videoRewarded.raise(false);
    rewardedStatus("rewarded video closed");
}

void AdsManager::onRewardedVideoStarted() {
    rewardedStatus("rewarded video started");
}

void AdsManager::onRewardedVideoEnded() {
    rewardedStatus("rewarded video ended");
}

// Gives waiting screens the same false answer as a close, and also reports the reward button's
// availability as false.
void AdsManager::onRewardedVideoShowFailed(const AdError& error) {
    EventController::videoRewarded.raise(false);
    EventController::chnageButtonRewardRequest.raise(false);
    rewardedStatus("rewarded video show failed: " + errorText(error));
}

// Changes only the status line; a click raises no event and has no effect on the reward.
void AdsManager::onRewardedVideoClicked(const AdPlacement& placement) {
    rewardedStatus("rewarded video clicked: " + placement.rewardName);
}

// --- Interstitial, banner and impression callbacks: logged only ---

void AdsManager::onInterstitialReady() {
    adsLog("interstitial ready");
}

// Starts no new load. In this class the next one comes from ReloadInterstitial, VerifRewarded or
// ShowIntertiate.
void AdsManager::onInterstitialLoadFailed(const AdError& error) {
    adsLog("interstitial load failed: " + errorText(error));
}

void AdsManager::onInterstitialOpened() {
    adsLog("interstitial opened");
}

// Does not reload: the 5 s wait for the next load runs from the show request, not from the close.
void AdsManager::onInterstitialClosed() {
    adsLog("interstitial closed");
}

void AdsManager::onInterstitialShowSucceeded() {
    adsLog("interstitial show succeeded");
}

// Leaves the gate as ShowIntertiate set it, so a failed show still counts as a request.
void AdsManager::onInterstitialShowFailed(const AdError& error) {
    adsLog("interstitial show failed: " + errorText(error));
}

void AdsManager::onInterstitialClicked() {
    adsLog("interstitial clicked");
}

void AdsManager::onBannerLoaded() {
    adsLog("banner loaded");
}

void AdsManager::onBannerLoadFailed(const AdError& error) {
    adsLog("banner load failed: " + errorText(error));
}

void AdsManager::onBannerClicked() {
    adsLog("banner clicked");
}

void AdsManager::onBannerScreenPresented() {
    adsLog("banner screen presented");
}

void AdsManager::onBannerScreenDismissed() {
    adsLog("banner screen dismissed");
}

void AdsManager::onBannerLeftApplication() {
    adsLog("banner left the application");
}

void AdsManager::onImpressionSuccess(const ImpressionData& data) {
    adsLog("impression success: " + data.toString() + " " + data.allData());
}

}  // namespace sl::game
