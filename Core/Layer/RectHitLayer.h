/*
 * Its own bounds are the rectangle given to SetRect, in the layer's space. Every point inside them
 * counts as a hit, since HitTestPoint accepts all. It draws nothing, keeping Layer's DrawSelf.
 */
#pragma once
// layer::RectHitLayer: an invisible clickable rectangle.

#include "Core/Layer/Layer.h"

namespace layer
{
class RectHitLayer : public Layer
{
public:
    RectHitLayer() { mHasOwnBounds = true; }
    RectHitLayer(float x, float y, float width, float height) : RectHitLayer()
    {
        SetRect(x, y, width, height);
    }

    void SetRect(float x, float y, float width, float height)
    {
        mX = x;
        mY = y;
        mWidth = width;
        mHeight = height;
        // Marks the bounds stale so that the next UpdateBounds measures the new rectangle.
        InvalidateBounds();
    }

    void ComputeLocalBounds() override
    {
        mLocalBounds = math::Box3({mX, mY, 0}, {mX + mWidth, mY + mHeight, 0});
    }
    bool HitTestPoint(const math::Vec3&) const override { return true; }

private:
    float mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};
} // namespace layer
