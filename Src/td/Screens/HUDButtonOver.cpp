/*
 * Builds a menu button from the layout and runs its press, hover and drawing. The constructor
 * splits the full name into a style and a name. It reads the button's own position and optional
 * label rectangles, then loads the style's normal and over images. Mouse handlers set mState (1
 * while a press that began on the button lasts) and mHover. Update steps mScale from the hover
 * flag. Draw renders the current image and the label at that scale on their rectangles, shifted by
 * mOffsetX.
 */
#include "HUDButtonOver.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "HUDWindow.h"
#include "TDButtonFrame.h"
#include "TDTextFit.h"

namespace
{
// Rectangle of a layer; a missing one is logged (the layout is expected to provide it).
bool LayerRect(file::ImageContainer& layout, const WString& name, TDFrameRect& out)
{
    // Returns false without writing `out` when the layer is absent, so the caller's rectangle
    // keeps its earlier value; the callers decide whether to log.
    const base::ImageInfo* info = layout.GetImageInfo(name);
    if (!info)
        return false;
    out = {info->x, info->y, info->width, info->height};
    return true;
}
} // namespace

HUDButtonOver::HUDButtonOver(render::Render* render, file::ImageContainer& layout, WStringView fullName)
    : HUDButton(render)
{
    // Splits at the first underscore: "b3_resume" gives style "b3" and name "resume"; a name
    // without an underscore becomes the whole style with an empty name.
    size_t split = fullName.find(u'_');
    mStyle = WString(split == WStringView::npos ? fullName : fullName.substr(0, split));
    mName = split == WStringView::npos ? WString() : WString(fullName.substr(split + 1));
    // The button's own layers are found under the unsplit name, while the images below use only
    // the style, so every button of one style draws the same plates.
    const WString group = u"button/" + WString(fullName);
    if (!LayerRect(layout, group + u"/pos", mPosRect))
        VN_LOG(u"HUDButtonOver: no layer '%s/pos' in '%s'\n", group, layout.GetName());
    // A missing label layer is not logged; it only turns label drawing off in Draw.
    mHasLabel = LayerRect(layout, group + u"/label", mLabelRect);
    const WString normal = u"button/" + mStyle + u"_normal";
    const WString over = u"button/" + mStyle + u"_over";
    if (!LayerRect(layout, normal, mNormal.mRect))
        VN_LOG(u"HUDButtonOver: no layer '%s' in '%s'\n", normal, layout.GetName());
    // The "over" image is the pressed state: Contains and Draw pick it while mState is 1.
    if (!LayerRect(layout, over, mPressed.mRect))
        VN_LOG(u"HUDButtonOver: no layer '%s' in '%s'\n", over, layout.GetName());
    mNormal.mName = normal;
    mPressed.mName = over;
    mNormal.SetImage(HUDWindow::LoadImage(render, normal, &layout));
    mPressed.SetImage(HUDWindow::LoadImage(render, over, &layout));
    // Starts shown, not pressed, at natural size and unshifted.
    mVisible = true;
    mState = 0;
    mScale = 1.0f;
    mOffsetX = 0.0f;
}

bool HUDButtonOver::Contains(float x, float y) const
{
    if (!mVisible)
        return false;
    // The current image as drawn: centred on the position rectangle, shifted by mOffsetX.
    const TDFrameEntry& image = mState == 1 ? mPressed : mNormal;
    // The hit area is the current image's layer size without mScale: an image 200 wide, centred at
    // x 512, is hit from 412 to 612 inclusive.
    const float halfW = float(image.mRect.width) * 0.5f;
    const float halfH = float(image.mRect.height) * 0.5f;
    const float cx = mPosRect.CentreX() + mOffsetX;
    const float cy = mPosRect.CentreY();
    return x >= cx - halfW && x <= cx + halfW && y >= cy - halfH && y <= cy + halfH;
}

void HUDButtonOver::OnMouseDown(float x, float y)
{
    // A press counts only when it starts on the button; pressing elsewhere also clears an earlier
    // pressed state.
    mState = Contains(x, y) ? 1 : 0;
}

void HUDButtonOver::OnMouseUp(float, float)
{
    // Any release, wherever it happens, returns to the normal image; this method reports nothing
    // about a click.
    mState = 0;
}

void HUDButtonOver::OnMouseMove(float x, float y)
{
    mHover = Contains(x, y);
}

void HUDButtonOver::Update(float dt)
{
    HUDButton::Update(dt);
    // The base update runs first, then mScale steps from its current value using the latest hover
    // flag and the frame time.
    mScale = StepHoverScale(mScale, mHover, dt);
}

VNResultEnum HUDButtonOver::Draw(render::Graphics& graphics)
{
    if (!mVisible)
        return VN_OK;
    const TDFrameEntry& image = mState == 1 ? mPressed : mNormal;
    if (image.mImage)
    {
        math::Transform2D t;
        t.Scale(mScale);
        t.Translate(mPosRect.CentreX() + mOffsetX, mPosRect.CentreY());
        // The image is aligned with Align(2, 2), as the label is below, and translated to the
        // position rectangle's centre plus mOffsetX. A failed draw is returned at once and the
        // label is skipped.
        if (VNResultEnum r = graphics.DrawImage(*image.mImage).Align(2, 2).Transform(t).Execute(); r != VN_OK)
            return r;
    }
    // With no label layer, empty text or no font, only the plate is drawn.
    if (!mHasLabel || mLabel.empty() || !mFont)
        return VN_OK;
    // The graphics font is swapped only for the label and restored before returning, so later
    // drawing keeps its own.
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mFont.Get());
    // A label is one line; one wider than its place is drawn smaller, so it never leaves its plate.
    // The place does not grow with the hovered plate (what caps the plate, such as the in-game menu's
    // studs, stays put), so the label fits it at the hover scale.
    render::TextLayout layout;
    layout.align = render::TEXT_ALIGN_CENTRE;
    float width = 0.0f, height = 0.0f;
    float fit = 1.0f;
    const float room = float(mLabelRect.width);
    // Example: room 160, measured width 200, mScale 1.1; 220 exceeds 160, so fit is 160 / 220 and
    // the final scale 1.1 × fit = 0.8 draws the label exactly 160 wide.
    if (mFont->Measure(mLabel, layout, width, height) == VN_OK && width * mScale > room && width > 0.0f)
        fit = room / (width * mScale);
    // Passes the label, its final scale and its room to tdtextfit::Check.
    tdtextfit::Check("button label", mName, mFont.Get(), mLabel, layout, mScale * fit, room, 0.0f);
    math::Transform2D t;
    t.Scale(mScale * fit);
    t.Translate(mLabelRect.CentreX() + mOffsetX, mLabelRect.CentreY());
    VNResultEnum result = render::DrawText(graphics, mLabel, layout).Align(2, 2).Transform(t).Execute();
    graphics.SetFont(previous);
    return result;
}
