#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A light from far away: it shines along its object's local +z. Lit shaders add
// colour x intensity x (the cosine of the angle between a surface and the light) to a small
// ambient term; the first four active lights of a scene add up.
class DirectionalLight : public Copyable<DirectionalLight> {
public:
    Color color = Color::White();
    float intensity = 1;

    // The direction the light travels, in world space (unit length).
    Vec3 Direction() const;
};

}  // namespace engine
