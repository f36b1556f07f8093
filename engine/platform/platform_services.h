// The platform as the game reaches it from a component: the data folder, the
// preference store, the culture for date texts, the clock, the browser, and
// the display requests (frame rate, screen sleep). One per world, added by the
// program at start-up; tests add their own with a temporary folder and clock.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/world_system.h"
#include "engine/platform/culture.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/date_time.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/preferences.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/wall_clock.h"

namespace sl {

class World;

class PlatformServices : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Platform; }
    /// The folder must be usable (ensureExists is called here; a failure is logged).
    /// The folder's lock is taken here; only its holder removes what writes
    /// cut short by a kill left behind, since another program's may be in
    /// progress.
    PlatformServices(DataFolder folder, Culture culture);

    const DataFolder& dataFolder() const { return folder_; }
    /// Whether this run holds the data folder, another program does, or none can.
    const FolderLock& folderLock() const { return *lock_; }

    /// Every save of the player's progress reports its outcome here. A failure
    /// goes to onSaveFailed (the program prints it); progress counts as kept
    /// again once a later save succeeds.
    void reportSave(const FileStatus& outcome);
    /// False from a failed save until the next successful one.
    bool progressKept() const { return progressKept_; }
    /// Saves that failed in this run.
    int failedSaves() const { return failedSaves_; }
    std::function<void(const std::string& error)> onSaveFailed;
    Preferences& preferences() { return prefs_; }
    const Culture& culture() const { return culture_; }
    /// The local wall clock: what "now" is for every rule measured in hours or days.
    DateTime now() const { return clock_.now(); }
    WallClock& clock() { return clock_; }
    /// Reads the clock from `now` instead of the system (the offset restarts at 0).
    void setClock(NowFunction now) { clock_.setSource(std::move(now)); }
    UrlOpener& urls() { return *urls_; }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener) { urls_ = std::move(opener); }

    /// Requests the game makes of the display; the window honours them.
    int targetFrameRate = -1;
    /// -1: never sleep.
    int sleepTimeout = 0;

private:
    DataFolder folder_;
    std::unique_ptr<FolderLock> lock_;
    Preferences prefs_;
    bool progressKept_ = true;
    int failedSaves_ = 0;
    Culture culture_;
    WallClock clock_;
    std::unique_ptr<UrlOpener> urls_ = std::make_unique<UrlOpener>();
};

/// The world's platform services, or null when none were added.
PlatformServices* platformOf(World& world);

}  // namespace sl
