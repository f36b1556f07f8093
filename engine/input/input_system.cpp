// Input state bookkeeping and queries.
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace sl {

namespace {

// Turns device events into button states stamped with frame numbers, which the queries compare
// with the world's current frame. Events are stamped one frame ahead because they arrive between
// frames, so an edge reads true throughout the next frame and turns false by itself when the count
// moves on. Pointer events come in through an observer on the interface system, while the other
// devices are written directly. Stick values are made finite and clamped before they are stored.
float axisValue(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// Only ever shortens: (1, 1) becomes about (0.71, 0.71), while (0.3, 0.4) keeps its length of 0.5.
Vec2 withinUnitCircle(Vec2 v) {
    float len = v.length();
    return len > 1 ? v / len : v;
}

}  // namespace

InputSystem::InputSystem(World& world, UiSystem* ui) : world_(world), ui_(ui) {
    if (ui_) {
        // The callback captures this, so the destructor has to remove it by the id kept here.
        observer_ = ui_->addPointerObserver(
            [this](PointerPhase phase, int id, Vec2 pos) { pointerEvent(phase, id, pos); });
    }
}

InputSystem::~InputSystem() {
    if (ui_)
        ui_->removePointerObserver(observer_);
}

int64_t InputSystem::currentFrame() const {
    return world_.time().frameCount;
}

// With frameCount at 41 an event is stamped 42, and pressedIn matches while frame 42 runs.
int64_t InputSystem::eventFrame() const {
    return world_.time().frameCount + 1;
}

void InputSystem::keyEvent(Key key, bool down) {
    if (key >= Key::Count)
        return;
    ButtonEdges& k = state_.keys[static_cast<size_t>(key)];
    // ButtonEdges::set ignores repeats too, but the observer below must not hear of them either.
    if (k.held == down)
        return;  // a repeat changes nothing
    k.set(down, eventFrame());
    if (keyObserver)
        keyObserver(key, down);
}

void InputSystem::releaseAll() {
    // Through keyEvent, so that an observer sees each key let go.
    for (size_t i = 0; i < kKeyCount; ++i)
        keyEvent(static_cast<Key>(i), false);
    for (auto& b : state_.gamepad.buttons)
        b.set(false, eventFrame());
}

void InputSystem::setGamepadConnected(bool connected) {
    state_.gamepad.connected = connected;
    if (!connected) {
        // Zeroed along with the buttons, so that nothing held at the moment of unplugging stays
        // held after reconnecting.
        state_.gamepad.leftStick = state_.gamepad.rightStick = {};
        for (auto& b : state_.gamepad.buttons)
            b.set(false, eventFrame());
    }
}

void InputSystem::setGamepadSticks(Vec2 left, Vec2 right) {
    state_.gamepad.leftStick = {axisValue(left.x), axisValue(left.y)};
    state_.gamepad.rightStick = {axisValue(right.x), axisValue(right.y)};
}

void InputSystem::gamepadButtonEvent(GamepadButton button, bool down) {
    if (button >= GamepadButton::Count)
        return;
    state_.gamepad.buttons[static_cast<size_t>(button)].set(down, eventFrame());
}

void InputSystem::pointerEvent(PointerPhase phase, int pointerId, Vec2 position) {
    if (pointerId != UiSystem::kPrimaryPointer)
        return;
    // Stored for every phase, so moves update the position without touching the button.
    state_.pointer.position = position;
    if (phase == PointerPhase::Down)
        state_.pointer.button.set(true, eventFrame());
    else if (phase == PointerPhase::Up)
        state_.pointer.button.set(false, eventFrame());
}

bool InputSystem::pointerPressedThisFrame() const {
    return state_.pointer.button.pressedIn(currentFrame());
}

bool InputSystem::pointerReleasedThisFrame() const {
    return state_.pointer.button.releasedIn(currentFrame());
}

bool InputSystem::keyPressedThisFrame(Key key) const {
    return state_.key(key).pressedIn(currentFrame());
}

bool InputSystem::keyReleasedThisFrame(Key key) const {
    return state_.key(key).releasedIn(currentFrame());
}

bool InputSystem::gamepadButtonHeld(GamepadButton b) const {
    return state_.gamepad.button(b).held;
}

bool InputSystem::gamepadButtonPressedThisFrame(GamepadButton b) const {
    return state_.gamepad.button(b).pressedIn(currentFrame());
}

Vec2 InputSystem::keyboardAxes() const {
    auto held = [this](Key a, Key b) { return keyHeld(a) || keyHeld(b); };
    // Opposite keys cancel: D and A together give 1 - 1 = 0.
    float x = float(held(Key::D, Key::Right)) - float(held(Key::A, Key::Left));
    float y = float(held(Key::W, Key::Up)) - float(held(Key::S, Key::Down));
    return withinUnitCircle({x, y});
}

Vec2 InputSystem::gamepadAxes() const {
    const GamepadInput& pad = state_.gamepad;
    if (!pad.connected)
        return {};
    // The second test matters when gamepadDeadZone is 0: a resting stick would then pass the
    // length test and hide the d-pad.
    if (pad.leftStick.length() >= gamepadDeadZone && !(pad.leftStick == Vec2{}))
        return withinUnitCircle(pad.leftStick);
    auto held = [&pad](GamepadButton b) { return pad.button(b).held; };
    float x = float(held(GamepadButton::DPadRight)) - float(held(GamepadButton::DPadLeft));
    float y = float(held(GamepadButton::DPadUp)) - float(held(GamepadButton::DPadDown));
    return withinUnitCircle({x, y});
}

void InputSystem::holdStick(Vec2 axes) {
    // Clamped per axis, not to the circle: a hold at (1, 1) keeps its length of about 1.41.
    state_.heldStick = Vec2{axisValue(axes.x), axisValue(axes.y)};
}

InputSystem& ensureInputSystem(World& world) {
    if (InputSystem* s = world.system<InputSystem>())
        return *s;
    // Must exist first, since the new system registers its observer in its constructor.
    UiSystem& ui = ensureUiSystem(world);
    return world.addSystem<InputSystem>(world, &ui);
}

}  // namespace sl
