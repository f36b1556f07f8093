// Easing curves, tween owners and handle calls.
#include "engine/tween/tween.h"

#include <array>
#include <cmath>

#include "engine/core/component.h"
#include "engine/math/scalar.h"
#include "engine/tween/tween_system.h"

namespace sl {

// Holds the curve arithmetic and the thin handle calls that forward to a TweenSystem by id. Each
// forwarding call first resolves the system through its life token, so a handle that outlived its
// system does nothing; the setters return the handle either way, which keeps chains working.
std::span<const std::string_view> enumNames(Ease) {
    // Same order as the Ease values. Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 6> kNames = {
        "Linear", "InQuad", "OutQuad", "InOutQuad", "InOutSine", "OutCubic"};
    return kNames;
}

float applyEase(Ease ease, float t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Two parabolas meeting at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75
            // mirrors it with 1 - 0.125 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(kPi * t));
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
    }
    return t;
}

TweenOwner TweenOwner::of(const Component& c) {
    // The address is a key to compare; the life token tells whether the owner still exists.
    return {&c, c.lifeToken()};
}

TweenOwner TweenOwner::of(const Object& o) {
    return {&o, o.lifeToken()};
}

bool TweenHandle::isActive() const {
    TweenSystem* s = system();
    return s && s->isActive(id_);
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (TweenSystem* s = system())
        s->setEase(id_, ease);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (TweenSystem* s = system())
        s->setOnComplete(id_, std::move(fn));
    return *this;
}

TweenHandle& TweenHandle::setUnscaled(bool unscaled) {
    if (TweenSystem* s = system())
        s->setUnscaled(id_, unscaled);
    return *this;
}

void TweenHandle::kill(bool complete) {
    if (TweenSystem* s = system())
        s->kill(id_, complete);
}

}  // namespace sl
