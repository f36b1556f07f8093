// One program per data folder: an advisory lock on a file in the folder, held
// for as long as the lock object lives.
#pragma once

#include <string>

namespace sl {

/// Holds (or failed to take) the lock of a data folder. The lock is an
/// advisory lock on "<folder>/sightline.lock", which the kernel releases when
/// the holder's process ends however it ends, so a crash never leaves a folder
/// locked. The file keeps the holder's process id for the message a second
/// program prints; its content means nothing else.
class FolderLock {
public:
    static constexpr const char* kFileName = "sightline.lock";

    enum class State {
        Held,      // this object holds the lock
        InUse,     // another process holds it
        Unlocked,  // the lock file cannot be made or opened (a read-only
                   // folder): nothing holds the folder
    };

    /// Tries once, without waiting. The folder must exist.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    /// InUse: "data folder DIR is in use by another game (process N)";
    /// Unlocked: why the lock file could not be used. Empty when held.
    const std::string& message() const { return message_; }

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string message_;
};

}  // namespace sl
