// Debug log sink: standard error unless a LogCapture is active.
#include "engine/core/log.h"

#include <cstdio>

namespace sl {

namespace {
// The innermost active capture; the log is the one process-wide sink.
LogCapture* activeCapture = nullptr;
}  // namespace

void logLine(std::string_view message) {
    if (activeCapture) {
        activeCapture->lines_.emplace_back(message);
        return;
    }
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
}

LogCapture::LogCapture() : outer_(activeCapture) {
    activeCapture = this;
}

LogCapture::~LogCapture() {
    activeCapture = outer_;
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace sl
