/*
 * The three-component counterpart of Vector2, with the same componentwise arithmetic and exact
 * comparison, plus a cross product and a step of limited length. It converts from Vector2
 * implicitly, but going back takes an explicit XY() call.
 */
#pragma once
#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    // The result lies at z = 0, so a position sent through XY() and back loses its depth.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {} // NOLINT: implicit like the engine the game was made for

    constexpr Vector2 XY() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float len = Length();
        // The length test also keeps the division away from zero.
        return len > 1e-6f ? *this / len : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: x cross y gives (0, 0, 1), y cross x gives (0, 0, -1). Parallel inputs give
    // zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // Not clamped either; t outside 0..1 runs past the ends.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        const Vector3 delta = target - current;
        const float dist = delta.Length();
        // Returning the target itself stops overshoot and lets callers compare with == to detect
        // arrival. The second test covers a negative maxDelta at the target, where dist would be a
        // zero divisor.
        if (dist <= maxDelta || dist < 1e-6f) return target;
        // From (0, 0, 0) towards (3, 4, 0) with maxDelta 1, dist is 5 and the step is (0.6, 0.8,
        // 0). A negative maxDelta moves away from the target.
        return current + delta / dist * maxDelta;
    }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

} // namespace engine
