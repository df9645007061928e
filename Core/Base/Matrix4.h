#pragma once
// 4 x 4 floats; points are row vectors multiplied on the left (p' = p * M), so translation sits in
// row 3 and A * B applies A first, then B.

#include "Core/Base/Vec3.h"

namespace math
{
struct Matrix4
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return Matrix4(); }
    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 Scaling(float x, float y, float z);
    static Matrix4 RotationX(float radians);
    static Matrix4 RotationY(float radians);
    static Matrix4 RotationZ(float radians);

    Matrix4 operator*(const Matrix4& b) const;
    bool operator==(const Matrix4& b) const;

    // The point (x, y, z, 1) through the matrix, divided by w when w is not 1.
    Vec3 TransformPoint(const Vec3& p) const;
    // The inverse; a singular matrix yields identity and false.
    bool Inverse(Matrix4& out) const;

    const float* Data() const { return &m[0][0]; }
};
} // namespace math
