// The recording: "frames N" for the frames run since the last input, then the
// input, one command a line.
#include "app/recorder.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/joystick.h"
#include "engine/input/key_names.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slide_control.h"
#include "engine/ui/toggle.h"

namespace sl::app {

namespace {

/// Counts an automation command in progress, so that the pointer events it
/// routes are not written a second time as a person's.
class Automating {
public:
    explicit Automating(int& depth) : depth_(depth) { ++depth_; }
    ~Automating() { --depth_; }
    Automating(const Automating&) = delete;
    Automating& operator=(const Automating&) = delete;

private:
    int& depth_;
};

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

/// The first live joystick: what the person's finger, controller or keys move.
const Joystick* liveJoystick(const World& world) {
    for (const Joystick* js : world.findObjectsOfType<Joystick>()) {
        if (js->isLive())
            return js;
    }
    return nullptr;
}

}  // namespace

Recorder::Recorder(const std::string& file, const Options& options) : out_(file) {
    if (!out_)
        return;
    out_ << "# Recorded by sightline; play back on a fresh data folder with\n"
         << "#   sightline --headless --seed " << options.seed << " --dt "
         << number(static_cast<double>(options.dt))
         << (options.adsSpec.empty() ? "" : " --ads " + options.adsSpec) << " --script FILE\n";
    out_.flush();
}

Recorder::~Recorder() {
    unwatch();
    if (!out_)
        return;
    flushFrames();
    out_.flush();
}

std::string Recorder::stickLine(float x, float y) {
    return "stick " + number(static_cast<double>(x)) + " " + number(static_cast<double>(y));
}

void Recorder::flushFrames() {
    if (pending_ > 0)
        out_ << "frames " << pending_ << '\n';
    pending_ = 0;
}

void Recorder::writeLine(const std::string& line) {
    flushFrames();
    out_ << line << '\n';
    out_.flush();
}

void Recorder::writeStick(Vec2 axes) {
    // Exactly: Vec2's == allows a small difference, which a replay would not.
    if (lastStick_ && lastStick_->x == axes.x && lastStick_->y == axes.y)
        return;
    lastStick_ = axes;
    writeLine(stickLine(axes.x, axes.y));
}

void Recorder::writeTap(const Object& o) {
    const std::string path = o.path();
    if (world_ && world_->find(path, true) == &o) {
        writeLine("tap " + path);
        return;
    }
    // A tap by path would press another object: say so rather than write it.
    logLine("record: a tap on '" + path + "' is left out: another object has that path");
    writeLine("# a tap on '" + path + "' is left out: another object has that path");
}

void Recorder::wrap(AutomationHooks& hooks) {
    if (auto stick = hooks.stick) {
        hooks.stick = [this, stick](float x, float y) {
            stick(x, y);
            writeStick({x, y});
        };
    }
    if (auto tap = hooks.tap) {
        hooks.tap = [this, tap](std::string_view target, std::optional<std::string> arg) {
            std::optional<std::string> written = arg;
            CommandError e;
            {
                Automating guard(automating_);
                e = tap(target, std::move(arg));
            }
            // A refused tap changed nothing, so only pressed ones are kept.
            if (!e)
                writeLine("tap " + std::string(target) + (written ? " " + *written : ""));
            return e;
        };
    }
    if (auto slide = hooks.slide) {
        hooks.slide = [this, slide](std::string_view path, float value) {
            CommandError e;
            {
                Automating guard(automating_);
                e = slide(path, value);
            }
            if (!e)
                writeLine("slide " + std::string(path) + " " + number(static_cast<double>(value)));
            return e;
        };
    }
    // Keys need no wrapping: the input system's observer sees a script's keys too.
}

void Recorder::watch(World& world) {
    unwatch();
    world_ = &world;
    if (auto* ui = world.system<UiSystem>()) {
        pointerObserver_ = ui->addPointerObserver(
            [this](PointerPhase phase, int id, Vec2 pos) { pointerEvent(phase, id, pos); });
    }
    if (auto* input = world.system<InputSystem>())
        input->keyObserver = [this](Key key, bool down) { keyEvent(key, down); };
}

void Recorder::Press::release() {
    if (Component* c = target.get()) {
        if (auto* b = dynamic_cast<Button*>(c))
            b->onClick.removeListener(listener);
        else if (auto* t = dynamic_cast<Toggle*>(c))
            t->onValueChanged.removeListener(listener);
        else if (auto* s = dynamic_cast<SlideControl*>(c))
            s->onValueChanged.removeListener(listener);
    }
}

void Recorder::unwatch() {
    if (!world_)
        return;
    for (auto& entry : presses_)
        entry.second.release();
    presses_.clear();
    if (auto* ui = world_->system<UiSystem>())
        ui->removePointerObserver(pointerObserver_);
    if (auto* input = world_->system<InputSystem>())
        input->keyObserver = nullptr;
    world_ = nullptr;
}

void Recorder::beforeFrame() {
    inFrame_ = true;
    if (!world_)
        return;
    // While automation holds the stick, its hook has written it already.
    const InputSystem* input = world_->system<InputSystem>();
    if (!input || input->state().heldStick)
        return;
    const Joystick* js = liveJoystick(*world_);
    if (!js || js->held())
        return;
    // Nothing held before counts as a stick at rest.
    const Vec2 axes = js->axes();
    if (!lastStick_ && axes.x == 0 && axes.y == 0)
        return;
    writeStick(axes);
}

void Recorder::frameDone() {
    inFrame_ = false;
    ++pending_;
}

void Recorder::pointerEvent(PointerPhase phase, int pointerId, Vec2 position) {
    if (!fromPerson())
        return;
    if (phase == PointerPhase::Down)
        pressStarted(pointerId, position);
    else if (phase == PointerPhase::Up)
        pressEnded(pointerId, position);
}

void Recorder::pressStarted(int pointerId, Vec2 position) {
    auto* ui = world_->system<UiSystem>();
    if (!ui)
        return;
    // The routing has just given the press to the handler under the pointer;
    // the same search finds it again, and what it does is heard from there.
    const Graphic* hit = ui->raycast(position);
    Component* handler = hit ? UiSystem::findHandler(&hit->object(), false) : nullptr;
    Press press;
    press.target = Ref<Component>(handler);
    // A click or a switch heard from the control itself is this press's tap.
    auto heard = [this, pointerId] {
        auto it = presses_.find(pointerId);
        if (!fromPerson() || it == presses_.end())
            return;
        if (Component* c = it->second.target.get()) {
            it->second.written = true;
            writeTap(c->object());
        }
    };
    if (auto* button = dynamic_cast<Button*>(handler)) {
        press.listener = button->onClick.addListener(heard);
    } else if (auto* toggle = dynamic_cast<Toggle*>(handler)) {
        press.listener = toggle->onValueChanged.addListener([heard](bool) { heard(); });
    } else if (auto* slider = dynamic_cast<SlideControl*>(handler)) {
        // The press has set the value already; each drag after it is heard.
        auto slideLine = [this](const SlideControl& s) {
            writeLine("slide " + s.object().path() + " " + number(static_cast<double>(s.value())));
        };
        slideLine(*slider);
        press.written = true;
        press.listener = slider->onValueChanged.addListener([this, pointerId, slideLine](float) {
            auto it = presses_.find(pointerId);
            if (!fromPerson() || it == presses_.end())
                return;
            if (auto* s = dynamic_cast<SlideControl*>(it->second.target.get()))
                slideLine(*s);
        });
    }
    presses_[pointerId] = press;
}

void Recorder::pressEnded(int pointerId, Vec2 position) {
    bool written = false;
    if (auto it = presses_.find(pointerId); it != presses_.end()) {
        written = it->second.written;
        it->second.release();
        presses_.erase(it);
    }
    if (!written && pointerId == UiSystem::kPrimaryPointer)
        bareRelease(position);
}

void Recorder::bareRelease(Vec2 position) {
    auto* ui = world_->system<UiSystem>();
    if (!ui)
        return;
    const Graphic* hit = ui->raycast(position);
    if (!hit || UiSystem::findHandler(&hit->object(), false))
        return;
    // A tap lands at the centre of what it names: only if that presses
    // nothing either does it replay as this release did.
    Object& under = hit->object();
    auto rect = ui->screenRect(under);
    if (!rect)
        return;
    const Graphic* atCentre = ui->raycast(rect->center());
    if (!atCentre || UiSystem::findHandler(&atCentre->object(), false))
        return;
    for (const Object* o = &atCentre->object(); o; o = o->parent()) {
        if (o == &under) {
            writeTap(under);
            return;
        }
    }
}

void Recorder::keyEvent(Key key, bool down) {
    if (inFrame_)
        return;
    writeLine("key " + std::string(keyName(key)) + (down ? " down" : " up"));
}

}  // namespace sl::app
