/*
 * Implements a transform that stays in a cheap scale-plus-translation form until a rotation, or a
 * Multiply involving a matrix-form transform, calls MakeMatrix to switch it to a Matrix4, where it
 * then stays. Every operation composes after what is already there. In the lazy form a new scale
 * also scales the existing translation. In matrix form a new factor is multiplied on the right,
 * with the translation in row 3. Apply, Inverse, GetMatrix and IsIdentity each branch on
 * mHasMatrix, so both forms must describe the same mapping.
 */
#include "Core/Base/Transform3D.h"

#include <cstring>
#include <numbers>

namespace math
{
Transform3D& Transform3D::Translate(const Vec3& t)
{
    if (mHasMatrix)
    {
        // Row 3 holds the translation, so adding to it translates after everything already in the
        // matrix without a multiply.
        mMatrix.m[3][0] += t.x;
        mMatrix.m[3][1] += t.y;
        mMatrix.m[3][2] += t.z;
    }
    else
        mTranslation = mTranslation + t;
    return *this;
}

Transform3D& Transform3D::Scale(const Vec3& s)
{
    if (mHasMatrix)
        mMatrix = mMatrix * Matrix4::Scaling(s.x, s.y, s.z);
    else
    {
        mScale = {mScale.x * s.x, mScale.y * s.y, mScale.z * s.z};
        // Scaling after the current translation scales it too: x*2+3 scaled by 4 becomes x*8+12.
        mTranslation = {mTranslation.x * s.x, mTranslation.y * s.y, mTranslation.z * s.z};
    }
    return *this;
}

Transform3D& Transform3D::Rotate(const Vec3& r)
{
    // A rotation that is near zero on every axis leaves the transform in its lazy form instead of
    // forcing a matrix.
    if (NearZero(r.x) && NearZero(r.y) && NearZero(r.z))
        return *this;
    MakeMatrix();
    if (!NearZero(r.x))
        mMatrix = mMatrix * Matrix4::RotationX(r.x);
    if (!NearZero(r.y))
        mMatrix = mMatrix * Matrix4::RotationY(r.y);
    if (!NearZero(r.z))
        mMatrix = mMatrix * Matrix4::RotationZ(r.z);
    return *this;
}

Transform3D& Transform3D::RotateDegrees(const Vec3& d)
{
    constexpr float k = std::numbers::pi_v<float> / 180.0f;
    return Rotate(d * k);
}

Transform3D& Transform3D::Multiply(const Transform3D& after)
{
    if (!mHasMatrix && !after.mHasMatrix)
    {
        mScale = {mScale.x * after.mScale.x, mScale.y * after.mScale.y, mScale.z * after.mScale.z};
        // When both sides are lazy, (x*a+b)*c+d = x*(a*c)+(b*c+d), so the combined result stays
        // lazy.
        mTranslation = {mTranslation.x * after.mScale.x + after.mTranslation.x,
                        mTranslation.y * after.mScale.y + after.mTranslation.y,
                        mTranslation.z * after.mScale.z + after.mTranslation.z};
        return *this;
    }
    // If either side is a matrix, this one becomes a matrix; after.GetMatrix builds one when
    // `after` is lazy.
    MakeMatrix();
    mMatrix = mMatrix * after.GetMatrix();
    return *this;
}

Vec3 Transform3D::Apply(const Vec3& p) const
{
    if (mHasMatrix)
        return mMatrix.TransformPoint(p);
    return {p.x * mScale.x + mTranslation.x, p.y * mScale.y + mTranslation.y,
            p.z * mScale.z + mTranslation.z};
}

void Transform3D::ApplyToVertices(void* vertices, uint32_t stride, uint32_t positionOffset,
                                  uint32_t components, uint32_t count) const
{
    auto* bytes = static_cast<uint8_t*>(vertices) + positionOffset;
    // Below 3 components only two floats are read and written; z enters Apply as 0 and its result
    // is dropped.
    uint32_t n = components >= 3 ? 3 : 2;
    for (uint32_t i = 0; i < count; ++i, bytes += stride)
    {
        float p[3] = {0, 0, 0};
        std::memcpy(p, bytes, n * sizeof(float));
        Vec3 r = Apply({p[0], p[1], p[2]});
        p[0] = r.x;
        p[1] = r.y;
        p[2] = r.z;
        std::memcpy(bytes, p, n * sizeof(float));
    }
}

bool Transform3D::Inverse(Transform3D& out) const
{
    out = Transform3D();
    if (!mHasMatrix)
    {
        // A zero scale axis cannot be inverted, so out keeps the identity assigned above.
        if (mScale.x == 0 || mScale.y == 0 || mScale.z == 0)
            return false;
        // The inverse of x*s+t is (x-t)/s: s=2, t=6 gives scale 0.5 and translation -3.
        out.mScale = {1 / mScale.x, 1 / mScale.y, 1 / mScale.z};
        out.mTranslation = {-mTranslation.x / mScale.x, -mTranslation.y / mScale.y,
                            -mTranslation.z / mScale.z};
        return true;
    }
    Matrix4 inv;
    if (!mMatrix.Inverse(inv))
        return false;
    out = FromMatrix(inv);
    return true;
}

Matrix4 Transform3D::GetMatrix() const
{
    if (mHasMatrix)
        return mMatrix;
    Matrix4 m = Matrix4::Scaling(mScale.x, mScale.y, mScale.z);
    m.m[3][0] = mTranslation.x;
    m.m[3][1] = mTranslation.y;
    m.m[3][2] = mTranslation.z;
    return m;
}

bool Transform3D::IsIdentity() const
{
    if (mHasMatrix)
        return mMatrix == Matrix4();
    return mScale == Vec3{1, 1, 1} && mTranslation == Vec3{0, 0, 0};
}

Transform3D Transform3D::FromMatrix(const Matrix4& m)
{
    Transform3D t;
    t.mMatrix = m;
    t.mHasMatrix = true;
    return t;
}

void Transform3D::MakeMatrix()
{
    if (mHasMatrix)
        return;
    // The lazy values are converted first, so the matrix keeps the scale and translation already
    // applied.
    mMatrix = GetMatrix();
    mHasMatrix = true;
}
} // namespace math
