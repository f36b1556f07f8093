// A billboard: keeps a sprite turned to the camera, after everything else has
// moved in the frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "game/level_objects/axis.h"

namespace sl::game {

class CameraFacing : public Component {
public:
    /// The camera faced; the main camera unless authored.
    Ref<sl::Camera> referenceCamera;
    /// Faces away from the camera instead of towards it.
    bool reverseFace = false;
    /// The camera's axis the billboard keeps as its up direction.
    Axis axis = Axis::up;

    /// The unit vector of an axis; `up` for any other value.
    static Vec3 GetAxis(Axis refAxis);

    static void describe(TypeBuilder<CameraFacing>& t) {
        t.field("referenceCamera", &CameraFacing::referenceCamera)
            .field("reverseFace", &CameraFacing::reverseFace)
            .field("axis", &CameraFacing::axis);
    }

protected:
    void onCreate() override;
    void onLateUpdate() override;
};

}  // namespace sl::game
