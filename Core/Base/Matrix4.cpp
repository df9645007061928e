/*
 * Builds and combines 4x4 transforms stored as m[row][column] for row vectors. A point is the row
 * [x y z 1] times the matrix, so translation sits in row 3 and A*B applies A first, then B. The
 * builders start from a default Matrix4 and set only the entries they change. Inverse works on a
 * double copy and writes floats back.
 */
#include "Core/Base/Matrix4.h"

#include <cmath>

namespace math
{
Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 Matrix4::Scaling(float x, float y, float z)
{
    Matrix4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix4 Matrix4::RotationX(float a)
{
    Matrix4 r;
    // A positive angle turns y toward z: (0,1,0) maps to (0,c,s).
    float c = std::cos(a), s = std::sin(a);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::RotationY(float a)
{
    Matrix4 r;
    // (1,0,0) maps to (c,0,-s), so a quarter turn takes x to -z.
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::RotationZ(float a)
{
    Matrix4 r;
    // A quarter turn maps (1,0,0) to (0,1,0) and (0,1,0) to (-1,0,0).
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const
{
    Matrix4 r;
    // Entry i,j is row i of this matrix times column j of b.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
    return r;
}

bool Matrix4::operator==(const Matrix4& b) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != b.m[i][j])
                return false;
    return true;
}

Vec3 Matrix4::TransformPoint(const Vec3& p) const
{
    float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    float z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
    float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    // Divides by w only when w is not 1. A w of 0 is returned undivided to avoid dividing by zero.
    if (w != 1.0f && w != 0.0f)
        return {x / w, y / w, z / w};
    return {x, y, z};
}

bool Matrix4::Inverse(Matrix4& out) const
{
    // Gauss-Jordan with partial pivoting; sizes here are tiny, clarity wins over speed.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            a[i][j] = j < 4 ? m[i][j] : (j - 4 == i ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        // Choosing the largest pivot in the column limits rounding error.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // A pivot below 1e-12 counts as singular; out is reset to a default Matrix4 and false is
        // returned.
        if (std::fabs(a[pivot][c]) < 1e-12)
        {
            out = Matrix4();
            return false;
        }
        if (pivot != c)
            for (int j = 0; j < 8; ++j)
                std::swap(a[c][j], a[pivot][j]);
        double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] *= inv;
        // Clears the column in every other row, above as well as below, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r)
            if (r != c && a[r][c] != 0.0)
            {
                double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return true;
}
} // namespace math
