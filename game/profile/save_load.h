// The save file "/playerV.data" in the data folder: writing the profile's
// record into it and reading it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/data_folder.h"
#include "game/profile/general_player_data.h"

namespace sl {
class World;
}

namespace sl::game {

class Singleton;

/// A class with no instances. The file is the record serialised in the MS-NRBF
/// format as .NET's BinaryFormatter writes the game's save class.
///
/// Saves are atomic: the bytes go to a temporary file in the same folder, which
/// is flushed and renamed over the old file, so a crash or a failed write
/// leaves the previous save whole; the temporary files of writes cut short by
/// a kill are removed at the next start. A file that cannot be parsed, is
/// larger than kMaxFileBytes, or whose root is of another class is moved aside
/// as "playerV.data.bad" (".bad.1", ".bad.2", ... when taken) and kept; the
/// caller then goes on as if there were no file.
class SaveLoad {
public:
    SaveLoad() = delete;

    /// Appended to the data folder's path as it is, no separator added.
    static constexpr std::string_view kFileName = "/playerV.data";
    /// The largest file read as a save (a save holds a few kilobytes).
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    /// What a read found.
    enum class ReadStatus {
        Missing,     // no file
        Loaded,      // a save record; `data` holds it
        OtherClass,  // a well-formed file of another root class: moved to
                     // `setAsidePath`; no file now
        SetAside,    // damaged or oversized: moved to `setAsidePath`; no file now
        Kept,        // could not be read, or damaged and could not be moved: left in
                     // place untouched, so it must not be overwritten
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::optional<GeneralPlayerData> data;
        std::string setAsidePath;
    };

    /// The data folder's path followed by kFileName; empty when the world has no
    /// platform services (nothing can be saved then).
    static std::string filePath(World& world);
    static std::string filePath(const std::string& folder) {
        return folder + std::string(kFileName);
    }

    /// Builds the record from the profile (and its catalogue) and writes the file.
    [[nodiscard]] static FileStatus save(const Singleton& profile);
    /// Writes the file path to the debug log, then reads the record: none when
    /// there is no file, it is of another class, or it is damaged (then set aside).
    static std::optional<GeneralPlayerData> load(World& world);
    /// Whether the save file exists.
    static bool verifPath(World& world);

    /// The whole of load() on a path, with what happened to the file.
    static ReadResult read(const std::string& path);
    /// Removes what saves cut short by a kill left in the data folder; returns
    /// how many files. Called at start, before the first save.
    static int removeStaleTemporaries(World& world);
    /// Serialises the record with its dialect and replaces the file atomically.
    [[nodiscard]] static FileStatus write(const std::string& path, const GeneralPlayerData& data);

private:
    /// Moves a file that is not a save aside; `moved` is the status when it moved.
    static ReadResult keepAside(const std::string& path, const std::string& why, ReadStatus moved);
};

}  // namespace sl::game
