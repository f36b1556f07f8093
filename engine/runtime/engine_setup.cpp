// Every engine module's part of a run, in one place.
#include "engine/runtime/engine_setup.h"

#include "engine/ads/ads_service.h"
#include "engine/anim/anim_registration.h"
#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_registration.h"
#include "engine/camera/camera_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/deferred_children.h"
#include "engine/input/input_registration.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_collider_source.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_registration.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Sets up a run in two parts: one function fills a component registry with every module's types,
// the other puts asset kinds and systems on a world. They share no state here, and the registry
// has to be filled before content is read. Installation runs straight down without checks; only
// its last step can report failure, so a false return leaves a world that already has its systems.
void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<DeferredChildren>("DeferredChildren");
    registerRenderComponents(registry);
    registerCameraComponents(registry);
    registerPhysicsComponents(registry);
    registerNavComponents(registry);
    registerUiComponents(registry);
    registerInputComponents(registry);
    registerAnimComponents(registry);
    registerAudioComponents(registry);
}

bool installEngineSystems(World& world, const EngineSettings& settings, std::string& error) {
    world.addSystem<PlatformServices>(DataFolder(settings.dataFolder), settings.culture);
    PhysicsWorld::in(world);
    // The nav system just created is passed straight on to the collider source hook, so these two
    // steps cannot be swapped.
    addStaticColliderSource(world.addSystem<NavSystem>(world));
    registerRenderAssets(world.assets());
    ensureRenderSystem(world);
    ensureCameraSystem(world);
    ensureTweenSystem(world);
    registerUiAssets(world.assets());
    ensureUiSystem(world);
    ensureInputSystem(world);
    registerAnimAssets(world.assets());
    registerAudioAssets(world.assets());
    ensureAudioSystem(world);
    AdsService& ads = ensureAdsService(world);
    // An empty spec short-circuits to true and leaves the error text untouched; otherwise
    // applySettings decides the result.
    return settings.adsSpec.empty() || ads.applySettings(settings.adsSpec, &error);
}

}  // namespace sl
