// Catches the engine's failed checks for the tests that make one on purpose:
// while alive, a failed check is recorded here instead of failing the test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/assert.h"

namespace sl::test {

class AssertCapture {
public:
    AssertCapture() : previous_(setAssertHandler(&record)) { messages().clear(); }
    ~AssertCapture() { setAssertHandler(previous_); }
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;

    /// The failed checks' messages since this capture began.
    const std::vector<std::string>& failures() const { return messages(); }
    bool contains(const std::string& part) const {
        for (const std::string& m : messages())
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    static std::vector<std::string>& messages() {
        static std::vector<std::string> list;
        return list;
    }
    static void record(const char*, const std::string& message, const char*, int) {
        messages().push_back(message);
    }
    AssertHandler previous_;
};

}  // namespace sl::test
