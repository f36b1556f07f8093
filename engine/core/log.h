// The debug log: one line per message on standard error, without levels.
// Tests capture it with LogCapture instead of reading the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sl {

/// Writes one line to the debug log (standard error, or the innermost capture).
void logLine(std::string_view message);

/// While alive, collects every log line instead of printing it. Captures nest;
/// the innermost one receives the lines. Main thread only.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some captured line contains the given text.
    bool contains(std::string_view text) const;

private:
    friend void logLine(std::string_view message);
    std::vector<std::string> lines_;
    LogCapture* outer_ = nullptr;
};

}  // namespace sl
