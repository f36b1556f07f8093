// The desktop test mover.
#include "game/player/controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace sl::game {

// Splits the work between two steps: onUpdate reads pointer and keyboard, turns the object at once
// and stores a velocity, and onPhysicsStep moves the body by it. Without a camera only the turning
// is lost, without a body only the walking.
void Controller::describe(TypeBuilder<Controller>& t) {
    t.field("moveSpeed", &Controller::moveSpeed).field("velocity", &Controller::velocity);
}

void Controller::onStart() {
    rigidbody_ = getComponent<Rigidbody>();
    viewCamera_ = Camera::main(world());
}

void Controller::onUpdate() {
    const InputSystem* input = world().system<InputSystem>();
    if (!input)
        return;
    if (const Camera* cam = viewCamera_.get()) {
        const Vec2 pointer = input->pointerPosition();
        // Using the camera's height as the depth puts the point at ground level for a camera
        // looking straight down.
        const float depth = cam->transform().position().y;
        const Vec3 ground = cam->screenToWorldPoint({pointer.x, pointer.y, depth});
        const Vec3 look = ground + Vec3::up() * transform().position().y;
        // A pointer within 0.00001 units of the object gives no direction to face, so the old
        // facing stays.
        if ((look - transform().position()).sqrLength() > 1e-10f)
            transform().lookAt(look);
    }
    const Vec2 axes = input->keyboardAxes();
    // Normalizing keeps diagonals from being faster: axes (1, 1) give speed 6 at the default
    // moveSpeed, not about 8.5.
    velocity = Vec3{axes.x, 0, axes.y}.normalized() * moveSpeed;
}

void Controller::onPhysicsStep() {
    if (Rigidbody* body = rigidbody_.get())
        body->movePosition(body->position() + velocity * world().time().fixedDeltaTime);
}

}  // namespace sl::game
