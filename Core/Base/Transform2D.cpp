/*
 * Implements the lazy 2D transform. Translate, Scale and Rotate update the pre- and
 * post-translation, scale and angle while the combination can still be written as pre-translate,
 * scale, rotate, post-translate. Otherwise they switch once to an explicit 2 x 3 matrix through
 * MakeMatrix. GetMatrix composes the lazy fields on demand, and Apply takes a cheaper path when
 * there is no rotation.
 */
#include "Core/Base/Transform2D.h"

#include "Core/Base/Vec3.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace math
{
Transform2D& Transform2D::Translate(float x, float y)
{
    if (mHasMatrix)
    {
        // In matrix form a later translation only adds to the translation column.
        mM[0][2] += x;
        mM[1][2] += y;
    }
    else if (mHasRotation || mHasScale)
    {
        // Once rotation or scale is present, the translation must come after them; with neither,
        // pre and post give the same result.
        mPostX += x;
        mPostY += y;
    }
    else
    {
        mPreX += x;
        mPreY += y;
    }
    return *this;
}

Transform2D& Transform2D::Scale(float sx, float sy)
{
    bool preTranslated = !NearZero(mPreX) || !NearZero(mPreY);
    // Stays lazy only with no matrix, rotation or pre-translation; sy must be non-negative, and sx
    // too unless it makes mScaleX exactly -1 (e.g. 1 times -1).
    if (!mHasMatrix && !mHasRotation && !preTranslated && sy >= 0 && (sx >= 0 || sx * mScaleX == -1.0f))
    {
        mScaleX *= sx;
        mScaleY *= sy;
        // The post-translation was applied before this scale, so it is scaled too.
        mPostX *= sx;
        mPostY *= sy;
        mHasScale = true;
        return *this;
    }
    MakeMatrix();
    // A later scale multiplies the matrix on the left, so each whole row, translation included, is
    // scaled: scaling x by 2 turns a translation of 3 into 6.
    for (int c = 0; c < 3; ++c)
    {
        mM[0][c] *= sx;
        mM[1][c] *= sy;
    }
    return *this;
}

Transform2D& Transform2D::Rotate(float radians)
{
    if (!mHasMatrix && !mHasScale)
    {
        // Rotating after a post-translation turns that translation too.
        float c = std::cos(radians), s = std::sin(radians);
        // e.g. a post-translation (1, 0) rotated by pi/2 becomes (0, 1).
        float px = mPostX, py = mPostY;
        mPostX = c * px - s * py;
        mPostY = s * px + c * py;
        mAngle += radians;
        mHasRotation = true;
        return *this;
    }
    MakeMatrix();
    float c = std::cos(radians), s = std::sin(radians);
    float r[2][3];
    // Left-multiplies by the rotation so it applies after everything already in the matrix.
    for (int col = 0; col < 3; ++col)
    {
        r[0][col] = c * mM[0][col] - s * mM[1][col];
        r[1][col] = s * mM[0][col] + c * mM[1][col];
    }
    std::memcpy(mM, r, sizeof r);
    return *this;
}

Transform2D& Transform2D::RotateDegrees(float degrees)
{
    return Rotate(degrees * std::numbers::pi_v<float> / 180.0f);
}

void Transform2D::GetMatrix(float out[2][3]) const
{
    if (mHasMatrix)
    {
        std::memcpy(out, mM, sizeof mM);
        return;
    }
    // pre-translation, then scale, then rotation, then post-translation
    float c = std::cos(mAngle), s = std::sin(mAngle);
    if (!mHasRotation)
    {
        c = 1;
        s = 0;
    }
    out[0][0] = c * mScaleX;
    out[0][1] = -s * mScaleY;
    out[1][0] = s * mScaleX;
    out[1][1] = c * mScaleY;
    // The translation column is the linear part applied to the pre-translation, plus the post one:
    // scale 2, pre (3, 0), post (1, 0) gives m02 = 2 * 3 + 1 = 7.
    out[0][2] = out[0][0] * mPreX + out[0][1] * mPreY + mPostX;
    out[1][2] = out[1][0] * mPreX + out[1][1] * mPreY + mPostY;
}

void Transform2D::MakeMatrix()
{
    if (mHasMatrix)
        return;
    // The flag is set afterwards because GetMatrix must still read the lazy fields rather than
    // copy mM onto itself.
    GetMatrix(mM);
    mHasMatrix = true;
}

void Transform2D::Apply(float x, float y, float& outX, float& outY) const
{
    if (mHasRotation || mHasMatrix)
    {
        float m[2][3];
        GetMatrix(m);
        outX = m[0][0] * x + m[0][1] * y + m[0][2];
        outY = m[1][0] * x + m[1][1] * y + m[1][2];
        return;
    }
    // Without rotation each axis is independent: (x + pre) * scale + post.
    if (!NearZero(mPreX) || !NearZero(mPreY))
    {
        x += mPreX;
        y += mPreY;
    }
    x *= mScaleX;
    y *= mScaleY;
    if (!NearZero(mPostX) || !NearZero(mPostY))
    {
        x += mPostX;
        y += mPostY;
    }
    outX = x;
    outY = y;
}

void Transform2D::ApplyToVertices(void* vertices, uint32_t stride, uint32_t positionOffset,
                                  uint32_t count) const
{
    auto* bytes = static_cast<uint8_t*>(vertices) + positionOffset;
    for (uint32_t i = 0; i < count; ++i, bytes += stride)
    {
        float p[2];
        // memcpy reads and writes the floats whatever the alignment of the vertex data.
        std::memcpy(p, bytes, sizeof p);
        Apply(p[0], p[1], p[0], p[1]);
        std::memcpy(bytes, p, sizeof p);
    }
}
} // namespace math
