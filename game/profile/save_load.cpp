// Save file reading and writing, and what becomes of a file that is not a save.
#include "game/profile/save_load.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/profile/save_reader.h"
#include "game/profile/save_writer.h"
#include "game/profile/singleton.h"

namespace sl::game {

namespace {

// Writes the profile to the save file, reads it back, and moves a file that is no save out of the
// way. Saving goes from profile to record to bytes; load goes through read, which returns a status
// and, only for Loaded, the data. Rejected files pass through keepAside and setAside, so that a
// later save does not destroy them. When the move fails the status is Kept, and the file must not
// be written over.
bool nameTaken(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

/// Moves a damaged file to the first free "<path>.bad[.n]"; empty on failure.
std::string setAside(const std::string& path) {
    // Tries ".bad", then ".bad.1" up to ".bad.999"; with the first two taken, the third pass
    // settles on ".bad.2".
    for (int n = 0; n < 1000; ++n) {
        std::string target = path + ".bad";
        if (n > 0) {
            target += '.';
            target += std::to_string(n);
        }
        // Checked first because a POSIX rename silently replaces an existing target, which would
        // lose a file kept earlier.
        if (nameTaken(target))
            continue;
        if (std::rename(path.c_str(), target.c_str()) == 0)
            return target;
        // A failed rename ends the search at once, and the empty result makes keepAside report
        // Kept.
        logLine("cannot move " + path + " to " + target + ": " + std::strerror(errno));
        return {};
    }
    logLine("cannot move " + path + " aside: every .bad name is taken");
    return {};
}

}  // namespace

std::string SaveLoad::filePath(World& world) {
    PlatformServices* platform = platformOf(world);
    return platform ? filePath(platform->dataFolder().path()) : std::string();
}

FileStatus SaveLoad::save(const Singleton& profile) {
    const std::string path = filePath(profile.world());
    if (path.empty())
        return FileStatus::failure("no data folder: the profile cannot be saved");
    return write(path, GeneralPlayerData(profile));
}

FileStatus SaveLoad::write(const std::string& path, const GeneralPlayerData& data) {
    return writeFileAtomically(path, writePlayerData(data.toRecord(), data.dialect));
}

std::optional<GeneralPlayerData> SaveLoad::load(World& world) {
    const std::string path = filePath(world);
    if (path.empty()) {
        logLine("no data folder: no save file to load");
        return std::nullopt;
    }
    return read(path).data;
}

bool SaveLoad::verifPath(World& world) {
    const std::string path = filePath(world);
    return !path.empty() && fileExists(path);
}

SaveLoad::ReadResult SaveLoad::read(const std::string& path) {
    logLine(path);
    ReadResult result;
    if (!fileExists(path)) {
        result.status = ReadStatus::Missing;
        return result;
    }
    // A save is a few kilobytes: far larger is not a save, and is never read
    // whole into memory.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    // The limit is 1,048,576 bytes, and a file of exactly that size passes. If the size cannot be
    // found the check is skipped, and readFile gets the same limit.
    if (!sizeError && size > kMaxFileBytes)
        return keepAside(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes",
                         ReadStatus::SetAside);
    std::vector<std::uint8_t> bytes;
    if (FileStatus st = readFile(path, bytes, kMaxFileBytes); !st) {
        // A failed read says nothing about the content: the file may be a good save that opens
        // next time, so it is not moved.
        logLine(st.error + "; the save file is kept as it is");
        result.status = ReadStatus::Kept;
        return result;
    }
    NrbfReadResult parsed = readPlayerData(bytes);
    switch (parsed.status) {
        case NrbfReadStatus::Ok:
            result.status = ReadStatus::Loaded;
            result.data = GeneralPlayerData::fromRecord(parsed.record, parsed.dialect);
            return result;
        case NrbfReadStatus::OtherClass:
            // Counts as no file, but it may still be the player's progress
            // behind one damaged byte: kept before a save replaces it.
            return keepAside(path, "it holds no save record (" + parsed.error + ")",
                             ReadStatus::OtherClass);
        // Leaves the switch for the common ending below, which treats the file as damaged.
        case NrbfReadStatus::Malformed:
            break;
    }
    return keepAside(path, parsed.error, ReadStatus::SetAside);
}

SaveLoad::ReadResult SaveLoad::keepAside(const std::string& path, const std::string& why,
                                         ReadStatus moved) {
    ReadResult result;
    logLine(path + " is damaged: " + why);
    result.setAsidePath = setAside(path);
    // The damaged file still holds the save's name here, so the status asked for in moved, which
    // promises that no file is left, would be wrong.
    if (result.setAsidePath.empty()) {
        logLine("the damaged save file is kept in place and will not be overwritten");
        result.status = ReadStatus::Kept;
    } else {
        logLine("the damaged save file is kept as " + result.setAsidePath);
        result.status = moved;
    }
    return result;
}

int SaveLoad::removeStaleTemporaries(World& world) {
    const std::string path = filePath(world);
    if (path.empty())
        return 0;
    // The sl:: is needed: inside the class the plain name finds this member, which takes a World,
    // and not the free function that takes a path.
    const int removed = sl::removeStaleTemporaries(path);
    if (removed > 0)
        logLine("removed " + std::to_string(removed) +
                " unfinished save(s) left by an earlier run");
    return removed;
}

}  // namespace sl::game
