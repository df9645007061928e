/*
 * Builds a row of tabs from label keys and takes their sizes and images from the layout's two tab
 * layers. It then tracks hover through OnMouseMove and hover growth through Update, and draws the
 * tabs with faded disabled ones and fitted labels. Build resets the tabs and selects tab 0, so any
 * Select must come after it. ImageOf ties each tab's size to its state: hovered or selected tabs
 * use the selected image's rectangle for hit tests, rectangles and drawing alike.
 */
#include "HUDTabStrip.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "HUDWindow.h"
#include "LocalStrings.h"
#include "TDTextFit.h"

namespace
{
// Scales by `scale`, moves by (dx, dy) from the tab's anchor, then places by the window's placement.
math::Transform2D AboutAnchor(float anchorX, float edgeY, float dx, float dy, float scale,
                              const HUDPlacement& placement)
{
    // Scales the item about its own point first, then scales the whole placed point by
    // placement.scale about (512, 384). With placement scale 1 and no offsets it simply lands at
    // (anchorX + dx, edgeY + dy).
    math::Transform2D t;
    t.Scale(scale);
    t.Translate(anchorX + dx + placement.offsetX - 512.0f, edgeY + dy + placement.offsetY - 384.0f);
    t.Scale(placement.scale);
    t.Translate(512.0f, 384.0f);
    return t;
}
} // namespace

VNResultEnum HUDTabStrip::Build(render::Render* render, WStringView layoutName,
                                const std::vector<WString>& labelKeys, const std::vector<bool>& enabled)
{
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), layoutName);
    if (!layout)
    {
        VN_LOG(u"HUDTabStrip: layout '%s' does not exist\n", WString(layoutName));
        mTabs.clear();
        return VN_FAIL;
    }
    return Build(render, *layout, labelKeys, enabled);
}

VNResultEnum HUDTabStrip::Build(render::Render* render, file::ImageContainer& layout,
                                const std::vector<WString>& labelKeys, const std::vector<bool>& enabled)
{
    mTabs.clear();
    mSelected = 0;
    for (size_t i = 0; i < labelKeys.size(); ++i)
    {
        HUDTab tab;
        tab.mLabelKey = labelKeys[i];
        tab.mLabel = LocalStrings::Instance().Get(labelKeys[i]);
        // A shorter `enabled` list leaves the remaining tabs enabled.
        tab.mEnabled = i < enabled.size() ? enabled[i] : true;
        // Tab 2, for example, stands at 336 + 2 * 190 = 716.
        tab.mAnchorX = FIRST_ANCHOR_X + ANCHOR_STEP * float(i);
        mTabs.push_back(std::move(tab));
    }
    mSelectedFont = HUDWindow::LoadFont(render, SELECTED_FONT);
    mNormalFont = HUDWindow::LoadFont(render, NORMAL_FONT);

    const base::ImageInfo* selected = layout.GetImageInfo(SELECTED_IMAGE);
    const base::ImageInfo* normal = layout.GetImageInfo(NORMAL_IMAGE);
    if (!selected || !normal)
    {
        VN_LOG(u"HUDTabStrip: layout '%s' lacks '%s' or '%s'\n", layout.GetName(), WString(SELECTED_IMAGE),
               WString(NORMAL_IMAGE));
        // The zeroed rectangles give every tab zero width, so HitTest's strict bounds can never
        // match.
        mSelectedImage.mRect = {};
        mNormalImage.mRect = {};
        return VN_FAIL;
    }
    // All tabs stand on the selected image's bottom edge, whichever image they show.
    mEdgeY = float(selected->y + selected->height);
    mSelectedImage.mRect = {0, 0, selected->width, selected->height};
    mNormalImage.mRect = {0, 0, normal->width, normal->height};
    mSelectedImage.SetImage(HUDWindow::LoadImage(render, SELECTED_IMAGE, &layout));
    mNormalImage.SetImage(HUDWindow::LoadImage(render, NORMAL_IMAGE, &layout));
    return VN_OK;
}

void HUDTabStrip::Select(int i)
{
    if (i < 0 || size_t(i) >= mTabs.size())
        return;
    mSelected = i;
    // The chosen tab stops hovering: it shows the selected look at its own size.
    mTabs[size_t(i)].mHover = false;
    mTabs[size_t(i)].mScale = 1.0f;
}

void HUDTabStrip::SetEnabled(size_t i, bool enabled)
{
    if (i < mTabs.size())
        mTabs[i].mEnabled = enabled;
}

const TDFrameEntry& HUDTabStrip::ImageOf(size_t i) const
{
    // Hovering swaps in the selected image, so a hovered tab's hit box takes the selected image's
    // size.
    return int(i) == mSelected || mTabs[i].mHover ? mSelectedImage : mNormalImage;
}

TDFrameRect HUDTabStrip::TabRect(size_t i) const
{
    const TDFrameRect& size = ImageOf(i).mRect;
    const float left = mTabs[i].mAnchorX - float(size.width) * 0.5f;
    // The left edge is truncated: anchor 336 and width 180 give x = 246.
    return {int(left), int(mEdgeY) - size.height, size.width, size.height};
}

int HUDTabStrip::HitTest(float x, float y) const
{
    for (size_t i = 0; i < mTabs.size(); ++i)
    {
        if (!mTabs[i].mEnabled)
            continue;
        const TDFrameRect& size = ImageOf(i).mRect;
        const float half = float(size.width) * 0.5f;
        // The bounds are strict, so a point exactly on an edge misses. Where boxes overlap, the
        // lowest-index enabled tab wins.
        if (x > mTabs[i].mAnchorX - half && x < mTabs[i].mAnchorX + half && y > mEdgeY - float(size.height) &&
            y < mEdgeY)
            return int(i);
    }
    return -1;
}

void HUDTabStrip::OnMouseMove(float x, float y)
{
    const int hit = HitTest(x, y);
    for (size_t i = 0; i < mTabs.size(); ++i)
        mTabs[i].mHover = int(i) != mSelected && int(i) == hit;
}

void HUDTabStrip::Update(float dt)
{
    for (size_t i = 0; i < mTabs.size(); ++i)
        if (int(i) != mSelected)
            mTabs[i].mScale = StepHoverScale(mTabs[i].mScale, mTabs[i].mHover, dt);
}

VNResultEnum HUDTabStrip::DrawTab(render::Graphics& graphics, const HUDPlacement& placement, size_t i) const
{
    const HUDTab& tab = mTabs[i];
    const bool selected = int(i) == mSelected;
    const TDFrameEntry& image = ImageOf(i);
    const float height = float(image.mRect.height);
    // The colour is saved so that the fade for a disabled tab is undone at the end.
    const math::Colour before = graphics.GetColour();
    // A tab that offers nothing is drawn faded.
    if (!tab.mEnabled)
        graphics.SetColour(before.r * 0.6f, before.g * 0.6f, before.b * 0.6f, before.a * 0.6f);
    VNResultEnum result = VN_OK;
    if (image.mImage)
        result = graphics.DrawImage(*image.mImage)
                     .Align(2, 1)
                     .Transform(AboutAnchor(tab.mAnchorX, mEdgeY, 0.0f, 0.0f, tab.mScale, placement))
                     .Execute();
    render::Font* font = selected ? mSelectedFont.Get() : mNormalFont.Get();
    // A failed image draw skips the label and returns that failure.
    if (result == VN_OK && font && !tab.mLabel.empty())
    {
        render::Font* previous = graphics.GetFont();
        graphics.SetFont(font);
        // One line inside the tab's rim, clear of its rivets: a long word is drawn smaller.
        render::TextLayout layout;
        layout.align = render::TEXT_ALIGN_CENTRE;
        // A 180-wide image with a 24-pixel inset leaves 132 pixels, times the tab's hover scale.
        const float roomW = (float(image.mRect.width) - 2.0f * LABEL_INSET_X) * tab.mScale;
        const float roomH = height * tab.mScale;
        const float scale =
            tdtextfit::FitScale(*font, tab.mLabel, layout, false,
                                tab.mScale * (selected ? SELECTED_LABEL_SCALE : 1.0f), roomW, roomH);
        // The label sits on the middle of the tab and grows with it.
        const math::Transform2D t =
            AboutAnchor(tab.mAnchorX, mEdgeY, 0.0f, -height * 0.5f * tab.mScale, scale, placement);
        tdtextfit::Check("tab", tab.mLabelKey, font, tab.mLabel, layout, scale, roomW, roomH);
        result = render::DrawText(graphics, tab.mLabel, layout).Align(2, 2).Transform(t).Execute();
        graphics.SetFont(previous);
    }
    graphics.SetColour(before);
    return result;
}

VNResultEnum HUDTabStrip::Draw(render::Graphics& graphics, const HUDPlacement& placement) const
{
    // Drawing the selected tab last puts it on top of its neighbours. The first failed tab stops
    // the loop.
    for (size_t i = 0; i < mTabs.size(); ++i)
        if (int(i) != mSelected)
            if (VNResultEnum r = DrawTab(graphics, placement, i); r != VN_OK)
                return r;
    // The check guards against an empty strip, where no tab is selected.
    if (mSelected >= 0 && size_t(mSelected) < mTabs.size())
        return DrawTab(graphics, placement, size_t(mSelected));
    return VN_OK;
}
