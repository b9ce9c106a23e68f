/*
 * Plain value types for vectors, rotations and colours, with the arithmetic on them. Rotations are
 * built from Euler angles, combined by multiplication and applied with Rotate, which relies on the
 * quaternion having length 1. Colours are held as floats for calculation and as bytes for storage,
 * and the two conversion functions lead from one to the other.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3 Zero() { return {0, 0, 0}; }
    static Vec3 One() { return {1, 1, 1}; }
    static Vec3 Back() { return {0, 0, -1}; }
    static Vec3 Down() { return {0, -1, 0}; }
};

inline Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Rotation as a unit quaternion (x, y, z, w).
struct Quat {
    // The default w of 1 makes a fresh quaternion the identity, not an invalid all-zero one.
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const Quat&, const Quat&) = default;
    static Quat Identity() { return {0, 0, 0, 1}; }
    // Rotation from Euler angles in degrees, applied Z, then X, then Y.
    static Quat FromEulerDegrees(Vec3 e);
    // The order matters: a * b turns by b first and then by a.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const;
};

inline Quat Quat::FromEulerDegrees(Vec3 e) {
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    auto axis = [](float ax, float ay, float az, float deg) {
        // A quaternion holds half the angle: 90 degrees gives a sine and a cosine of about 0.707
        // each.
        float h = deg * kDeg * 0.5f;
        float s = std::sin(h);
        return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    // The rightmost factor acts first, which gives the order Z, X, Y.
    return axis(0, 1, 0, e.y) * axis(1, 0, 0, e.x) * axis(0, 0, 1, e.z);
}

inline Vec3 Quat::Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // Does the work of q * v * conjugate(q) with two cross products. For 90 degrees about Y and v
    // = (0, 0, 1), t is about (1.414, 0, 0), t * w adds (1, 0, 0) and cross(u, t) adds (0, 0, -1),
    // so the result is (1, 0, 0).
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// Colour with float channels from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// Colour with 8-bit channels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

inline Color32 ToColor32(const Color& c) {
    auto ch = [](float v) {
        // Clamped first, since a value outside 0 to 1 would not fit in 8 bits after scaling.
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        // Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128.
        return static_cast<std::uint8_t>(std::lround(v * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Dividing by 255 maps 255 to exactly 1, and ToColor32 turns the result back into the same bytes.
inline Color ToColor(const Color32& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace engine
