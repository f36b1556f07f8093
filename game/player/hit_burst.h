// A short burst where a blow landed: its pieces fly out from where they were
// authored and shrink away, and then the burst removes itself.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace sl::game {

/// On the burst's root; its direct children are the pieces.
class HitBurst : public Component {
public:
    /// Seconds of game time from the copy to its removal.
    float lifetime = 0.45f;
    /// How far out the pieces end, as a multiple of their authored distance
    /// from the centre (across the floor; heights stay).
    float spread = 2.5f;
    /// How much the pieces swell at first before they shrink to nothing.
    float swell = 0.6f;

    /// Elapsed share of the lifetime, in [0, 1].
    float progress() const;
    /// A piece's scale factor at `progress` p: 1 at the start, largest early,
    /// 0 at the end.
    static float scaleAt(float p, float swell);

    static void describe(TypeBuilder<HitBurst>& t);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void pose();

    struct Piece {
        Ref<Transform> t;
        Vec3 position;
        Vec3 scale;
    };
    std::vector<Piece> pieces_;
    float age_ = 0;
    bool ending_ = false;
};

}  // namespace sl::game
