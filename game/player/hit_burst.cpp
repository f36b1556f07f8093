// The burst of a blow.
#include "game/player/hit_burst.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace sl::game {

// Each piece's local position and scale are recorded once at start, and every later update adds
// the frame time to the age and poses the pieces from those records. Nothing is accumulated on the
// transforms, so frame rate does not change the path. On the last update the pieces are posed at
// scale 0 before the root is destroyed.
void HitBurst::describe(TypeBuilder<HitBurst>& t) {
    t.field("lifetime", &HitBurst::lifetime)
        .field("spread", &HitBurst::spread)
        .field("swell", &HitBurst::swell);
}

float HitBurst::progress() const {
    // A lifetime of 0 or less counts as finished, which avoids the division.
    return lifetime > 0 ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
}

float HitBurst::scaleAt(float p, float swell) {
    p = std::clamp(p, 0.0f, 1.0f);
    // With swell 0.6, p 0.25 gives 1.15 * 0.9375, about 1.08; p 0.5 gives 1.3 * 0.75 = 0.975.
    return (1 + swell * p) * (1 - p * p);
}

void HitBurst::onStart() {
    for (const auto& child : object().children()) {
        Transform& t = child->transform();
        pieces_.push_back({Ref<Transform>(&t), t.localPosition(), t.localScale()});
    }
}

void HitBurst::onUpdate() {
    age_ += world().time().deltaTime;
    pose();
    if (!ending_ && age_ >= lifetime) {
        ending_ = true;
        world().destroy(object());
    }
}

void HitBurst::pose() {
    const float p = progress();
    // Fast at first, then slowing: with spread 2.5, p 0.5 already gives 1 + 1.5 * 0.75 = 2.125.
    const float out = 1 + (spread - 1) * (1 - (1 - p) * (1 - p));
    const float s = scaleAt(p, swell);
    for (Piece& piece : pieces_) {
        Transform* t = piece.t.get();
        if (!t)
            continue;
        t->setLocalPosition({piece.position.x * out, piece.position.y, piece.position.z * out});
        t->setLocalScale(piece.scale * s);
    }
}

}  // namespace sl::game
