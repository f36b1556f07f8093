// The decorative path walker.
#include "game/player/ui_player_movement.h"

#include "engine/core/component_registry.h"

namespace sl::game {

void UIPLayerMovement::describe(TypeBuilder<UIPLayerMovement>& t) {
    t.field("points", &UIPLayerMovement::points)
        .field("target", &UIPLayerMovement::target)
        .field("wavepointIndex", &UIPLayerMovement::wavepointIndex)
        .field("canMove", &UIPLayerMovement::canMove)
        .handler("EndPath", &UIPLayerMovement::EndPath);
}

void UIPLayerMovement::onEnable() {
    wavepointIndex = 0;
    target = points.empty() ? nullptr : points.front().get();
    if (const Transform* first = target.get())
        transform().setPosition(first->position());
    canMove = true;
}

void UIPLayerMovement::onUpdate() {
    if (!canMove)
        return;
    const Transform* t = target.get();
    if (!t) {
        canMove = false;
        return;
    }
    // One unit a frame, but never past the waypoint: a step that overshoots
    // can land as far on the other side and swing back and forth for ever.
    transform().setPosition(moveTowards(transform().position(), t->position(), 1));
    if (distance(transform().position(), t->position()) > kReach)
        return;
    if (++wavepointIndex < static_cast<std::int32_t>(points.size()))
        target = points[static_cast<std::size_t>(wavepointIndex)].get();
    else
        canMove = false;
}

void UIPLayerMovement::EndPath() {
    canMove = false;
}

}  // namespace sl::game
