// Walks a decorative character along a path of waypoints, one unit per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sl::game {

class UIPLayerMovement : public Component {
public:
    std::vector<Ref<Transform>> points;
    Ref<Transform> target;
    std::int32_t wavepointIndex = 0;
    bool canMove = false;

    /// Distance at which a waypoint counts as reached.
    static constexpr float kReach = 0.4f;

    /// Stops the walk.
    void EndPath();

    static void describe(TypeBuilder<UIPLayerMovement>& t);

protected:
    void onEnable() override;
    void onUpdate() override;
};

}  // namespace sl::game
