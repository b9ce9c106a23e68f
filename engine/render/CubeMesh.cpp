#include "engine/render/CubeMesh.h"

#include "engine/core/Math.h"

namespace engine {

namespace {
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

CubeMesh Make() {
    struct Face {
        Vec3 normal, up;
    };
    // Side faces stand upright; the top is seen with +z up, the bottom with -z up.
    const Face faces[6] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                           {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
    CubeMesh mesh{};
    for (int f = 0; f < 6; ++f) {
        const Vec3 n = faces[f].normal, up = faces[f].up;
        // Seen from outside the viewer looks along -n; in a left-handed world right = up x view.
        const Vec3 right = Cross(up, -n);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int c = 0; c < 4; ++c) {
            const float s = corners[c][0], t = corners[c][1];
            const Vec3 p = n * 0.5f + right * (s - 0.5f) + up * (t - 0.5f);
            mesh.vertices[f * 4 + c] = {p.x, p.y, p.z, n.x, n.y, n.z, s, t};
        }
        const std::uint16_t base = static_cast<std::uint16_t>(f * 4);
        const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            mesh.indices[f * 6 + i] = static_cast<std::uint16_t>(base + quad[i]);
    }
    return mesh;
}
}  // namespace

const CubeMesh& BuiltInCube() {
    static const CubeMesh kCube = Make();
    return kCube;
}

}  // namespace engine
