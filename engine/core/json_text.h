// Reading JSON the program did not write itself: content, the project file,
// preferences. Such text is outside input, so it is bounded before it is
// trusted: nlohmann's dump, copy and comparison recurse once per nesting level,
// and a number may overflow a double.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {

/// Arrays and objects nest at most this deep in any JSON file the program reads
/// (the shipped content needs under 20).
inline constexpr int kMaxJsonDepth = 128;
/// The largest JSON file read as content (the shipped scenes are under 1 MiB).
inline constexpr std::uintmax_t kMaxJsonFileBytes = std::uintmax_t{64} << 20;

/// The deepest nesting of arrays and objects in `text`, counted without
/// recursion; brackets inside strings do not count. Text that is not JSON gets
/// some count, and the parser refuses it anyway.
int jsonNestingDepth(std::string_view text);

/// Parses `text` into `out`. False with a reason when it is not JSON, nests
/// deeper than `maxDepth`, or holds a number that does not fit a double.
[[nodiscard]] bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& reason,
                                 int maxDepth = kMaxJsonDepth);

/// Why loadJsonFile refused a file: it could not be read at all (missing, not a
/// plain file, an input error), or it was read and its text is refused (too
/// large, not JSON, nested too deep). Stores that keep damaged files aside need
/// the difference: an unreadable file is left alone.
enum class JsonFileFault : std::uint8_t { None, Unreadable, Refused };

/// Reads a whole file's text as loadJsonFile does, without parsing it: false
/// with loadJsonFile's reasons (and fault) for a file that is missing, not
/// plain, too large or cannot be read.
[[nodiscard]] bool readJsonFileText(const std::filesystem::path& file, std::string& text,
                                    std::string& reason,
                                    std::uintmax_t maxBytes = kMaxJsonFileBytes,
                                    JsonFileFault* fault = nullptr);

/// Reads and parses a whole file as parseJsonText does, refusing files above
/// `maxBytes`, text nested deeper than `maxDepth` and anything but plain files.
/// The reason ("not found", "cannot be read", "larger than ...", "invalid
/// JSON: ...") does not name the file: callers add it. Every JSON file the
/// program reads comes through here.
[[nodiscard]] bool loadJsonFile(const std::filesystem::path& file, nlohmann::json& out,
                                std::string& reason, std::uintmax_t maxBytes = kMaxJsonFileBytes,
                                int maxDepth = kMaxJsonDepth, JsonFileFault* fault = nullptr);

}  // namespace sl
