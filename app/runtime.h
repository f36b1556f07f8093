// One run of the game: the registry, the content, the world with its systems,
// and the frame clock. Shared by the headless and windowed runners.
#pragma once

#include <memory>
#include <string>

#include "app/automation_hooks.h"
#include "app/options.h"
#include "app/recorder.h"
#include "engine/assets/content_loader.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::app {

class Runtime {
public:
    /// Builds everything and loads the first scene; null with a message when
    /// the content or the options cannot be used, or when another program
    /// holds the data folder (then `folderInUse`, when given, turns true).
    static std::unique_ptr<Runtime> create(const Options& options, std::string& error,
                                           bool* folderInUse = nullptr);
    ~Runtime();

    World& world() { return *world_; }
    AutomationHooks& hooks() { return hooks_; }
    const Options& options() const { return options_; }
    /// Advances one frame of the configured frame time.
    void frame() { frame(options_.dt); }
    /// Advances one frame of `dt` seconds; the built-in player (when on) acts
    /// first, as a script's commands do between frames.
    void frame(float dt);
    /// True once a scene failed to load during the run (the run must fail).
    bool failed() const { return !world_->sceneError().empty(); }
    /// False while the last save of the player's progress failed.
    bool progressKept();

private:
    Runtime() = default;

    Options options_;
    ComponentRegistry registry_;
    std::unique_ptr<ContentLoader> loader_;
    std::unique_ptr<World> world_;
    AutomationHooks hooks_;
    std::unique_ptr<Recorder> recorder_;
};

}  // namespace sl::app
