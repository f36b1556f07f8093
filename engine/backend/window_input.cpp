// Window event delivery.
#include "engine/backend/window_input.h"

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Routes window events to the interface and input systems and tells the caller what it must handle
// itself. Sizes set here drive toScreen, which each pointer event passes through; a size below 1
// in either direction is ignored, so the last good one stays and toScreen never divides by zero.
// Pointer events also record which pointers are down and the last position, which releaseAll uses
// to lift them.
void WindowInput::setSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    if (windowPoints.x >= 1 && windowPoints.y >= 1)
        window_ = windowPoints;
    if (drawablePixels.x >= 1 && drawablePixels.y >= 1)
        drawable_ = drawablePixels;
}

// Scales first, then flips y against the drawable's height. With a 540x960 window and a 1080x1920
// drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vec2 WindowInput::toScreen(Vec2 p) const {
    float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
    return {p.x * sx, drawable_.y - p.y * sy};
}

WindowInput::Outcome WindowInput::apply(const WindowEvent& e) {
    using K = WindowEvent::Kind;
    Outcome out;
    switch (e.kind) {
        case K::Quit:
            out.quit = true;
            break;
        case K::Resized:
            setSizes(e.position, {e.value, e.aux});
            out.resized = true;
            break;
        case K::FocusLost:
            releaseAll();
            break;
        case K::PointerDown: {
            Vec2 p = toScreen(e.position);
            lastPosition_ = p;
            // Recorded even without an interface, and before the call, so that releaseAll knows of
            // it.
            held_.insert(e.pointer);
            if (ui_)
                ui_->pointerDown(p, e.pointer);
            break;
        }
        case K::Scroll:
            if (ui_)
                ui_->scroll(toScreen(e.position), {e.value, e.aux});
            break;
        case K::PointerMove: {
            Vec2 p = toScreen(e.position);
            lastPosition_ = p;
            if (ui_)
                ui_->pointerMove(p, e.pointer);
            break;
        }
        case K::PointerUp: {
            Vec2 p = toScreen(e.position);
            lastPosition_ = p;
            // Forgotten before delivery, so a later releaseAll does not lift it a second time.
            held_.erase(e.pointer);
            if (ui_)
                ui_->pointerUp(p, e.pointer);
            break;
        }
        case K::KeyDown:
        case K::KeyUp:
            if (e.key && input_)
                input_->keyEvent(*e.key, e.kind == K::KeyDown);
            // Escape still reaches the input system as a key; the flag comes on top. An empty key
            // compares unequal.
            if (e.kind == K::KeyDown && e.key == Key::Escape)
                out.back = true;
            break;
        case K::GamepadAdded:
        case K::GamepadRemoved:
            // Clearing both sticks keeps an old deflection from being sent along with the next
            // controller's first axis event.
            leftStick_ = rightStick_ = {};
            if (input_)
                input_->setGamepadConnected(e.kind == K::GamepadAdded);
            break;
        case K::GamepadAxis: {
            float v = e.value;
            switch (e.axis) {
                case 0:
                    leftStick_.x = v;
                    break;
                case 1:
                    // SDL's y grows downwards, so a stick pushed fully up arrives as -1 and is
                    // stored as 1.
                    leftStick_.y = -v;
                    break;
                case 2:
                    rightStick_.x = v;
                    break;
                case 3:
                    rightStick_.y = -v;
                    break;
                default:
                    return out;
            }
            // An event carries one axis but the input system takes both sticks whole, hence the
            // stored values.
            if (input_)
                input_->setGamepadSticks(leftStick_, rightStick_);
            break;
        }
        case K::GamepadButtonDown:
        case K::GamepadButtonUp:
            if (e.button && input_)
                input_->gamepadButtonEvent(*e.button, e.kind == K::GamepadButtonDown);
            if (e.kind == K::GamepadButtonDown && e.button == GamepadButton::Start)
                out.back = true;
            break;
    }
    return out;
}

// The set is emptied by the swap before any call goes out, so the loop walks a private copy and a
// nested call finds nothing left to lift. Every pointer is lifted at the last position seen from
// any of them.
void WindowInput::releaseAll() {
    std::set<int> held;
    held.swap(held_);
    if (ui_) {
        for (int id : held)
            ui_->pointerUp(lastPosition_, id);
    }
    if (input_)
        input_->releaseAll();
}

}  // namespace sl
