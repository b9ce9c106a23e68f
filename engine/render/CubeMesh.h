#pragma once

#include <array>
#include <cstdint>

namespace engine {

// One corner of a mesh face: position, normal and texture coordinates (v up).
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

// The built-in cube, 1 unit on each side around its centre: 4 corners for each of its 6 faces
// (so each face has its own normal and a whole picture), 2 triangles per face. Each face shows
// its picture upright and unmirrored when seen from outside; the front face (towards -z, which
// a camera without rotation sees) runs u along +x and v along +y.
struct CubeMesh {
    std::array<MeshVertex, 24> vertices;
    std::array<std::uint16_t, 36> indices;
};

const CubeMesh& BuiltInCube();

}  // namespace engine
