// Platform services construction.
#include "engine/platform/platform_services.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

namespace {
// Runs while folder_ is being initialised, so the folder is created before prefs_ reads its file
// from it; folder_ must stay declared first. A failure does not stop construction.
DataFolder prepared(DataFolder folder) {
    if (FileStatus s = folder.ensureExists(); !s) logLine(s.error);
    return folder;
}
}  // namespace

PlatformServices::PlatformServices(DataFolder folder, Culture culture)
    : folder_(prepared(std::move(folder))),
      prefs_(folder_.filePath(Preferences::kFileName)),
      culture_(std::move(culture)) {}

PlatformServices* platformOf(World& world) { return world.system<PlatformServices>(); }

}  // namespace sl
