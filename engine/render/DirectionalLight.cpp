/*
 * Registers the light's two fields under its component name and turns its object's world rotation
 * into a direction.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/SceneObject.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {
const Registrar<DirectionalLight> kLight("DirectionalLight", [](auto& t) {
    t.Field("color", &DirectionalLight::color).Field("intensity", &DirectionalLight::intensity);
});
}  // namespace

Vec3 DirectionalLight::Direction() const {
    Vec3 d = Object().GetTransform().WorldRotation().Rotate({0, 0, 1});
    const float len = d.Length();
    // A rotated vector of length zero gives +z instead of a division by zero.
    return len > 0 ? d * (1.0f / len) : Vec3{0, 0, 1};
}

}  // namespace engine
