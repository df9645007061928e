#pragma once
// A 2D affine transform kept in a lazy form (pre-translation, rotation angle, scale,
// post-translation) and turned into a 2 x 3 matrix only when operations are mixed, so the common
// translate/scale cases cost two multiplies and adds per vertex. Each later operation applies
// after the earlier ones: x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12.

#include <cstdint>

namespace math
{
class Transform2D
{
public:
    Transform2D& Translate(float x, float y);
    Transform2D& Scale(float s) { return Scale(s, s); }
    Transform2D& Scale(float sx, float sy);
    Transform2D& Rotate(float radians);
    Transform2D& RotateDegrees(float degrees);

    void Apply(float x, float y, float& outX, float& outY) const;
    // Transforms the x, y floats found at `positionOffset` inside each of `count` vertices of `stride` bytes.
    void ApplyToVertices(void* vertices, uint32_t stride, uint32_t positionOffset, uint32_t count) const;

    // The equivalent matrix rows (m00, m01, m02) and (m10, m11, m12).
    void GetMatrix(float out[2][3]) const;
    bool IsMatrix() const { return mHasMatrix; }

private:
    void MakeMatrix();

    float mPreX = 0, mPreY = 0;
    float mAngle = 0;
    float mScaleX = 1, mScaleY = 1;
    float mPostX = 0, mPostY = 0;
    bool mHasRotation = false;
    bool mHasScale = false;
    bool mHasMatrix = false;
    float mM[2][3] = {{1, 0, 0}, {0, 1, 0}};
};
} // namespace math
