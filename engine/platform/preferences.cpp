// Reading, validating and writing the preference file.
#include "engine/platform/preferences.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace sl {

namespace {

using nlohmann::json;

// Keeps integer and float settings in memory and mirrors them to a JSON file. Construction reads
// the file once, sorting entries into values_, which the getters consult, and foreign_, which
// holds the rest as JSON text; save() rebuilds the whole document from both. A set or delete that
// changes something marks the store dirty and goes through writeThrough(), which calls save() and
// hands the outcome to onWritten. Only a successful write clears dirty_, so a change that failed
// to reach the disk goes out with a later one. Once loading clears writable_, nothing sets it
// again.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
// Foreign entries may be lists or objects of their own, kept as they are.
constexpr int kMaxDepth = 32;

void logPrefs(const std::string& message) {
    logLine("preferences: " + message);
}

// Comparing the index first makes the integer 5 and the float 5.0 different values, so setting a
// key to the other type counts as a change and is written.
bool sameValue(const std::variant<int, float>& a, const std::variant<int, float>& b) {
    if (a.index() != b.index())
        return false;
    if (const int* i = std::get_if<int>(&a))
        return *i == std::get<int>(b);
    // Bitwise, so that 0.0 and -0.0 count as different values.
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b));
}

}  // namespace

Preferences::Preferences(std::string filePath, bool removeTemporaries)
    : filePath_(std::move(filePath)) {
    if (removeTemporaries)
        removeStaleTemporaries(filePath_);
    load();
}

void Preferences::load() {
    std::error_code error;
    const auto status = std::filesystem::status(filePath_, error);
    if (!std::filesystem::exists(status))
        return;  // first run

    json root;
    std::string reason;
    JsonFileFault fault = JsonFileFault::None;
    if (!loadJsonFile(filePath_, root, reason, kMaxFileBytes, kMaxDepth, &fault)) {
        // A file that cannot be read is left as it is; a read one that is
        // damaged is kept aside.
        if (fault == JsonFileFault::Unreadable) {
            writable_ = false;
            logPrefs(filePath_ + ": " + reason +
                     "; using defaults and not writing the file this run");
        } else {
            setAside(reason);
        }
        return;
    }
    if (!root.is_object()) {
        setAside("not a JSON object");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        // An integer that does not fit is not turned into a float: 3000000000 is above 2147483647,
        // so it skips the float branch below and ends in foreign_.
        if (value.is_number_integer()) {
            // Positive numbers parse as unsigned; both must fit a 32-bit int.
            const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                         : value.get<std::int64_t>() >= INT_MIN &&
                                                               value.get<std::int64_t>() <= INT_MAX;
            if (fits) {
                values_[key] = static_cast<int>(value.get<std::int64_t>());
                continue;
            }
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // The range is checked before the cast because converting a double beyond the float
            // range is undefined. 1e39 therefore goes to foreign_, while 0.1 is stored as the
            // nearest float.
            if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
                values_[key] = static_cast<float>(d);
                continue;
            }
        }
        // Loading does not set dirty_, so finding such an entry does not by itself rewrite the
        // file.
        foreign_[key] = value.dump();
        logPrefs("ignoring \"" + key + "\" in " + filePath_ + ": " + value.dump() +
                 " is not a 32-bit integer or a float");
    }
}

void Preferences::setAside(const std::string& why) {
    std::string target = filePath_ + ".bad";
    std::error_code error;
    // symlink_status looks at the link itself, so even a dangling link counts as a taken name. The
    // search matters because a POSIX rename replaces an existing target: with ".bad" and ".bad.1"
    // present, n reaches 2 and ".bad.2" is used.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n) {
        target = filePath_ + ".bad." + std::to_string(n);
    }
    std::filesystem::rename(filePath_, target, error);
    if (error) {
        writable_ = false;
        logPrefs(filePath_ + " is damaged (" + why + ") and cannot be moved aside (" +
                 error.message() + "); using defaults and not writing the file this run");
        return;
    }
    // writable_ stays true here: the damaged file has left filePath_, so the next change can
    // create a new one without losing it.
    logPrefs(filePath_ + " is damaged (" + why + "); kept as " + target +
             ", starting with defaults");
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int Preferences::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

void Preferences::setInt(std::string_view key, int value) {
    store(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    // JSON has no form for these values: the library would write null, which the next load() would
    // put in foreign_, losing the setting.
    if (!std::isfinite(value)) {
        logPrefs("refusing to store a non-finite float under \"" + std::string(key) + "\"");
        return;
    }
    store(key, value);
}

// A key sits in at most one of the two maps, but which one is not known here, so both are tried.
// An absent key causes no write and no onWritten call.
void Preferences::deleteKey(std::string_view key) {
    bool changed = false;
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        changed = true;
    }
    if (const auto it = foreign_.find(key); it != foreign_.end()) {
        foreign_.erase(it);
        changed = true;
    }
    if (!changed)
        return;
    dirty_ = true;
    writeThrough();
}

// Setting a key to the value it already holds returns before writeThrough(), so it neither calls
// onWritten nor retries an earlier failed write. A foreign entry is dropped when its key is set,
// which keeps each key in one map only.
void Preferences::store(std::string_view key, Value value) {
    const auto it = values_.find(key);
    const auto foreign = foreign_.find(key);
    if (it != values_.end() && sameValue(it->second, value) && foreign == foreign_.end())
        return;
    if (foreign != foreign_.end())
        foreign_.erase(foreign);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
    writeThrough();
}

void Preferences::writeThrough() {
    // save() refuses while the file on the disk could not be read (logged
    // when it was read); the refusal is still a change not kept.
    FileStatus written = save();
    if (!written && writable_)
        logPrefs(written.error + "; the change is kept in memory and retried on the next one");
    // Called last, when the maps and dirty_ already reflect the outcome, and also for a refused
    // write that was not logged here.
    if (onWritten)
        onWritten(written);
}

FileStatus Preferences::save() {
    // Tested before writable_, so a store with no pending change reports success even when the
    // file may not be written.
    if (!dirty_)
        return FileStatus::success();
    if (!writable_) {
        return FileStatus::failure("not writing " + filePath_ +
                                   ": the file on the disk could not be read or set aside");
    }
    json root = json::object();
    // The text came from dump() in load(), so parsing it again restores the entry with its
    // original type.
    for (const auto& [key, text] : foreign_)
        root[key] = json::parse(text);
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            root[key] = *i;
        } else {
            // Widening to double is exact, and the library prints a fraction or exponent: 5.0f is
            // written as 5.0, which load() reads back as a float and not as the integer 5.
            root[key] = static_cast<double>(std::get<float>(value));
        }
    }
    // Keys come from the game's code; replacing bad UTF-8 keeps dump() from throwing.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    FileStatus written = writeFileAtomically(filePath_, std::string_view(text));
    if (written)
        dirty_ = false;
    return written;
}

}  // namespace sl
