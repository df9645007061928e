/*
 * Steps through the newly unlocked items one at a time. The constructor loads the message layout,
 * keeps only the ids that have an icon in its "icons" folder, and shows the first. Each press of
 * the "ok" button moves Show on to the next item, and only the press on the last item passes "ok"
 * on. Draw adds the current icon and the button's word over the base window, using the same offset
 * and scale. mCurrent is the only position: Show and CommandAt move it, and Draw reads it.
 */
#include "HUDUnlockMessage.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Base/Transform2D.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "TDTextFit.h"

#include <string>

namespace
{
// Icon keys are "id" plus the decimal id, e.g. id 12 gives "id12", which matches the leaf names
// LoadFolder made from the "icons" layers.
WString IconName(int id)
{
    return u"id" + base::FromUtf8(std::to_string(id));
}
} // namespace

HUDUnlockMessage::HUDUnlockMessage(render::Render* render, const std::vector<int>& ids) : HUDWindow(render)
{
    SetFont(LoadFont(render, TEXT_FONT));
    // Without the layout there are no icons, so the loop below drops every id and mItems stays
    // empty.
    if (std::unique_ptr<file::ImageContainer> layout = OpenLayout(LAYOUT))
    {
        LoadLayout(*layout);
        mIcons = LoadFolder(*layout, u"icons");
    }
    // Ids keep the order they were given, and a repeated id that has an icon is shown twice.
    for (int id : ids)
        if (mIcons.count(IconName(id)))
            mItems.push_back(id);
    LocalStrings& strings = LocalStrings::Instance();
    SetText(u"caption", strings.Get(u"unlock_caption"));
    mButtonText = strings.Get(u"unlock_button");
    // With no items, Show(0) only sets mCurrent to 0 and returns, so the "message" text is never
    // set.
    Show(0);
}

void HUDUnlockMessage::Show(size_t item)
{
    mCurrent = item;
    // An index past the end keeps the previous message. Draw and CommandAt compare mCurrent with
    // the size themselves.
    if (item >= mItems.size())
        return;
    SetText(u"message",
            LocalStrings::Instance().Get(u"unlock_" + base::FromUtf8(std::to_string(mItems[item]))));
    VN_LOG(u"Unlock message: %d of %d (id %d)\n", static_cast<int32_t>(item + 1),
           static_cast<int32_t>(mItems.size()), mItems[item]);
}

WString HUDUnlockMessage::CommandAt(float x, float y)
{
    if (HUDWindow::CommandAt(x, y) != u"ok")
        return WString();
    // With three items, presses at 0 and 1 move to 1 and 2 and return empty, and the press at 2
    // returns "ok". With no items, the first press returns "ok".
    if (mCurrent + 1 < mItems.size())
    {
        Show(mCurrent + 1);
        return WString();
    }
    return u"ok";
}

VNResultEnum HUDUnlockMessage::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDWindow::Draw(graphics);
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    // The icon is skipped when the base drawing already failed, so that failure is the one
    // returned.
    if (mCurrent < mItems.size())
        if (auto it = mIcons.find(IconName(mItems[mCurrent]));
            it != mIcons.end() && it->second->mImage && result == VN_OK)
        {
            const TDFrameEntry& icon = *it->second;
            math::Transform2D t;
            // This is the same placement the base images get: the layer position plus the window
            // offset, scaled about (512, 384).
            t.Translate(float(icon.mRect.x) + mOffsetX - 512.0f, float(icon.mRect.y) + mOffsetY - 384.0f);
            t.Scale(mScale);
            t.Translate(512.0f, 384.0f);
            result = graphics.DrawImage(*icon.mImage).Transform(t).Execute();
        }
    // The button's word is drawn in the big font, over the button.
    if (const TDFrameEntry* at = FindTextRect(u"button"); at && mBigFont && result == VN_OK)
    {
        render::Font* previous = graphics.GetFont();
        graphics.SetFont(mBigFont.Get());
        render::TextLayout layout;
        layout.maxWidth = float(at->mRect.width);
        layout.align = render::TEXT_ALIGN_CENTRE;
        tdtextfit::Check("text rectangle", u"button", mBigFont.Get(), mButtonText, layout, 1.0f,
                         float(at->mRect.width), float(at->mRect.height));
        // The word is only translated by the offset to the rectangle's centre, so unlike the base
        // DrawText it is not scaled by mScale.
        result = render::DrawText(graphics, mButtonText, layout)
                     .Align(2, 2)
                     .Translate(at->mRect.CentreX() + mOffsetX, at->mRect.CentreY() + mOffsetY)
                     .Execute();
        // The previous font is restored so that later drawing keeps its own font.
        graphics.SetFont(previous);
    }
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}
