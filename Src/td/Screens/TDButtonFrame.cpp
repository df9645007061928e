/*
 * Draws a layout button scaled by its hover animation and placed by the window. OnMouseMove sets
 * mHover, Update turns it into mScale through StepHoverScale, and Draw applies mScale and then the
 * window placement.
 */
#include "TDButtonFrame.h"

#include "Core/Base/Transform2D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <algorithm>

float StepHoverScale(float scale, bool hover, float dt)
{
    // Growth is 0.5 per second and shrinking is 1 per second, so going from 1.0 to 1.1 takes 0.2 s
    // and going back takes 0.1 s.
    if (hover)
        return std::min(scale + dt * 0.5f, 1.1f);
    return std::max(scale - dt, 1.0f);
}

VNResultEnum TDButtonFrame::Draw(render::Graphics& graphics, const HUDPlacement& placement)
{
    if (!mImage)
        return VN_OK;
    math::Transform2D t;
    t.Scale(mScale);
    // The steps follow HUDPlacement::Apply: move relative to the screen centre, apply the window
    // scale, then move back.
    t.Translate(mRect.CentreX() + placement.offsetX - 512.0f, mRect.CentreY() + placement.offsetY - 384.0f);
    t.Scale(placement.scale);
    t.Translate(512.0f, 384.0f);
    return graphics.DrawImage(*mImage).Align(2, 2).Transform(t).Execute();
}

void TDButtonFrame::OnMouseMove(float x, float y)
{
    mHover = mRect.ContainsStrictly(x, y);
}

void TDButtonFrame::Update(float dt)
{
    mScale = StepHoverScale(mScale, mHover, dt);
}
