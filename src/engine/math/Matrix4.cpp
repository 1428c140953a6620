/*
 * Builds transforms from position, Euler angles and scale, chains them and inverts them. TRS takes
 * the matrix from Rotation, scales its columns and fills in the position; InverseAffine undoes
 * such a matrix. Both start from an identity matrix and leave row 3 as it is.
 */
#include "engine/math/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4 Matrix4::Rotation(Vector3 e) {
    // Most objects of a side-on game turn about z alone, or not at all.
    if (e.x == 0.0f && e.y == 0.0f) {
        Matrix4 r;
        if (e.z == 0.0f) return r;
        const float z = e.z * Mathf::Deg2Rad;
        const float cz = std::cos(z), sz = std::sin(z);
        // With x and y at zero the general formula below reduces to these four terms. At z = 90
        // the point (1, 0) turns to (0, 1).
        r.m[0][0] = cz;
        r.m[0][1] = -sz;
        r.m[1][0] = sz;
        r.m[1][1] = cz;
        return r;
    }
    const float x = e.x * Mathf::Deg2Rad, y = e.y * Mathf::Deg2Rad, z = e.z * Mathf::Deg2Rad;
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    Matrix4 r;
    // R = Ry * Rx * Rz
    r.m[0][0] = cy * cz + sy * sx * sz;
    r.m[0][1] = -cy * sz + sy * sx * cz;
    r.m[0][2] = sy * cx;
    r.m[1][0] = cx * sz;
    r.m[1][1] = cx * cz;
    r.m[1][2] = -sx;
    r.m[2][0] = -sy * cz + cy * sx * sz;
    r.m[2][1] = sy * sz + cy * sx * cz;
    r.m[2][2] = cy * cx;
    return r;
}

Matrix4 Matrix4::TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    Matrix4 r = Rotation(eulerDegrees);
    for (int row = 0; row < 3; ++row) {
        // Scaling columns, not rows, makes the scale act before the rotation. With scale (2, 1,
        // 1), z = 90 and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2,
        // 0), then (5, 2, 0).
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

// The right-hand matrix acts on a point first, so a parent's transform goes on the left.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
}

Matrix4 Matrix4::InverseAffine() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A zero scale on one axis ends here, and so does a tiny uniform one: 0.00005 gives a
    // determinant of about 1.25e-13.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float inv = 1.0f / det;
    Matrix4 r;
    r.m[0][0] = (e * i - f * h) * inv;
    r.m[0][1] = (c * h - b * i) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = (f * g - d * i) * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = (c * d - a * f) * inv;
    r.m[2][0] = (d * h - e * g) * inv;
    r.m[2][1] = (b * g - a * h) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    const Vector3 t = Translation();
    for (int row = 0; row < 3; ++row)
        r.m[row][3] = -(r.m[row][0] * t.x + r.m[row][1] * t.y + r.m[row][2] * t.z);
    return r;
}

} // namespace engine
