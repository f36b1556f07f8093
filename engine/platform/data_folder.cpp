// The data folder's location and creation, and whole-file reads and atomic writes.
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace sl {

namespace {

std::string reason(int error) {
    return std::generic_category().message(error);
}

FileStatus failed(std::string_view what, const std::string& path, int error) {
    return FileStatus::failure(std::string(what) + " " + path + ": " + reason(error));
}

// "prefs.json" gives ".", "/prefs.json" gives "/" and "/a/prefs.json" gives "/a", so the result is
// never empty for a path without doubled slashes.
std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Stops at one character so that the root "/" survives; "/a//" becomes "/a".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string join(const std::string& folder, std::string_view name) {
    // Without this case an empty folder would yield "/name", a file in the root instead of the
    // working folder.
    if (folder.empty())
        return "./" + std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// A write may take fewer bytes than asked, so the loop moves on by what was taken and repeats. A
// call interrupted by a signal is retried. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the
// new content is already on the disk then, so a failure here is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileStatus readFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                    std::uintmax_t maxBytes) {
    bytes.clear();
    // Non-blocking, so that a pipe in place of the file cannot stall the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed("cannot read", path, errno);
    // Type and size are asked of the open descriptor, not the path, so they describe the very file
    // that is read even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return failed("cannot read", path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileStatus::failure("cannot read " + path + ": not a regular file");
    }
    auto tooLarge = [&] {
        ::close(fd);
        bytes.clear();
        return FileStatus::failure("cannot read " + path + ": larger than " +
                                   std::to_string(maxBytes) + " bytes");
    };
    // Checked before the reserve below, so an oversized file costs no allocation.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge();
    bytes.reserve(static_cast<size_t>(info.st_size));
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return failed("cannot read", path, error);
        }
        // The size may have grown since fstat.
        if (static_cast<std::uintmax_t>(n) > maxBytes - bytes.size())
            return tooLarge();
        // Reached only when the chunk fits, so bytes.size() never passes maxBytes and the
        // subtraction in the check cannot wrap. With a limit of 10 and 8 bytes held, a chunk of 3
        // is refused.
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return FileStatus::success();
}

FileStatus writeFileAtomically(const std::string& linkOrPath, std::span<const std::uint8_t> bytes) {
    std::string path = linkOrPath;
    // A player may link the file elsewhere (a synced folder): the link stays,
    // and its target is replaced, with the temporary file beside the target.
    struct stat linkInfo {};
    // lstat examines the link itself; stat would follow it and S_ISLNK would never hold. When
    // nothing exists at the path yet, the call fails and the path is used as given.
    if (::lstat(linkOrPath.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        std::error_code error;
        path = std::filesystem::weakly_canonical(linkOrPath, error).string();
        if (error)
            return FileStatus::failure("cannot write " + linkOrPath + ": " + error.message());
    }
    // Staying in the target's folder keeps both names on one file system, which rename requires.
    std::string temporary = path + std::string(kTemporaryInfix) + "XXXXXX";
    // mkostemp replaces the six X's in place, so from here on `temporary` holds the real name that
    // unlink and rename need.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed("cannot write", path, errno);

    // Takes the error by value, so errno is read before unlink can change it.
    auto abandon = [&](int error) {
        ::unlink(temporary.c_str());
        return failed("cannot write", path, error);
    };
    // The flush must come before the rename; otherwise a crash could leave the new name on the
    // disk pointing at data that never arrived.
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return abandon(error);
    }
    // close can report a delayed write error, so its result decides whether the rename may go
    // ahead.
    if (::close(fd) != 0)
        return abandon(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return abandon(errno);
    syncFolder(parentFolder(path));
    return FileStatus::success();
}

int removeStaleTemporaries(const std::string& path) {
    const std::string folder = parentFolder(path);
    const size_t slash = path.find_last_of('/');
    // The prefix is matched against bare file names, so the folder part is dropped:
    // "/d/prefs.json" looks for "prefs.json.tmp-".
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + std::string(kTemporaryInfix);
    int removed = 0;
    std::error_code error;
    // Uses the error_code forms because the plain ones throw. A folder that cannot be opened ends
    // the loop at once and the count stays 0.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // mkostemp's six characters follow the infix, and nothing else.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::error_code removeError;
        // remove returns false without an error when the file is already gone, so only real
        // deletions are counted.
        if (std::filesystem::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

FileStatus writeFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> DataFolder::defaultPath() {
    return defaultPath([](const char* name) -> const char* { return std::getenv(name); });
}

std::optional<std::string> DataFolder::defaultPath(const EnvLookup& env) {
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    const char* dataHome = env("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME. "/data/" gives "/data/sightline".
    if (dataHome && dataHome[0] == '/')
        return join(withoutTrailingSlashes(dataHome), "sightline");
    const char* home = env("HOME");
    if (home && home[0] != '\0') {
        return join(withoutTrailingSlashes(home), ".local/share/sightline");
    }
    return std::nullopt;
}

DataFolder::DataFolder(std::string path) : path_(withoutTrailingSlashes(std::move(path))) {}

std::string DataFolder::filePath(std::string_view name) const {
    return join(path_, name);
}

FileStatus DataFolder::check() const {
    if (path_.empty())
        return FileStatus::failure("the data folder path is empty");
    // The nearest part of the path that exists must be a folder; below it the
    // folders can be made when they are needed.
    std::filesystem::path p = path_;
    // Walks up from the full path until something exists. With only /home/a present, /home/a/x/y
    // is tried, then /home/a/x, then /home/a, which is a folder and so succeeds. Each round
    // shortens the path, so the loop ends.
    for (;;) {
        std::error_code error;
        // A part whose status cannot be read counts as not existing, and the walk goes on to its
        // parent.
        const auto status = std::filesystem::status(p, error);
        if (std::filesystem::exists(status)) {
            if (std::filesystem::is_directory(status))
                return FileStatus::success();
            // True only when the path itself is the obstacle, not one of its parents, which
            // decides the message.
            if (p == std::filesystem::path(path_))
                return FileStatus::failure("data folder " + path_ + " exists and is not a folder");
            return FileStatus::failure("data folder " + path_ + " lies under " + p.string() +
                                       ", which is not a folder");
        }
        // At the root there is no parent left to try.
        if (!p.has_relative_path() || p.parent_path() == p)
            return FileStatus::success();
        p = p.parent_path();
        if (p.empty())
            return FileStatus::success();  // a relative path under the working folder
    }
}

FileStatus DataFolder::ensureExists() const {
    if (path_.empty())
        return FileStatus::failure("the data folder path is empty");
    std::error_code error;
    const auto status = std::filesystem::status(path_, error);
    if (std::filesystem::exists(status)) {
        if (std::filesystem::is_directory(status))
            return FileStatus::success();
        return FileStatus::failure("data folder " + path_ + " exists and is not a folder");
    }
    // The return value is false when the folder already exists, for example because another
    // process has just made it, so only `error` is used to tell failure.
    std::filesystem::create_directories(path_, error);
    if (error) {
        return FileStatus::failure("cannot create data folder " + path_ + ": " + error.message());
    }
    return FileStatus::success();
}

}  // namespace sl
