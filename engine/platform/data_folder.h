// The game's persistent data folder, and the few whole-file operations the game
// makes in it (exists, read, atomic replace).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

/// Outcome of a file operation: success, or a message naming the file and the
/// reason ("cannot write /x/prefs.json: No such file or directory").
struct [[nodiscard]] FileStatus {
    std::string error;  // empty on success

    static FileStatus success() { return {}; }
    static FileStatus failure(std::string message) { return {std::move(message)}; }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// True when `path` names an existing regular file (following symbolic links).
bool fileExists(const std::string& path);

/// Reads the whole file into `bytes` (replaced; left empty on failure). A file
/// larger than `maxBytes` is not read: the failure says so.
FileStatus readFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                    std::uintmax_t maxBytes = UINTMAX_MAX);

/// Replaces the file at `path` with `bytes` so that a crash at any point leaves
/// either the old content or the new, whole: the bytes go to a temporary file
/// in the same folder, which is flushed to the disk and then renamed over the
/// target. On failure the target is untouched and the temporary file removed.
/// The folder must exist. The new file is readable by its owner only. When
/// `path` is a symbolic link, the file it leads to is replaced and the link kept.
FileStatus writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
FileStatus writeFileAtomically(const std::string& path, std::string_view text);

/// What follows the target's name in the temporary file of an atomic write
/// ("prefs.json.tmp-Ab12Cd"), before six random characters.
inline constexpr std::string_view kTemporaryInfix = ".tmp-";

/// Removes the temporary files that atomic writes of `path` left behind when
/// the program was killed mid-write (never a complete file: the rename had not
/// happened). Call it at start, before this run writes `path`. Returns how
/// many were removed.
int removeStaleTemporaries(const std::string& path);

/// The folder that holds the save file and the preferences. Creating one does
/// not touch the disk; ensureExists() creates the folder when it is needed.
class DataFolder {
public:
    /// Looks up an environment variable; returns null when it is not set.
    using EnvLookup = std::function<const char*(const char*)>;

    /// The default location: $XDG_DATA_HOME/sightline when XDG_DATA_HOME is an
    /// absolute path, else $HOME/.local/share/sightline when HOME is set and not
    /// empty; none otherwise (the caller then asks for --data-dir).
    static std::optional<std::string> defaultPath();
    /// The same, reading variables through `env` (tests pass their own).
    static std::optional<std::string> defaultPath(const EnvLookup& env);

    /// A folder at `path` (from defaultPath() or --data-dir). Trailing slashes
    /// are dropped, so path() + "/name" names a file in it.
    explicit DataFolder(std::string path);

    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string filePath(std::string_view name) const;

    /// Whether the folder can be used without touching the disk: it is a folder,
    /// or the nearest part of its path that exists is one.
    FileStatus check() const;

    /// Creates the folder and its missing parents. Fails when the path is empty,
    /// names something other than a folder, or cannot be created.
    FileStatus ensureExists() const;

private:
    std::string path_;
};

}  // namespace sl
