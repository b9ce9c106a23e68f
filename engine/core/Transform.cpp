/*
 * Derives world placement by walking up the parent chain on each call, with nothing cached, and
 * turns world values back into local ones. A root's local values are its world values.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Vec3 Transform::WorldPosition() const {
    const SceneObject* parent = owner_.Parent();
    if (!parent)
        return localPosition;
    const Transform& pt = parent->GetTransform();
    // Scale, then rotate, then move: under an unrotated parent at x 10 with scale 2, local x 1
    // gives 12.
    return pt.WorldPosition() + pt.WorldRotation().Rotate(Scale(pt.LossyScale(), localPosition));
}

Quat Transform::WorldRotation() const {
    const SceneObject* parent = owner_.Parent();
    if (!parent)
        return localRotation;
    return parent->GetTransform().WorldRotation() * localRotation;
}

Vec3 Transform::LossyScale() const {
    const SceneObject* parent = owner_.Parent();
    if (!parent)
        return localScale;
    return Scale(parent->GetTransform().LossyScale(), localScale);
}

void Transform::SetWorldPosition(Vec3 p) {
    const SceneObject* parent = owner_.Parent();
    if (!parent) {
        localPosition = p;
        return;
    }
    const Transform& pt = parent->GetTransform();
    Quat inv = pt.WorldRotation();
    // The conjugate inverts a rotation only for a unit quaternion.
    inv = {-inv.x, -inv.y, -inv.z, inv.w};
    Vec3 local = inv.Rotate(p - pt.WorldPosition());
    Vec3 s = pt.LossyScale();
    // Undoes the steps in reverse, (12 - 10) / 2 = 1; an axis scaled to 0 gets 0 instead of a
    // division by zero.
    localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                     s.z != 0 ? local.z / s.z : 0};
}

void Transform::SetWorldRotation(Quat q) {
    const SceneObject* parent = owner_.Parent();
    if (!parent) {
        localRotation = q;
        return;
    }
    Quat inv = parent->GetTransform().WorldRotation();
    inv = {-inv.x, -inv.y, -inv.z, inv.w};
    localRotation = inv * q;
}

}  // namespace engine
