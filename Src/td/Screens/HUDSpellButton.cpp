/*
 * Builds a spell button from a spell-table entry and one layout slot, then counts its cooldown
 * down and draws it. The slot fixes the centre for good, and the icon's size (or the slot's,
 * without an icon) fixes the hit area. StartCooldown sets the cooling state and fills mRemaining,
 * Update runs it down, and ResetCooldown clears it. Draw stacks the icon, the part of the disabled
 * icon still to run and the seconds left.
 */
#include "HUDSpellButton.h"

#include "Core/Base/Format.h"
#include "Core/Base/StringConv.h"
#include "Core/Base/Transform2D.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "HUDWindow.h"
#include "TDButtonFrame.h"
#include "td/TDSpellTable.h"

#include <cmath>

HUDSpellButton::HUDSpellButton(render::Render* render, int spellId, const TDSpellEntry& entry,
                               const TDFrameEntry& slot, int index)
    : HUDButton(render), mSpellId(spellId), mCooldown(float(entry.cooldown)), mCentreX(slot.mRect.CentreX()),
      mCentreY(slot.mRect.CentreY())
{
    mIndex = index;
    mName = slot.mName;
    mScale = 1.0f;
    mState = 0;
    mIcon = HUDWindow::LoadImage(render, base::FromUtf8(entry.icon), nullptr);
    mIconOff = HUDWindow::LoadImage(render, base::FromUtf8(entry.iconCooling), nullptr);
    mCooldownFont = HUDWindow::LoadFont(render, COOLDOWN_FONT);
    // The icon's own size, not the slot's, drives IconRect and Contains whenever the icon loaded.
    if (mIcon)
    {
        mIconWidth = int(mIcon->Width());
        mIconHeight = int(mIcon->Height());
    }
    else
    {
        // Without its icon the button still answers clicks over its slot.
        mIconWidth = slot.mRect.width;
        mIconHeight = slot.mRect.height;
    }
}

HUDSpellButton::~HUDSpellButton() = default;

TDFrameRect HUDSpellButton::IconRect() const
{
    TDFrameRect r;
    r.width = mIconWidth;
    r.height = mIconHeight;
    // Rounds to whole pixels about the centre: a centre of 100 with width 41 gives 100 - 20.5 =
    // 79.5, rounded to x = 80.
    r.x = int(std::lround(mCentreX - float(mIconWidth) * 0.5f));
    r.y = int(std::lround(mCentreY - float(mIconHeight) * 0.5f));
    return r;
}

bool HUDSpellButton::Contains(float x, float y) const
{
    const float halfW = float(mIconWidth) * 0.5f;
    const float halfH = float(mIconHeight) * 0.5f;
    // Uses float half sizes, so a 41-wide icon centred on 100 accepts x from 79.5 to 120.5.
    return x >= mCentreX - halfW && x <= mCentreX + halfW && y >= mCentreY - halfH && y <= mCentreY + halfH;
}

bool HUDSpellButton::HitTest(float x, float y) const
{
    return !IsCooling() && !mBlocked && Contains(x, y);
}

void HUDSpellButton::StartCooldown()
{
    mState = 1;
    mRemaining = mCooldown;
    // A cooldown of zero or less ends at once, so the button never stays cooling with nothing to
    // count.
    if (mRemaining <= 0.0f)
        ResetCooldown();
}

void HUDSpellButton::ResetCooldown()
{
    mState = 0;
    mRemaining = 0.0f;
}

void HUDSpellButton::Update(float dt, float speedFactor)
{
    HUDButton::Update(dt);
    if (IsCooling())
    {
        // With factor 0 the count stops; with factor 2 a 10 s cooldown ends after 5 s of dt. The
        // hover scale below always uses the plain dt.
        mRemaining -= dt * speedFactor;
        if (mRemaining <= 0.0f)
            ResetCooldown();
    }
    mScale = StepHoverScale(mScale, mHover, dt);
}

VNResultEnum HUDSpellButton::Draw(render::Graphics& graphics)
{
    if (!mVisible)
        return VN_OK;
    if (mBlocked)
    {
        if (!mIconOff)
            return VN_OK;
        // A blocked button shows only the disabled icon, centred and unscaled, with no countdown.
        return graphics.DrawImage(*mIconOff).Align(2, 2).Translate(mCentreX, mCentreY).Execute();
    }
    if (!mIcon)
        return VN_OK;
    // No hover growth while cooling, so the overlay below lines up with an icon at its own size.
    const float scale = IsCooling() ? 1.0f : mScale;
    math::Transform2D t;
    t.Scale(scale);
    t.Translate(mCentreX, mCentreY);
    if (VNResultEnum r = graphics.DrawImage(*mIcon).Align(2, 2).Transform(t).Execute(); r != VN_OK)
        return r;
    if (mRemaining <= 0.0f)
        return VN_OK;
    const float w = float(mIcon->Width());
    const float h = float(mIcon->Height());
    const float left = mCentreX - w * 0.5f;
    const float top = mCentreY - h * 0.5f;
    if (mIconOff && mCooldown > 0.0f)
    {
        // The disabled icon covers the part of the cooldown still to run, from the top down.
        float covered = std::floor(std::min(mRemaining / mCooldown, 1.0f) * h);
        covered = std::min(covered, float(mIconOff->Height()));
        if (covered > 0.0f)
        {
            render::RectF source{0.0f, 0.0f, float(mIconOff->Width()), covered};
            if (VNResultEnum r = graphics.DrawImage(*mIconOff, source).Translate(left, top).Execute();
                r != VN_OK)
                return r;
        }
    }
    if (!mCooldownFont)
        return VN_OK;
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mCooldownFont.Get());
    // Truncating mRemaining + 1 shows 3 for 2.3 s and 1 for 0.1 s.
    WString seconds = base::FormatText(u"%d", int(mRemaining + 1.0f));
    VNResultEnum result =
        render::DrawText(graphics, seconds).Align(2, 2).Translate(mCentreX, mCentreY).Execute();
    // The previous font is put back so later text in the frame is unaffected.
    graphics.SetFont(previous);
    return result;
}
