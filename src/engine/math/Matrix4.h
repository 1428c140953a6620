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
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an affine matrix; identity when singular.
    Matrix4 InverseAffine() const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

} // namespace engine
