#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

enum class Mesh { Cube };  // the built-in cube: 1 unit on each side, centred on its object

// Draws a mesh at its object's world placement with a material.
class MeshRenderer : public Copyable<MeshRenderer> {
public:
    Mesh mesh = Mesh::Cube;
    Material material;
};

}  // namespace engine
