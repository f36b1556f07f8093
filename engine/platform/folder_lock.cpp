// The data folder's lock: flock(2) on a file in the folder.
#include "engine/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sl {

namespace {

/// The process id the holder wrote, if the file holds one.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return {};
    std::string pid;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pid += text[i];
    return pid;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder + "/" + kFileName;
    // Read-write so that the holder can record its id; a file that may only be
    // read still locks (the id is then not recorded).
    bool writable = true;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
        writable = false;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        message_ = "cannot lock data folder " + folder + ": " + path + ": " + std::strerror(errno);
        return;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            state_ = State::InUse;
            const std::string pid = holderOf(fd_);
            message_ = "data folder " + folder + " is in use by another game" +
                       (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            message_ = "cannot lock data folder " + folder + ": " + std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0)
            (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

}  // namespace sl
