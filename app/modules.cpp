// The one place that knows every module the program is made of.
#include "app/modules.h"

#include "engine/nav/nav_components.h"
#include "engine/nav/nav_system.h"
#include "engine/platform/culture.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform_services.h"

namespace sl::app {

void registerComponents(ComponentRegistry& registry) {
    registerNavComponents(registry);
}

bool installModules(World& world, const Options& options, AutomationHooks& /*hooks*/,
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
    world.addSystem<NavSystem>(world);
    return true;
}

}  // namespace sl::app
