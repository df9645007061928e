/*
 * Shows a tutorial step as the image layers and text places found under the step's folder of one
 * layout, along with a skip button built from a second layout. ShowStep clears the previous step
 * and fills the images and text rectangles. KeepClearOf may then shift the whole hint vertically
 * through mOffsetY, which Bounds includes. Update grows the skip button while the pointer is over
 * it, and Draw paints images, texts and the button with its label. Without the skip layout or its
 * two button layers, the overlay has no skip button.
 */
#include "HUDTutorialOverlay.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "LocalStrings.h"
#include "TDTextFit.h"
#include "td/TDTutorialScript.h"

#include <algorithm>

HUDTutorialOverlay::HUDTutorialOverlay(render::Render* render) : HUDWindow(render)
{
    mFont = LoadFont(render, TEXT_FONT);
    mLabelFont = LoadFont(render, LABEL_FONT);
    // A missing layout makes every ShowStep return false.
    mLayout = OpenLayout(LAYOUT);

    std::unique_ptr<file::ImageContainer> skip = OpenLayout(SKIP_LAYOUT);
    if (!skip)
        return;
    const base::ImageInfo* normal = nullptr;
    const base::ImageInfo* over = nullptr;
    for (const base::ImageInfo* info : LayersUnder(*skip, u"button", false))
    {
        const WString leaf = LeafName(info->name);
        if (leaf == u"b4_normal")
            normal = info;
        else if (leaf == u"b4_over")
            over = info;
    }
    if (!normal || !over)
    {
        VN_LOG(
            u"Tutorial: the skip layout lacks \"button/b4_normal\" or \"button/b4_over\"; no skip button\n");
        return;
    }
    FillEntry(mSkipNormal, *normal, *skip, true);
    FillEntry(mSkipOver, *over, *skip, true);
    // The button sits where the lit image lies, with the normal image's size.
    const TDFrameRect& place = mSkipOver.mRect;
    // For example, a lit image centred on (900, 700) with a 120 by 50 normal image gives a button
    // at (840, 675), 120 by 50.
    mSkipRect = {int(place.CentreX() - float(mSkipNormal.mRect.width) / 2.0f),
                 int(place.CentreY() - float(mSkipNormal.mRect.height) / 2.0f), mSkipNormal.mRect.width,
                 mSkipNormal.mRect.height};
    mSkipLabel = LocalStrings::Instance().Get(u"tutorial_skip_label");
}

HUDTutorialOverlay::~HUDTutorialOverlay() = default;

void HUDTutorialOverlay::Clear()
{
    mImages.clear();
    mTextRects.clear();
    mTexts.clear();
    mOffsetY = 0.0f;
}

TDBox HUDTutorialOverlay::Bounds() const
{
    // The sentinels stay crossed when there is nothing to measure, and the `right < left` test
    // then returns an empty box.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    auto add = [&](const TDFrameRect& r)
    {
        left = std::min(left, float(r.x));
        top = std::min(top, float(r.y));
        right = std::max(right, float(r.x + r.width));
        bottom = std::max(bottom, float(r.y + r.height));
    };
    for (const auto& image : mImages)
        add(image->mRect);
    for (const auto& [name, rect] : mTextRects)
        add(rect->mRect);
    if (right < left)
        return {};
    // Only the position carries the offsets; the size is the unmoved extent.
    return {left + mOffsetX, top + mOffsetY, right - left, bottom - top};
}

void HUDTutorialOverlay::KeepClearOf(const std::vector<TDBox>& targets)
{
    for (const auto& image : mImages)
        if (LeafName(image->mName) == u"arrow")
            return;
    const float current = mOffsetY;
    // The box is measured at offset 0 and the offset then restored, so `home` is always the
    // unmoved place whatever the hint's current shift.
    mOffsetY = 0.0f;
    const TDBox home = Bounds();
    mOffsetY = current;
    // An overlay with nothing in it has nothing to move.
    if (home.width <= 0.0f)
        return;
    auto covered = [&](float dy)
    {
        const TDBox placed{home.x, home.y + dy, home.width, home.height};
        float area = 0.0f;
        for (const TDBox& t : targets)
            area += placed.OverlapArea(t);
        return area;
    };
    // A hint that covers nothing stays put: it must not wander as things come and go.
    if (covered(current) == 0.0f)
        return;
    float best = current;
    float bestCovered = covered(current);
    // Only places that keep the hint's bottom within 768 count. The strict `<` keeps the current
    // place on a tie, and otherwise the first of equally good candidates.
    for (float dy : PLACES)
        if (home.y + dy + home.height <= 768.0f)
            if (const float area = covered(dy); area < bestCovered)
            {
                best = dy;
                bestCovered = area;
            }
    mOffsetY = best;
}

bool HUDTutorialOverlay::ShowStep(const TDTutorialStep& step,
                                  const std::function<WString(const std::string& key)>& text)
{
    Clear();
    if (!mLayout)
        return false;
    for (const base::ImageInfo* info : LayersUnder(*mLayout, base::FromUtf8(step.mFolder), true))
    {
        const WString leaf = LeafName(info->name);
        const std::string place = base::ToUtf8(leaf);
        // A layer whose leaf names one of the step's text places becomes a text rectangle even if
        // it is an image. A second layer with the same leaf replaces the first.
        if (const std::string* key = step.TextKey(place))
        {
            auto rect = std::make_unique<TDFrameEntry>();
            rect->mName = leaf;
            FillEntry(*rect, *info, *mLayout, false);
            mTextRects[leaf] = std::move(rect);
            SetText(leaf, text(*key));
        }
        else if (info->isImage)
        {
            auto picture = std::make_unique<TDFrameEntry>();
            picture->mName = info->name;
            FillEntry(*picture, *info, *mLayout, true);
            mImages.push_back(std::move(picture));
        }
    }
    SortImages();
    // An empty result is logged and reported as false, so the caller can tell the step showed
    // nothing.
    if (mImages.empty() && mTextRects.empty())
    {
        VN_LOG(u"Tutorial: step %d shows nothing: the layout has no folder '%s'\n", step.mId,
               base::FromUtf8(step.mFolder));
        return false;
    }
    return true;
}

VNResultEnum HUDTutorialOverlay::Draw(render::Graphics& graphics)
{
    VNResultEnum result = DrawImages(graphics);
    // The texts draw even if the images failed, and the first failure is the one returned.
    if (VNResultEnum r = DrawTexts(graphics); result == VN_OK)
        result = r;
    // The lit look is used only if its image loaded; otherwise the normal one stands in.
    const TDFrameEntry& look = mSkipHover && mSkipOver.mImage ? mSkipOver : mSkipNormal;
    if (!look.mImage)
        return result;
    math::Transform2D t;
    t.Scale(mSkipScale);
    t.Translate(mSkipRect.CentreX(), mSkipRect.CentreY());
    if (VNResultEnum r = graphics.DrawImage(*look.mImage).Align(2, 2).Transform(t).Execute(); result == VN_OK)
        result = r;
    if (mLabelFont && !mSkipLabel.empty())
    {
        render::Font* previous = graphics.GetFont();
        graphics.SetFont(mLabelFont.Get());
        render::TextLayout layout;
        layout.maxWidth = LABEL_WIDTH;
        layout.align = render::TEXT_ALIGN_CENTRE;
        tdtextfit::Check("skip button", WStringView(), mLabelFont.Get(), mSkipLabel, layout, mSkipScale,
                         float(look.mRect.width) * mSkipScale, float(look.mRect.height) * mSkipScale);
        if (VNResultEnum r =
                render::DrawText(graphics, mSkipLabel, layout).Align(2, 2).Transform(t).Execute();
            result == VN_OK)
            result = r;
        graphics.SetFont(previous);
    }
    return result;
}

void HUDTutorialOverlay::Update(float dt)
{
    HUDWindow::Update(dt);
    // Quicker to grow and slower to shrink than the other buttons: the skip button is easy to miss.
    if (mSkipHover)
        mSkipScale = std::min(mSkipScale + dt, 1.1f);
    else
        mSkipScale = std::max(mSkipScale - dt * 0.5f, 1.0f);
}

void HUDTutorialOverlay::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    mSkipHover = SkipButtonAt(x, y);
}
