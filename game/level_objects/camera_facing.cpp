// The billboard's turn.
#include "game/level_objects/camera_facing.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace sl::game {

Vec3 CameraFacing::GetAxis(Axis refAxis) {
    switch (refAxis) {
        case Axis::down:
            return {0, -1, 0};
        case Axis::left:
            return {-1, 0, 0};
        case Axis::right:
            return {1, 0, 0};
        case Axis::forward:
            return {0, 0, 1};
        case Axis::back:
            return {0, 0, -1};
        case Axis::up:
            // Leaves the switch to share the final return with values outside the enum.
            break;
    }
    return {0, 1, 0};
}

void CameraFacing::onCreate() {
    // An authored camera is kept; the main one only fills an empty reference.
    if (!referenceCamera)
        referenceCamera = sl::Camera::main(world());
}

void CameraFacing::onLateUpdate() {
    // The main camera may come live after this billboard was created.
    if (!referenceCamera)
        referenceCamera = sl::Camera::main(world());
    sl::Camera* camera = referenceCamera.get();
    if (!camera)
        return;
    const Quat r = camera->transform().rotation();
    // Uses the camera's rotation, not its position, so billboards sharing a camera stay parallel
    // to one another wherever they stand. An unrotated camera gives (0, 0, -1), or (0, 0, 1) when
    // reversed.
    const Vec3 facing = r * (reverseFace ? Vec3{0, 0, 1} : Vec3{0, 0, -1});
    transform().lookAt(transform().position() + facing, r * GetAxis(axis));
}

}  // namespace sl::game
