// The first scene's controller: shows the terms of use until the player
// accepts them, then loads the scene of the level to play after 2.5 s of
// loading animation.
#pragma once

#include <string>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/common/build_settings.h"

namespace sl::game {

/// The terms count as accepted once the preference "terms" exists. The level
/// scene loaded is the one for the profile's level (LevelScenes::forLevel):
/// its build index, kept inside the build list.
class levelManagment : public Component {
public:
    /// Terms panel with its accept button and a link to the full terms.
    Ref<Object> TermsOf;
    /// Loading animation shown while the level scene is prepared.
    Ref<Object> Animation;
    /// Address of the full terms page; the build setting `termsUrl` when the
    /// settings are named.
    std::string url;
    /// The build settings ("settings").
    AssetRef<BuildSettings> settings;

    /// Link button: opens `url` in the browser (http and https only).
    void OpenUrl();
    /// Accept button: stores "terms" = 1, shows the loading animation, hides the
    /// terms and starts the scene routine.
    void AcceptTerms();
    /// Starts loading the level scene in the background.
    void OnchargeScene();

    bool accepted() const { return isAccepted; }

    static void describe(TypeBuilder<levelManagment>& t);

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;

private:
    /// Scaled time: 2.5 s, then the level scene.
    Routine SceneRoutine();
    void startSceneRoutine();
    int levelScene() const;

    bool isAccepted = false;
    bool sceneRoutineStarted_ = false;
};

}  // namespace sl::game
