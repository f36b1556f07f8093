// Position, rotation and scale of an object in its parent's space, and the
// hierarchy. Every object has exactly one transform, owned by the object.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace sl {

class Object;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return object_; }
    LifeToken lifeToken() const;

    // Hierarchy.
    Transform* parent() const;
    /// Moves this object under `parent` (null: to the root). With
    /// worldPositionStays the world pose is kept, else the local one. Refused
    /// with a log line (nothing changes) when `parent` is this object or one of
    /// its descendants, when the move would cross between a template or
    /// detached hierarchy and the running world, or when this is a detached or
    /// template root (those join with Object::addChild or World::attachRoot).
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& child(int index) const;
    /// A descendant by a relative path of names joined by '/'; null if none.
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    /// Turns so that forward points along `dir`.
    void setForward(Vec3 dir) { setRotation(Quat::lookRotation(dir)); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Conversions between local and world space.
    Vec3 transformPoint(Vec3 p) const { return localToWorldMatrix().transformPoint(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().transformPoint(p); }
    /// Rotation only (length kept).
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    /// Rotation and scale.
    Vec3 transformVector(Vec3 v) const { return localToWorldMatrix().transformVector(v); }
    Vec3 inverseTransformVector(Vec3 v) const { return worldToLocalMatrix().transformVector(v); }

    // Motion.
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Turns so that forward points at `target`, with up towards `worldUp`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) {
        lookAt(target.position(), worldUp);
    }

    /// Increases whenever this transform's local pose changes (not its parents').
    uint32_t version() const { return version_; }

    /// Forgets the cached world pose of this transform and everything under it
    /// (after a change of parent made outside setParent).
    void invalidateWorld() { worldValid_ = false; }

private:
    friend class World;
    void touch();
    void ensureWorld() const;

    Object& object_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
    // The world pose, cached until this transform or one above it changes.
    // A change marks only the transform itself; a reader checks the chain
    // above instead: each computation of world_ gets a new worldStamp_, and
    // the pose is current while this transform is unchanged and its parent
    // still has the stamp it was computed from. So moving a parent costs
    // nothing below it until something there is read.
    mutable Mat4 world_{};
    mutable Quat worldRotation_{};
    mutable uint64_t worldStamp_ = 0;
    mutable uint64_t parentStampSeen_ = 0;
    mutable bool worldValid_ = false;
};

}  // namespace sl
