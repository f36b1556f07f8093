// Platform services construction.
#include "engine/platform/platform_services.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

namespace {
DataFolder prepared(DataFolder folder) {
    if (FileStatus s = folder.ensureExists(); !s)
        logLine(s.error);
    return folder;
}
}  // namespace

PlatformServices::PlatformServices(DataFolder folder, Culture culture)
    : folder_(prepared(std::move(folder))),
      lock_(std::make_unique<FolderLock>(folder_.path())),
      prefs_(folder_.filePath(Preferences::kFileName), lock_->held()),
      culture_(std::move(culture)) {
    // A folder in use is the program's to report; one that cannot be locked
    // is used anyway (its saves will tell whether it can be written).
    if (lock_->state() == FolderLock::State::Unlocked)
        logLine(lock_->message());
    prefs_.onWritten = [this](const FileStatus& outcome) { reportSave(outcome); };
}

void PlatformServices::reportSave(const FileStatus& outcome) {
    if (outcome) {
        progressKept_ = true;
        return;
    }
    progressKept_ = false;
    ++failedSaves_;
    if (onSaveFailed)
        onSaveFailed(outcome.error);
}

PlatformServices* platformOf(World& world) {
    return world.system<PlatformServices>();
}

}  // namespace sl
