// Delivers the window's events to the interface and input systems between
// frames: pointer positions go from window points (top left, y down) to
// screen pixels (bottom left, y up, scaled to the drawable on high-DPI
// screens) into UiSystem's pointer routing, which the input system observes;
// keys and the controller go to the input system (controller y flipped to
// up). Losing focus releases every pointer, key and button.
#pragma once

#include <set>

#include "engine/backend/window_event.h"
#include "engine/math/vec2.h"

namespace sl {

class InputSystem;
class UiSystem;

class WindowInput {
public:
    /// Either may be null (then its events are dropped).
    WindowInput(UiSystem* ui, InputSystem* input) : ui_(ui), input_(input) {}

    /// The window's size in points and its drawable's in pixels.
    void setSizes(Vec2 windowPoints, Vec2 drawablePixels);
    Vec2 drawableSize() const { return drawable_; }
    /// A window point in screen pixels.
    Vec2 toScreen(Vec2 windowPoint) const;

    /// What the runner must act on after an event.
    struct Outcome {
        bool quit = false;
        /// Escape or the controller's Start went down.
        bool back = false;
        bool resized = false;
    };
    Outcome apply(const WindowEvent& e);
    /// Lifts every held pointer and releases every key and button.
    void releaseAll();

private:
    UiSystem* ui_;
    InputSystem* input_;
    Vec2 window_{540, 960};
    Vec2 drawable_{540, 960};
    std::set<int> held_;
    Vec2 lastPosition_;
    Vec2 leftStick_, rightStick_;
};

}  // namespace sl
