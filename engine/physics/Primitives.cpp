/*
 * Builds the cube from a new scene object, choosing its mesh before adding the collider, and hands
 * back a reference.
 */
#include "engine/physics/Primitives.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

SceneObject& CreateCubePrimitive(std::string name) {
    SceneObject& cube = CreateObject(std::move(name));
    cube.AddComponent<MeshRenderer>().mesh = Mesh::Cube;
    cube.AddComponent<BoxCollider>();
    return cube;
}

}  // namespace engine
