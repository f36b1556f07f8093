// A small test context: a registry, a world stepped by hand with a fixed frame
// time, and a recording component that logs its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::test {

/// Shared callback log: entries look like "A.enable".
struct CallLog {
    std::vector<std::string> entries;
    void add(const std::string& who, const char* what) { entries.push_back(who + "." + what); }
    void clear() { entries.clear(); }
};

/// Logs every lifecycle callback under its label.
class Recorder : public Component {
public:
    CallLog* log = nullptr;
    std::string label;
    bool logSteps = true;

    void attach(CallLog& l, std::string name) {
        log = &l;
        label = std::move(name);
    }

protected:
    void onCreate() override { add("create"); }
    void onEnable() override { add("enable"); }
    void onStart() override { add("start"); }
    void onPhysicsStep() override {
        if (logSteps)
            add("physics");
    }
    void onUpdate() override {
        if (logSteps)
            add("update");
    }
    void onLateUpdate() override {
        if (logSteps)
            add("late");
    }
    void onDisable() override { add("disable"); }
    void onDestroy() override { add("destroy"); }

private:
    void add(const char* what) {
        if (log)
            log->add(label, what);
    }
};

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    WorldFixture() : world(registry) {}

    /// Runs `n` frames of kDt (or `dt`) each.
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            world.advance(dt);
    }

    /// An object with a recorder, added while the object is inactive so that
    /// nothing is logged until the test activates it (unless `active`).
    Recorder& recorded(Object& o, const std::string& label) {
        auto& r = o.addComponent<Recorder>();
        r.attach(log, label);
        return r;
    }

    // Declared before the world: recorders still log while the world tears down.
    ComponentRegistry registry;
    CallLog log;
    World world;
};

}  // namespace sl::test
