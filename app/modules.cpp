// The one place that knows every module the program is made of.
#include "app/modules.h"

#include "engine/ads/ads_service.h"
#include "engine/anim/anim_registration.h"
#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_registration.h"
#include "engine/camera/camera_system.h"
#include "engine/input/input_registration.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_collider_source.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/culture.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_registration.h"
#include "engine/ui/ui_system.h"
#include "game/core/automation_report.h"
#include "game/core/game_core_registration.h"
#include "game/core/profile_report.h"

namespace sl::app {

namespace {

CommandError toCommandError(const UiResult& r) {
    if (r.ok)
        return std::nullopt;
    return r.error;
}

/// `tap`: an object path, or Component.method naming a bound button.
CommandError tap(World& world, std::string_view target, std::optional<std::string> arg) {
    UiSystem* ui = world.system<UiSystem>();
    if (!ui)
        return "no interface";
    if (Object* o = world.find(target, true)) {
        if (arg)
            return "an object path takes no argument";
        return toCommandError(ui->tapObject(*o));
    }
    auto dot = target.find('.');
    if (dot == std::string_view::npos || target.find('/') != std::string_view::npos)
        return "no object at '" + std::string(target) + "'";
    std::optional<std::string_view> a;
    if (arg)
        a = *arg;
    return toCommandError(ui->tapBound(target.substr(0, dot), target.substr(dot + 1), a));
}

CommandError slide(World& world, std::string_view path, float value) {
    UiSystem* ui = world.system<UiSystem>();
    if (!ui)
        return "no interface";
    Object* o = world.find(path, true);
    if (!o)
        return "no object at '" + std::string(path) + "'";
    return toCommandError(ui->slide(*o, value));
}

}  // namespace

void registerComponents(ComponentRegistry& registry) {
    registerRenderComponents(registry);
    registerCameraComponents(registry);
    registerPhysicsComponents(registry);
    registerNavComponents(registry);
    registerUiComponents(registry);
    registerInputComponents(registry);
    registerAnimComponents(registry);
    registerAudioComponents(registry);
    game::registerGameCoreComponents(registry);
}

bool installModules(World& world, const Options& options, AutomationHooks& hooks,
                    std::string& error) {
    auto culture = Culture::find(options.culture);
    if (!culture) {
        error = "unknown culture '" + options.culture + "'";
        return false;
    }
    std::string folder = options.dataDir;
    if (folder.empty()) {
        auto fallback = DataFolder::defaultPath();
        if (!fallback) {
            error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
            return false;
        }
        folder = *fallback;
    }
    world.addSystem<PlatformServices>(DataFolder(folder), *culture);
    // Physics before navigation: agents step after the simulation has moved bodies.
    PhysicsWorld::in(world);
    addStaticColliderSource(world.addSystem<NavSystem>(world));
    registerRenderAssets(world.assets());
    ensureRenderSystem(world);
    ensureCameraSystem(world);
    ensureTweenSystem(world);
    registerUiAssets(world.assets());
    ensureUiSystem(world);
    InputSystem& input = ensureInputSystem(world);
    registerAnimAssets(world.assets());
    registerAudioAssets(world.assets());
    ensureAudioSystem(world);
    AdsService& ads = ensureAdsService(world);
    if (!options.adsSpec.empty() && !ads.applySettings(options.adsSpec, &error))
        return false;
    game::registerGameCoreAssets(world.assets());

    hooks.tap = [&world](std::string_view target, std::optional<std::string> arg) {
        return tap(world, target, std::move(arg));
    };
    hooks.slide = [&world](std::string_view path, float value) {
        return slide(world, path, value);
    };
    hooks.stick = [&input](float x, float y) { input.holdStick({x, y}); };
    hooks.ads = [&ads](std::string_view settings) -> CommandError {
        std::string e;
        if (!ads.applySettings(settings, &e))
            return e;
        return std::nullopt;
    };
    hooks.addState = [&world](nlohmann::json& state) {
        state["profile"] = game::profileReport();
        state.update(game::levelReport(world));
    };
    hooks.condition = [&world](std::string_view c) { return game::automationCondition(world, c); };
    return true;
}

}  // namespace sl::app
