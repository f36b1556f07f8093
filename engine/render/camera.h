// A camera: where the world is seen from (its transform, looking along +z)
// and its lens. Live cameras register with the RenderSystem; culling marks
// the renderers inside their frustums visible, and the drawing backend draws
// one view per live camera in order of depth.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/render/frustum.h"

namespace sl {

class World;

class Camera : public Component {
public:
    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    /// Half the height of the view in units (orthographic cameras).
    float orthographicSize = 5;
    /// Width / height; 0 takes it from the screen.
    float aspectOverride = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Cameras are drawn from low to high depth.
    float depth = 0;

    /// The first live camera, in scene order, on an active object tagged
    /// "MainCamera"; null when there is none.
    static Camera* main(const World& world);

    float aspect() const;
    /// Screen size in pixels (the RenderSystem's, or the headless default).
    int pixelWidth() const;
    int pixelHeight() const;

    Frustum frustum() const;
    /// World to view space in the drawing convention (the camera looks down
    /// -z there), for the backend.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    /// Pixels from the bottom-left corner of the screen; z is the distance
    /// in front of the camera along its forward axis.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The inverse: the world point at pixel (x, y) and distance z in front.
    Vec3 screenToWorldPoint(Vec3 screen) const;

    static void describe(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("orthographic", &Camera::orthographic)
            .field("orthographicSize", &Camera::orthographicSize)
            .field("aspect", &Camera::aspectOverride)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("depth", &Camera::depth);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// Half the view's width and height at distance 1 (perspective) or in
    /// units (orthographic).
    void halfExtents(float& halfW, float& halfH) const;
};

}  // namespace sl
