// Checks of programmer errors: calls the engine or the game must never make
// (starting a routine on an inactive object, a layer out of range, ...). A
// failed check goes to the installed handler and the call carries on as its
// contract says (usually by doing nothing). The program's handler logs; the
// test programs install one that fails the running test. Content and user
// input never go through here: they get their own clear errors.
#pragma once

#include <string>

namespace sl {

/// Receives a failed check: the condition as written, what went wrong, where.
using AssertHandler = void (*)(const char* condition, const std::string& message, const char* file,
                               int line);

/// Installs `handler` (null: the default, which logs one line) and returns the
/// one it replaces.
AssertHandler setAssertHandler(AssertHandler handler);

/// Reports a failed check to the installed handler.
void assertFailed(const char* condition, const std::string& message, const char* file, int line);

}  // namespace sl

/// Reports `message` (a string expression, built only on failure) when `cond` is false.
#define SL_ASSERT(cond, message)                                      \
    do {                                                              \
        if (!(cond))                                                  \
            ::sl::assertFailed(#cond, (message), __FILE__, __LINE__); \
    } while (false)
