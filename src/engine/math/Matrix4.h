#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// Column-vector affine transform (row 3 is always 0 0 0 1).
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    // Translation * rotation * scale; rotation in Euler degrees applied Z, then X, then Y.
    static Matrix4 TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);
    static Matrix4 Rotation(Vector3 eulerDegrees);

    Matrix4 operator*(const Matrix4& o) const;
    // Inline: every world position read goes through these.
    Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Inverse of an affine matrix; identity when singular.
    Matrix4 InverseAffine() const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

} // namespace engine
