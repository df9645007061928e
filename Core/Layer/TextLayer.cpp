/*
 * Holds a font, text, layout and alignment, and every setter invalidates the cached bounds.
 * Drawing and measuring both use the layout with the fit-to-text flag applied. MeasureBox turns
 * the alignment into an offset from the origin, and SnapToPixel uses that box to shift the
 * position.
 */
#include "Core/Layer/TextLayer.h"

#include "Core/Layer/LayerDrawState.h"
#include "Core/Render/DrawTextParam.h"

#include <cmath>

namespace layer
{
TextLayer::TextLayer(SharedPtr<render::Font> font, WString text)
    : mFont(std::move(font)), mText(std::move(text))
{
    mHasOwnBounds = true;
}

void TextLayer::SetText(WString text)
{
    mText = std::move(text);
    InvalidateBounds();
}

void TextLayer::SetFont(SharedPtr<render::Font> font)
{
    mFont = std::move(font);
    InvalidateBounds();
}

void TextLayer::SetLayout(const render::TextLayout& layout)
{
    mLayout = layout;
    InvalidateBounds();
}

void TextLayer::SetAlign(int32_t hAlign, int32_t vAlign)
{
    mHAlign = hAlign;
    mVAlign = vAlign;
    InvalidateBounds();
}

void TextLayer::SetFitToText(bool fit)
{
    mFitToText = fit;
    InvalidateBounds();
}

render::TextLayout TextLayer::EffectiveLayout() const
{
    render::TextLayout layout = mLayout;
    layout.fitToText = mFitToText;
    return layout;
}

VNResultEnum TextLayer::DrawSelf(render::Graphics& graphics)
{
    if (!mFont || mText.empty())
        return VN_OK;
    LayerDrawState state(graphics, *this, true);
    // The font is swapped in only for this call and then put back; LayerDrawState restores the
    // rest.
    render::Font* oldFont = graphics.GetFont();
    graphics.SetFont(mFont.Get());
    VNResultEnum r = render::DrawText(graphics, mText, EffectiveLayout()).Align(mHAlign, mVAlign).Execute();
    graphics.SetFont(oldFont);
    return r;
}

math::Box3 TextLayer::MeasureBox() const
{
    if (!mFont || mText.empty())
        return {};
    float w = 0, h = 0;
    if (mFont->Measure(mText, EffectiveLayout(), w, h) != VN_OK)
        return {};
    // hAlign 1 puts the right edge at the origin, 2 centres the text, and any other value puts the
    // left edge there. Example: width 40 centred spans −20 to 20.
    float x = mHAlign == 1 ? -w : mHAlign == 2 ? -w / 2 : 0.0f;
    float y = 0.0f;
    // vAlign 1 puts the bottom at the origin and 2 centres the text. Baseline alignment puts the
    // font's base above the origin: base 12 and height 16 span −12 to 4.
    switch (mVAlign)
    {
    case 1:
        y = -h;
        break;
    case 2:
        y = -h / 2;
        break;
    case render::TEXT_VALIGN_BASELINE:
        y = -mFont->GetBase();
        break;
    default:
        break;
    }
    return math::Box3({x, y, 0}, {x + w, y + h, 0});
}

void TextLayer::ComputeLocalBounds()
{
    mLocalBounds = MeasureBox();
}

void TextLayer::SnapToPixel()
{
    math::Box3 box = MeasureBox();
    if (box.IsEmpty())
        return;
    math::Vec3 p = mPosition;
    // Example: x 10.3 with box min −20 gives floor(−9.7) = −10, so x becomes 10 and the box's left
    // edge falls on −10.
    p.x = std::floor(p.x + box.min.x) - box.min.x;
    p.y = std::floor(p.y + box.min.y) - box.min.y;
    SetPosition(p);
}
} // namespace layer
