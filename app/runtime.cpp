// Building a run: registry, project, world, modules, first scene.
#include "app/runtime.h"

#include <iostream>

#include "app/modules.h"
#include "engine/platform/platform_services.h"
#include "game/modules/game_statics.h"

#ifndef SL_ASSETS_DIR
#define SL_ASSETS_DIR "assets"
#endif

namespace sl::app {

void Runtime::frame(float dt) {
    if (hooks_.beforeFrame)
        hooks_.beforeFrame();
    if (recorder_)
        recorder_->beforeFrame();
    world_->advance(dt);
    if (recorder_)
        recorder_->frameDone();
}

Runtime::~Runtime() {
    // The recording is complete before the world goes.
    recorder_.reset();
    // The world goes before the registry and loader it points into.
    world_.reset();
    // The game's process-wide flags (equipped weapon kind, kill permission...)
    // outlive scenes by design, but not a run: the next run in this process
    // (the level checker plays one per level) starts as a fresh game would.
    game::resetGameStatics();
}

bool Runtime::progressKept() {
    PlatformServices* platform = platformOf(*world_);
    return !platform || platform->progressKept();
}

std::unique_ptr<Runtime> Runtime::create(const Options& options, std::string& error,
                                         bool* folderInUse) {
    std::unique_ptr<Runtime> rt(new Runtime());
    rt->options_ = options;
    registerComponents(rt->registry_);

    std::string assets = options.assetsDir;
    if (assets.empty()) {
        const char* env = std::getenv("SIGHTLINE_ASSETS");
        assets = env && *env ? env : SL_ASSETS_DIR;
    }
    auto project = Project::load(assets, error);
    if (!project)
        return nullptr;
    rt->loader_ = std::make_unique<ContentLoader>(*project);
    rt->world_ = std::make_unique<World>(rt->registry_, options.seed);
    rt->world_->assets().setRoot(assets);
    rt->world_->setSceneSource(rt->loader_.get());
    if (!installModules(*rt->world_, options, rt->hooks_, error))
        return nullptr;
    // Two games on one folder would each overwrite the other's progress.
    PlatformServices& platform = *platformOf(*rt->world_);
    if (platform.folderLock().state() == FolderLock::State::InUse) {
        error = platform.folderLock().message();
        if (folderInUse)
            *folderInUse = true;
        return nullptr;
    }
    platform.onSaveFailed = [](const std::string& why) {
        std::cerr << "sightline: progress not saved: " << why
                  << "; trying again at the next save\n";
    };
    if (!options.record.empty()) {
        rt->recorder_ = std::make_unique<Recorder>(options.record, options);
        if (!rt->recorder_->ok()) {
            error = "cannot write the recording '" + options.record + "'";
            return nullptr;
        }
        rt->recorder_->wrap(rt->hooks_);
        rt->recorder_->watch(*rt->world_);
    }
    if (options.bot && rt->hooks_.bot) {
        if (auto e = rt->hooks_.bot(true)) {
            error = *e;
            return nullptr;
        }
    }
    if (!rt->world_->loadSceneNow(0, &error))
        return nullptr;
    return rt;
}

}  // namespace sl::app
