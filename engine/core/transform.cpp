// Transform: local pose, world pose through the parents, and the hierarchy.
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sl {

LifeToken Transform::lifeToken() const {
    return object_.lifeToken();
}

Transform* Transform::parent() const {
    return object_.parent_ ? &object_.parent_->transform_ : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(object_.children_.size());
}

Transform& Transform::child(int index) const {
    // at() throws std::out_of_range for a bad index; a negative one converts to a huge unsigned
    // value and throws too.
    return object_.children_.at(index)->transform_;
}

// Walks down one name per '/' segment, looking only at direct children. The first child with a
// matching name wins and is never reconsidered, even if the rest of the path fails below it. An
// empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : t->object_.children_) {
            if (c->name() == name) {
                next = &c->transform_;
                break;
            }
        }
        if (!next)
            return nullptr;
        t = next;
        // For "Arm/Hand" the first pass matches "Arm" and leaves "Hand"; the second finds no
        // slash, empties the path and ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent())
        t = t->parent();
    return *t;
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other)
            return true;
    }
    return false;
}

int Transform::siblingIndex() const {
    const auto& list = object_.parent_ ? object_.parent_->children_ : object_.world_.roots();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &object_)
            return static_cast<int>(i);
    }
    // Reached by a root that is not in the world's root list, such as a detached one.
    return -1;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent())
        return;
    // This also catches parenting to itself. A cycle would make every walk up the parents endless.
    if (newParent && newParent->isChildOf(*this)) {
        logLine("Cannot parent '" + object_.path() + "' under its own descendant");
        return;
    }
    World& world = object_.world_;
    // Children may not cross either: a template's child would sit in the world
    // without ever running, and a world child would stay marked live in a template.
    bool toWorld = newParent ? newParent->object_.inWorld_ : true;
    if (toWorld != object_.inWorld_) {
        logLine("Cannot move '" + object_.path() + "' between a template and the world");
        return;
    }
    auto& from = object_.parent_ ? object_.parent_->children_ : world.roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object_; });
    if (it == from.end()) {
        // A detached or template root is owned by whoever holds it, not by the world.
        logLine("Cannot move '" + object_.path() + "': a detached root joins with addChild");
        return;
    }
    // The world pose has to be read while the old parent is still linked, because all three values
    // are computed through it.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();

    // Ownership is taken out before the erase, which would otherwise destroy the object.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    object_.parent_ = newParent ? &newParent->object_ : nullptr;
    // ensureWorld compares only stamp numbers, so a new parent whose stamp happens to equal the
    // old one's would go unnoticed if the cached pose stayed valid.
    invalidateWorld();
    auto& to = newParent ? newParent->object_.children_ : world.roots_;
    to.push_back(std::move(self));

    // Without this the local values are kept, and the object shifts with its new parent's frame.
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of
        // 0 it stays 6 instead of dividing by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        setLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    world.markOrderDirty();
    if (object_.inWorld_) {
        // A root has no parent to switch it off, so it is refreshed as if under an active one.
        object_.refreshHierarchy(object_.parent_ ? object_.parent_->activeInHierarchy_ : true);
        world.refreshSubtree(object_);
    }
}

// Descendants are not visited here; they notice the change through the parent's stamp when their
// own pose is next read.
void Transform::touch() {
    ++version_;
    worldValid_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

// Rebuilds the cached world pose on demand. The parent goes first, since its own refresh may raise
// the stamp compared next. If the parent's stamp went from 4 to 5 and this transform last saw 4,
// it rebuilds even though its local pose is unchanged.
void Transform::ensureWorld() const {
    const Transform* p = parent();
    if (p) {
        p->ensureWorld();
        if (worldValid_ && parentStampSeen_ == p->worldStamp_)
            return;
        world_ = p->world_ * Mat4::trs(localPosition_, localRotation_, localScale_);
        worldRotation_ = p->worldRotation_ * localRotation_;
        parentStampSeen_ = p->worldStamp_;
    } else {
        if (worldValid_)
            return;
        world_ = Mat4::trs(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
    }
    // Tells the children, which compare this number, that their cached poses are out of date.
    ++worldStamp_;
    worldValid_ = true;
}

Mat4 Transform::localToWorldMatrix() const {
    ensureWorld();
    return world_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // Needs only the parent's matrix, so a change to this transform's local pose forces no rebuild
    // of its own matrix here.
    return p ? p->localToWorldMatrix().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 pos) {
    const Transform* p = parent();
    setLocalPosition(p ? p->worldToLocalMatrix().transformPoint(pos) : pos);
}

Quat Transform::rotation() const {
    ensureWorld();
    return worldRotation_;
}

void Transform::setRotation(Quat q) {
    const Transform* p = parent();
    // World rotation is parent times local, so the local part is the parent's inverse times q.
    setLocalRotation(p ? p->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Combines only the scales up the chain and ignores rotations, so it cannot express the skew
    // of a rotated child under an uneven parent scale.
    return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
    } else {
        // A world axis seen from this object's frame.
        Vec3 local = rotation().inverse() * axis;
        setLocalRotation(localRotation_ * Quat::angleAxis(degrees, local));
    }
}

void Transform::rotate(Vec3 euler, Space space) {
    Quat q = Quat::euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case below
        // multiplies on the left.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    // The offset from the point is rotated, then the orientation by the same turn. An object at
    // (1,0,0) turned 180 degrees about the y axis through the origin lands at (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it
    // was.
    if (dir.sqrLength() < 1e-12f)
        return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

}  // namespace sl
