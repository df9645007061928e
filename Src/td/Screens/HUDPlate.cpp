/*
 * Draws one plate (its picture, its layers and its title), all through one transform that scales
 * them about the plate's centre. OnMouseMove sets mHover, Update eases mScale through
 * StepHoverScale, and Draw reads both.
 */
#include "HUDPlate.h"

#include "Core/Base/Transform2D.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "TDTextFit.h"

namespace
{
// A point of the plate (relative to its top-left), scaled about the plate's centre, then placed;
// what is drawn there is scaled by `ownScale` too.
math::Transform2D PlateTransform(const TDFrameRect& rect, float scale, float x, float y,
                                 const HUDPlacement& placement, float ownScale = 1.0f)
{
    const float cx = rect.CentreX(), cy = rect.CentreY();
    float px = 0.0f, py = 0.0f;
    // Each point's distance from the centre is multiplied by scale. For example, a plate whose
    // left is 100 and centre is 200, at scale 1.1, puts a layer at x 0 at 200 + (100 − 200) × 1.1
    // = 90. Placement.Apply then maps that point into the window.
    placement.Apply(cx + (float(rect.x) + x - cx) * scale, cy + (float(rect.y) + y - cy) * scale, px, py);
    math::Transform2D t;
    // The drawn item grows by the same factor as the spacing, times the placement's scale, so the
    // pieces stay in register as the plate grows.
    t.Scale(ownScale * scale * placement.scale);
    t.Translate(px, py);
    return t;
}
} // namespace

void HUDPlate::OnMouseMove(float x, float y)
{
    // A plate that is not hoverable never shows hover, and a point on the border does not count.
    mHover = mHoverable && mRect.ContainsStrictly(x, y);
}

void HUDPlate::Update(float dt)
{
    mScale = StepHoverScale(mScale, mHover, dt);
}

VNResultEnum HUDPlate::Draw(render::Graphics& graphics, const HUDPlacement& placement) const
{
    // A missing picture or layer image is skipped. Any other draw that fails ends the drawing and
    // returns its result.
    if (mPicture)
        if (VNResultEnum r = graphics.DrawImage(*mPicture)
                                 .Transform(PlateTransform(mRect, mScale, 0, 0, placement))
                                 .Execute();
            r != VN_OK)
            return r;
    for (const Layer& layer : mLayers)
        if (layer.image)
            if (VNResultEnum r = graphics.DrawImage(*layer.image)
                                     .Transform(PlateTransform(mRect, mScale, layer.x, layer.y, placement))
                                     .Execute();
                r != VN_OK)
                return r;
    if (mText.empty() || !mFont)
        return VN_OK;
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mFont.Get());
    // The title wraps in its room and is drawn smaller when it still does not fit.
    render::TextLayout layout;
    layout.align = render::TEXT_ALIGN_CENTRE;
    // The fit is worked out for the unscaled room and passed as ownScale, so hover growth
    // multiplies on top of it.
    const float fit = tdtextfit::FitScale(*mFont, mText, layout, true, 1.0f, mTextWidth, mTextHeight);
    tdtextfit::Check("plate title", WStringView(), mFont.Get(), mText, layout, fit * mScale,
                     mTextWidth * mScale, mTextHeight * mScale);
    VNResultEnum result = render::DrawText(graphics, mText, layout)
                              .Align(2, 2)
                              .Transform(PlateTransform(mRect, mScale, mTextX, mTextY, placement, fit))
                              .Execute();
    // Restores the caller's font, whatever the text draw returned.
    graphics.SetFont(previous);
    return result;
}
