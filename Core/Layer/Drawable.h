#pragma once
// layer::Drawable: the transform, colour and bounds state of a drawable layer. Changing the position,
// rotation or scale marks the world transform for rebuilding; the caches are refreshed lazily by
// drawing (world transform, opacity) and by hit testing (bounds).

#include "Core/Base/Box3.h"
#include "Core/Base/Transform3D.h"
#include "Core/Base/Types.h"
#include "Core/Base/Vec3.h"

namespace render
{
class Graphics;
}

namespace layer
{
class Drawable : base::NoCopy
{
public:
    virtual ~Drawable() = default;
    virtual VNResultEnum DrawSelf(render::Graphics& graphics) = 0;
    // Fills mLocalBounds; layers without own bounds have nothing to fill.
    virtual void ComputeLocalBounds() {}

    void SetPosition(const math::Vec3& p)
    {
        if (p != mPosition)
        {
            mPosition = p;
            mLocalDirty = true;
        }
    }
    void SetRotation(const math::Vec3& radians)
    {
        if (radians != mRotation)
        {
            mRotation = radians;
            mLocalDirty = true;
        }
    }
    void SetScale(const math::Vec3& s)
    {
        if (s != mScale)
        {
            mScale = s;
            mLocalDirty = true;
        }
    }
    void SetOpacity(float opacity) { mOpacity = opacity; }
    void SetVisible(bool visible) { mVisible = visible; }
    void SetHittable(bool hittable) { mHittable = hittable; }
    void SetColour(float r, float g, float b)
    {
        mColour[0] = r;
        mColour[1] = g;
        mColour[2] = b;
    }
    void SetTint(float tint) { mTint = tint; }
    void SetUseTint(bool useTint) { mUseTint = useTint; }
    void SetAdditive(bool additive) { mAdditive = additive; }

    const math::Vec3& GetPosition() const { return mPosition; }
    const math::Vec3& GetRotation() const { return mRotation; }
    const math::Vec3& GetScale() const { return mScale; }
    float GetOpacity() const { return mOpacity; }
    bool IsVisible() const { return mVisible; }
    bool IsHittable() const { return mHittable; }
    const float* GetColour() const { return mColour; }
    float GetTint() const { return mTint; }
    bool GetUseTint() const { return mUseTint; }
    bool IsAdditive() const { return mAdditive; }
    const math::Transform3D& GetWorldTransform() const { return mWorldTransform; }
    const math::Box3& GetLocalBounds() const { return mLocalBounds; }
    const math::Box3& GetSubtreeBounds() const { return mSubtreeBounds; }
    const math::Box3& GetParentBounds() const { return mParentBounds; }
    bool HasOwnBounds() const { return mHasOwnBounds; }
    // What the layer shows changed: its own bounds are measured again at the next hit test.
    void InvalidateBounds() { mBoundsValid = false; }

    // The layer's own transform: scale, then rotation (x, y, z), then translation.
    math::Transform3D GetLocalTransform() const
    {
        math::Transform3D t;
        if (mScale != math::Vec3(1, 1, 1))
            t.Scale(mScale);
        t.Rotate(mRotation);
        if (!(math::NearZero(mPosition.x) && math::NearZero(mPosition.y) && math::NearZero(mPosition.z)))
            t.Translate(mPosition);
        return t;
    }

protected:
    math::Vec3 mPosition{0, 0, 0};
    math::Vec3 mRotation{0, 0, 0};
    math::Vec3 mScale{1, 1, 1};
    float mOpacity = 1.0f;
    bool mVisible = true;
    bool mHittable = true;
    bool mLocalDirty = true;
    bool mUseTint = false;
    float mColour[3] = {1, 1, 1};
    float mTint = 0.0f;
    bool mAdditive = false;
    math::Transform3D mWorldTransform;
    bool mHasOwnBounds = false;
    math::Box3 mLocalBounds;
    math::Box3 mSubtreeBounds;
    bool mBoundsValid = false; // mLocalBounds is up to date
    math::Box3 mParentBounds;
};
} // namespace layer
