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
#include "td/TDTutorialScript.h"

#include <algorithm>

HUDTutorialOverlay::HUDTutorialOverlay(render::Render* render) : HUDWindow(render)
{
    mFont = LoadFont(render, TEXT_FONT);
    mLabelFont = LoadFont(render, LABEL_FONT);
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
    if (VNResultEnum r = DrawTexts(graphics); result == VN_OK)
        result = r;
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
