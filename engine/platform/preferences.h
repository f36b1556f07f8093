// The key-value preference store: integer and float settings kept in a small JSON
// file in the data folder, written through on every change.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/data_folder.h"

namespace sl {

/// Integer and float values by key, persisted as a JSON object in one file.
/// One store object per file; main thread only.
///
/// Writes: every set or delete that changes a value rewrites the file at once
/// (atomically), so a crash loses nothing already set. When a write fails the
/// change stays in memory, the failure goes to the debug log, and the next
/// change or save() tries again.
///
/// Types: integers and floats are distinct, as in phone preference stores.
/// getFloat on an integer key (and getInt on a float key) returns the fallback;
/// setting a key with the other type replaces it. In the file an integer is a
/// JSON integer and a float a JSON number with a fraction or exponent ("5.0").
///
/// Reading the file: a missing file is an empty store. A damaged file (not
/// JSON, not an object, or over 1 MiB) is renamed to "<file>.bad" (or
/// "<file>.bad.1", ".bad.2", ... when that exists), logged, and the store starts
/// empty. A single entry of another type (a string, a bool, an integer outside
/// 32 bits, a number outside the float range) is ignored: hasKey is false and
/// the getters return the fallback. It is logged and written back unchanged
/// until the key is set or deleted. When the file cannot be read or a damaged
/// file cannot be set aside, nothing is written for the rest of the run, so the
/// old file is never overwritten with a partial store.
class Preferences {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    /// Opens the store kept at `filePath` (usually
    /// DataFolder::filePath(kFileName)) and reads it now. The folder must exist
    /// before the first change is written. With `removeTemporaries`, what
    /// writes cut short by a kill left beside the file goes first (only the
    /// holder of the folder's lock may: another program may be writing).
    explicit Preferences(std::string filePath, bool removeTemporaries = true);

    const std::string& filePath() const { return filePath_; }

    /// True when the key holds an integer or a float.
    bool hasKey(std::string_view key) const;
    /// The integer at `key`, or `fallback` when it is absent or holds a float.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The float at `key`, or `fallback` when it is absent or holds an integer.
    float getFloat(std::string_view key, float fallback = 0.0f) const;

    void setInt(std::string_view key, int value);
    /// NaN and infinities cannot be stored in the file: they are refused (logged)
    /// and the key keeps its value.
    void setFloat(std::string_view key, float value);
    /// Removes the key, of whatever type. Absent keys are fine.
    void deleteKey(std::string_view key);

    /// Writes changes that are not on the disk yet (after a failed write); does
    /// nothing when the file is current.
    [[nodiscard]] FileStatus save();

    /// Told the outcome of every write a change makes (the platform counts
    /// failed writes as progress not kept).
    std::function<void(const FileStatus&)> onWritten;

private:
    using Value = std::variant<int, float>;

    void load();
    void setAside(const std::string& why);
    void store(std::string_view key, Value value);
    void writeThrough();

    std::string filePath_;
    std::map<std::string, Value, std::less<>> values_;
    // Entries of types the store does not read, as JSON text, kept for the file.
    std::map<std::string, std::string, std::less<>> foreign_;
    bool dirty_ = false;
    bool writable_ = true;
};

}  // namespace sl
