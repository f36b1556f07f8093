// `--record FILE`: writes what was done in a run (the joystick, the taps,
// slides and keys, and the frames between them) as an automation script, so
// that a run of the same seed and frame time that plays it back ends in the
// same state. A script and the built-in player act through the hooks the
// recorder wraps; a person at the window acts through the pointer and the
// keys, which the recorder watches and writes as the same commands: the
// joystick as the stick it gave each frame, a click on a button or toggle as
// a tap, a drag of a slider as slides, keys as key commands.
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/automation_hooks.h"
#include "app/options.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/math/vec2.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"

namespace sl {
class Component;
class Object;
class World;
}  // namespace sl

namespace sl::app {

class Recorder {
public:
    /// Opens `file` for writing; check ok() before use.
    Recorder(const std::string& file, const Options& options);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    bool ok() const { return static_cast<bool>(out_); }

    /// Wraps the stick, tap, slide and key hooks so that each use is written down.
    void wrap(AutomationHooks& hooks);
    /// Watches the pointer and the keys of `world`'s interface and input
    /// systems, which the window feeds; `world` must outlive the recorder or
    /// be let go with unwatch().
    void watch(World& world);
    void unwatch();
    /// A frame is about to run: the joystick's value from a person's finger,
    /// controller or keys is written when it changed.
    void beforeFrame();
    /// One frame has run.
    void frameDone();

    /// The line a stick position is written as (each value to float precision).
    static std::string stickLine(float x, float y);

private:
    /// A pointer held down on something that takes presses.
    struct Press {
        Ref<Component> target;
        UiListenerId listener = 0;
        /// A command was written for this press (a tap or a slide).
        bool written = false;
        /// Stops hearing the control the press landed on.
        void release();
    };

    void flushFrames();
    void writeLine(const std::string& line);
    void writeStick(Vec2 axes);
    /// `tap PATH` for an object, if its path names it alone.
    void writeTap(const Object& o);
    void pointerEvent(PointerPhase phase, int pointerId, Vec2 position);
    void pressStarted(int pointerId, Vec2 position);
    void pressEnded(int pointerId, Vec2 position);
    /// A release that pressed nothing still counts (it dismisses a message):
    /// written as a tap of what lay under it, when that tap presses nothing.
    void bareRelease(Vec2 position);
    void keyEvent(Key key, bool down);
    /// Whether an event now comes from a person: not from a frame's step and
    /// not from an automation command that the hooks write already.
    bool fromPerson() const { return !inFrame_ && automating_ == 0; }

    std::ofstream out_;
    long pending_ = 0;
    std::optional<Vec2> lastStick_;
    World* world_ = nullptr;
    int pointerObserver_ = 0;
    std::map<int, Press> presses_;
    int automating_ = 0;
    bool inFrame_ = false;
};

}  // namespace sl::app
