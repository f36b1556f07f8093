// The replaceable handler of failed checks.
#include "engine/core/assert.h"

#include "engine/core/log.h"

namespace sl {

namespace {

// Failed checks go through one process-wide function pointer. It starts at this logger and is
// never null, so assertFailed calls it untested. The logger keeps only the message.
void logFailure(const char*, const std::string& message, const char*, int) {
    logLine(message);
}

AssertHandler current = &logFailure;

}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    AssertHandler previous = current;
    current = handler ? handler : &logFailure;
    return previous;
}

void assertFailed(const char* condition, const std::string& message, const char* file, int line) {
    current(condition, message, file, line);
}

}  // namespace sl
