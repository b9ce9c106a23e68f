/*
 * Registers the camera's fields under their scene names and builds its matrices from the current
 * transform and settings on each call, with nothing cached.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {
const Registrar<Camera> kCamera("Camera", [](auto& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("near", &Camera::nearClip)
        .Field("far", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor);
});
}  // namespace

// The object's scale is left out, so it does not distort the view.
Mat4 Camera::ViewMatrix() const {
    const Transform& t = Object().GetTransform();
    return Mat4::View(t.WorldPosition(), t.WorldRotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Values a scene file could get wrong are kept in a range that still draws.
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    // Far is derived from the corrected near: near 0.3 with far 0.1 gives far 0.3003.
    const float nearZ = std::max(nearClip, 1e-4f);
    const float farZ = std::max(farClip, nearZ * 1.001f);
    return Mat4::Perspective(fov, aspect > 0 ? aspect : 1.0f, nearZ, farZ);
}

// Recurses up to the root; a child at x 1 under an unrotated parent at x 10 with scale 2 lands at
// 12.
Mat4 WorldMatrix(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    Mat4 local = Mat4::Placement(t.localPosition, t.localRotation, t.localScale);
    return object.Parent() ? WorldMatrix(*object.Parent()) * local : local;
}

}  // namespace engine
