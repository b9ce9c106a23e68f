#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

// The built-in cube: a new root object of the active scene with a MeshRenderer drawing a cube
// of 1 unit on each side and a BoxCollider of the same size (static until a RigidBody is added).
SceneObject& CreateCubePrimitive(std::string name);

}  // namespace engine
