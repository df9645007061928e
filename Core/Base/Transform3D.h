#pragma once
// A 3D affine transform kept lazily as scale and translation (x' = x * scale + translation) and
// turned into a Matrix4 only once a rotation or a mix of matrices needs it. Each later operation
// applies after the earlier ones. Layers keep their world transforms in these.

#include "Core/Base/Matrix4.h"
#include "Core/Base/Vec3.h"

#include <cstdint>

namespace math
{
class Transform3D
{
public:
    Transform3D& Translate(const Vec3& t);
    Transform3D& Scale(const Vec3& s);
    // Rotates about x, then y, then z, in radians; near-zero angles are skipped.
    Transform3D& Rotate(const Vec3& radians);
    Transform3D& RotateDegrees(const Vec3& degrees);
    // Applies `after` once this transform is done (the parent's world transform for a child).
    Transform3D& Multiply(const Transform3D& after);

    Vec3 Apply(const Vec3& p) const;
    // Transforms the x, y (and z when `components` is 3 or more) floats at `positionOffset` in each vertex.
    void ApplyToVertices(void* vertices, uint32_t stride, uint32_t positionOffset, uint32_t components,
                         uint32_t count) const;
    // The inverse transform; false (and identity) when the transform is singular.
    bool Inverse(Transform3D& out) const;

    Matrix4 GetMatrix() const;
    bool IsMatrix() const { return mHasMatrix; }
    bool IsIdentity() const;
    static Transform3D FromMatrix(const Matrix4& m);

private:
    void MakeMatrix();

    Vec3 mScale{1, 1, 1};
    Vec3 mTranslation{0, 0, 0};
    bool mHasMatrix = false;
    Matrix4 mMatrix;
};
} // namespace math
