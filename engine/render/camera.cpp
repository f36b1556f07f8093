// Camera lens, projections and screen conversions.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace sl {

// Finds the main camera and turns a camera's transform and lens into frustums, matrices and screen
// conversions. Screen size comes from the world's RenderSystem, or from its default constants when
// there is none, and feeds aspect(). Both point conversions build on halfExtents(), so they stay
// inverses of each other as long as they share that lens scale.
Camera* Camera::main(const World& world) {
    for (Object* o : world.findAllWithTag("MainCamera")) {
        for (Camera* c : o->getComponents<Camera>()) {
            if (c->isLive())
                return c;
        }
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    const auto* rs = world().system<RenderSystem>();
    return rs ? rs->screenWidth() : RenderSystem::kDefaultScreenWidth;
}

int Camera::pixelHeight() const {
    const auto* rs = world().system<RenderSystem>();
    return rs ? rs->screenHeight() : RenderSystem::kDefaultScreenHeight;
}

float Camera::aspect() const {
    if (aspectOverride > 0)
        return aspectOverride;
    // The height is raised to at least 1 so that a screen of zero height does not divide by zero.
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}

void Camera::halfExtents(float& halfW, float& halfH) const {
    // For perspective this is the half height at distance 1: 60 degrees gives tan(30°), about
    // 0.577. The clamp keeps the angle away from 0 and 180, where the view would collapse or grow
    // without bound.
    halfH = orthographic ? orthographicSize
                         : std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    halfW = halfH * aspect();
}

Frustum Camera::frustum() const {
    Vec3 p = transform().position();
    Quat r = transform().rotation();
    if (orthographic)
        return Frustum::orthographic(p, r, orthographicSize, aspect(), nearClipPlane, farClipPlane);
    return Frustum::perspective(p, r, fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
    // The transform looks along +z while the drawing convention looks along -z, so z is negated
    // after the move into camera space. The unit scale keeps the object's own scale out of the
    // view.
    Mat4 flipZ;
    flipZ.at(2, 2) = -1;
    return flipZ * Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Mat4::orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    // Undoes the camera's position and then its rotation, leaving c in camera axes with z as the
    // forward distance.
    Vec3 c = transform().rotation().inverse() * (p - transform().position());
    float halfW, halfH;
    halfExtents(halfW, halfH);
    float scale = 1;
    if (!orthographic) {
        // Points on the camera plane have no projection; keep them finite.
        float z = std::fabs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
        scale = z;
    }
    // nx and ny run from -1 to 1 across the view. With a half width of 1, a perspective point at x
    // = 1, z = 2 gives nx = 0.5, which is pixel 600 on a screen 800 wide.
    float nx = c.x / (halfW * scale), ny = c.y / (halfH * scale);
    // Returns the true c.z, not the adjusted divisor, so a negative z shows that the point is
    // behind the camera.
    return {(nx + 1) * 0.5f * pixelWidth(), (ny + 1) * 0.5f * pixelHeight(), c.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    float halfW, halfH;
    halfExtents(halfW, halfH);
    float nx = s.x / pixelWidth() * 2 - 1, ny = s.y / pixelHeight() * 2 - 1;
    // A perspective view widens in proportion to distance, so the offsets grow with s.z; at s.z =
    // 0 every pixel maps to the camera's position.
    float scale = orthographic ? 1 : s.z;
    Vec3 c{nx * halfW * scale, ny * halfH * scale, s.z};
    return transform().position() + transform().rotation() * c;
}

void Camera::onEnable() {
    if (auto* rs = world().system<RenderSystem>())
        rs->addCamera(*this);
}

void Camera::onDisable() {
    if (auto* rs = world().system<RenderSystem>())
        rs->removeCamera(*this);
}

}  // namespace sl
