#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mat4.h"

namespace engine {

// A perspective camera placed by its object's transform; it looks along the object's local +z
// with its local +y up. The renderer draws the scene through the first active camera.
class Camera : public Copyable<Camera> {
public:
    float fieldOfView = 60;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
};

// The placement matrix of an object in the world: its parents' placements times its own.
Mat4 WorldMatrix(const SceneObject& object);

}  // namespace engine
