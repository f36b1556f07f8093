// The first scene: terms of use, loading animation and the level scene load.
#include "game/screens/level_managment.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/common/object_helpers.h"
#include "game/level/level_scenes.h"
#include "game/profile/preference_keys.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Chooses at start between showing the terms and going straight to the loading animation. The
// stored acceptance is read on enabling, ahead of the start step that branches on it. A stored
// acceptance and a press of the accept button both end in the same scene routine, which waits and
// then loads the level's scene.
void levelManagment::describe(TypeBuilder<levelManagment>& t) {
    t.field("TermsOf", &levelManagment::TermsOf)
        .field("Animation", &levelManagment::Animation)
        .field("url", &levelManagment::url)
        .field("settings", &levelManagment::settings)
        .handler("OpenUrl", &levelManagment::OpenUrl)
        .handler("AcceptTerms", &levelManagment::AcceptTerms)
        .handler("OnchargeScene", &levelManagment::OnchargeScene);
}

// Without build settings, `url` keeps the value its field was given.
void levelManagment::onCreate() {
    if (const BuildSettings* s = settings.get())
        url = s->termsUrl;
}

void levelManagment::onEnable() {
    PlatformServices* platform = platformOf(world());
    // With no platform there are no preferences to read, so the terms count as not accepted and
    // are shown.
    isAccepted = platform && PreferenceKeys::termsAccepted(platform->preferences());
}

void levelManagment::onStart() {
    Singleton* profile = Singleton::_instance.get();
    logLine(std::to_string(profile ? profile->level : 0));
    if (isAccepted) {
        setActiveIfAlive(Animation, true);
        startSceneRoutine();
    } else {
        setActiveIfAlive(TermsOf, true);
    }
}

void levelManagment::OpenUrl() {
    PlatformServices* platform = platformOf(world());
    if (!platform) {
        logLine("levelManagment: no platform to open the terms page with");
        return;
    }
    if (!platform->urls().open(url))
        logLine("levelManagment: the terms page was not opened");
}

void levelManagment::AcceptTerms() {
    // Without a platform the acceptance is not stored, but it still holds for this object and
    // loading goes on.
    if (PlatformServices* platform = platformOf(world()))
        platform->preferences().setInt(PreferenceKeys::terms, 1);
    isAccepted = true;
    setActiveIfAlive(Animation, true);
    setActiveIfAlive(TermsOf, false);
    startSceneRoutine();
}

void levelManagment::OnchargeScene() {
    world().loadSceneAsync(levelScene());
}

int levelManagment::levelScene() const {
    Singleton* profile = Singleton::_instance.get();
    // Without a profile the scene is chosen as for level 0.
    return LevelScenes::forLevel(world().sceneCount(), profile ? profile->level : 0);
}

void levelManagment::startSceneRoutine() {
    // A second press (or an accept after an automatic start) must not queue a
    // second load.
    if (sceneRoutineStarted_)
        return;
    // Nothing clears this flag, so one object starts the routine at most once.
    sceneRoutineStarted_ = true;
    startRoutine(SceneRoutine());
}

Routine levelManagment::SceneRoutine() {
    co_await WaitSeconds{2.5f};
    // The scene is picked after the wait, so the profile's level at that moment counts, not the
    // one at the start.
    world().loadScene(levelScene());
}

}  // namespace sl::game
