// Bounded JSON reading.
#include "engine/core/json_text.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace sl {

// Loads JSON through a chain of limits: loadJsonFile takes text from readJsonFileText, which caps
// the bytes, and passes it to parseJsonText, which checks nesting before nlohmann builds a value.
// Each stage returns false with a reason, and the optional fault separates files that could not be
// read from text that was refused. The depth scan keeps just a counter and two string flags, so
// deep input costs it no stack.
int jsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // In "a\"[" the backslash makes the scan skip the next quote, so the string stays open
            // and the bracket is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // For [[],{}] depth runs 1, 2, 1, 2, 1, 0, and deepest stays 2.
                if (++depth > deepest)
                    deepest = depth;
                break;
            case ']':
            case '}':
                // Stray closers stop at 0; a negative depth would hide the same number of later
                // openers.
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& reason, int maxDepth) {
    // Text exactly maxDepth deep passes: with 128, level 129 is the first refused.
    if (jsonNestingDepth(text) > maxDepth) {
        reason = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse errors: a number that overflows a double ("1e400") is
        // an out_of_range error.
        reason = e.what();
        return false;
    }
    return true;
}

bool readJsonFileText(const std::filesystem::path& file, std::string& text, std::string& reason,
                      std::uintmax_t maxBytes, JsonFileFault* fault) {
    const auto refuse = [&](JsonFileFault kind, std::string why) {
        reason = std::move(why);
        if (fault)
            *fault = kind;
        return false;
    };
    if (fault)
        *fault = JsonFileFault::None;
    // Only plain files: opening a pipe or device could block for good.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return refuse(JsonFileFault::Unreadable, "not found");
    // A status query that failed with type none does not count as existing, so it falls through
    // and the open decides.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return refuse(JsonFileFault::Unreadable, "cannot be read: not a plain file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return refuse(JsonFileFault::Unreadable, "cannot be read");
    // Read at most one byte past the cap, so a huge file (or an endless device)
    // costs no more than the cap.
    text.clear();
    char buffer[1 << 16];
    // The final short read sets the fail bit, but gcount still gives its bytes, so the tail is
    // kept.
    while (in && text.size() <= maxBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > maxBytes) {
        // Whole mebibytes print as such: 67108864 gives "64 MiB", while 1000 gives "1000 bytes".
        return refuse(JsonFileFault::Refused,
                      maxBytes % (1 << 20) == 0
                          ? "larger than " + std::to_string(maxBytes >> 20) + " MiB"
                          : "larger than " + std::to_string(maxBytes) + " bytes");
    }
    // Tests bad rather than fail, because reaching the end of the file also sets fail.
    if (in.bad())
        return refuse(JsonFileFault::Unreadable, "cannot be read");
    return true;
}

bool loadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& reason,
                  std::uintmax_t maxBytes, int maxDepth, JsonFileFault* fault) {
    std::string text;
    if (!readJsonFileText(file, text, reason, maxBytes, fault))
        return false;
    std::string why;
    if (!parseJsonText(text, out, why, maxDepth)) {
        reason = "invalid JSON: " + why;
        // The successful read left the fault at None, so a parse failure has to set it here.
        if (fault)
            *fault = JsonFileFault::Refused;
        return false;
    }
    return true;
}

}  // namespace sl
