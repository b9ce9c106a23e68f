#pragma once

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// A 4 x 4 matrix in column-major order, as OpenGL reads it. The world is left-handed: x to the
// right, y up, z forward (away from a camera that has no rotation).
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += At(row, k) * o.At(k, col);
                r.At(row, col) = s;
            }
        }
        return r;
    }
    // The point p transformed, with the perspective divide.
    Vec3 TransformPoint(Vec3 p) const {
        float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
        float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
        float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
        float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        if (w != 0)
            return {x / w, y / w, z / w};
        return {x, y, z};
    }

    static Mat4 Translation(Vec3 t) {
        Mat4 r;
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }
    static Mat4 Scaling(Vec3 s) {
        Mat4 r;
        r.At(0, 0) = s.x;
        r.At(1, 1) = s.y;
        r.At(2, 2) = s.z;
        return r;
    }
    static Mat4 Rotation(const Quat& q) {
        Mat4 r;
        const Vec3 axes[3] = {q.Rotate({1, 0, 0}), q.Rotate({0, 1, 0}), q.Rotate({0, 0, 1})};
        for (int col = 0; col < 3; ++col) {
            r.At(0, col) = axes[col].x;
            r.At(1, col) = axes[col].y;
            r.At(2, col) = axes[col].z;
        }
        return r;
    }
    // Translation, then rotation, then scale applied to a local point: T * R * S.
    static Mat4 Placement(Vec3 position, const Quat& rotation, Vec3 scale) {
        return Translation(position) * Rotation(rotation) * Scaling(scale);
    }
    // World to camera space for a camera at `position` turned by `rotation`, looking along its
    // local +z.
    static Mat4 View(Vec3 position, const Quat& rotation) {
        const Vec3 right = rotation.Rotate({1, 0, 0}), up = rotation.Rotate({0, 1, 0}),
                   forward = rotation.Rotate({0, 0, 1});
        Mat4 r;
        const Vec3 rows[3] = {right, up, forward};
        for (int row = 0; row < 3; ++row) {
            r.At(row, 0) = rows[row].x;
            r.At(row, 1) = rows[row].y;
            r.At(row, 2) = rows[row].z;
            r.At(row, 3) =
                -(rows[row].x * position.x + rows[row].y * position.y + rows[row].z * position.z);
        }
        return r;
    }
    // Camera space (z forward) to clip space; `fovY` is the vertical field of view in degrees.
    // Depth runs from -1 at the near plane to 1 at the far plane.
    static Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
        const float f = 1.0f / std::tan(fovY * 3.14159265358979f / 360.0f);
        Mat4 r;
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        r.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.At(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
        r.At(3, 2) = 1;
        r.At(3, 3) = 0;
        return r;
    }
    // The inverse transpose of the upper 3 x 3 block, which carries normals (column-major).
    std::array<float, 9> NormalMatrix() const {
        const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
        const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
        const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
        const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
        const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
        const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
        float det = a * A + b * B + c * C;
        if (std::fabs(det) < 1e-12f)
            det = 1e-12f;
        // The inverse is the transposed cofactors over det, so its transpose is the cofactor
        // matrix (rows A B C, D E F, G H I) over det, here column by column.
        return {A / det, D / det, G / det, B / det, E / det, H / det, C / det, F / det, I / det};
    }
};

}  // namespace engine
