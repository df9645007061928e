/*
 * Shows a modal name field for creating or renaming a profile. The constructor fills the field
 * with a suggested or current name, cut to MAX_LENGTH. OnChar and OnKeyDown edit it, and each edit
 * calls NameChanged, which restarts the caret blink and shows the ok button only while the name is
 * non-empty and not taken. Act turns "ok", from a click or Enter, into a switch or rename of the
 * profile. Draw puts the name, the selection highlight and the caret over the layout's "input"
 * frame.
 */
#include "HUDModalInput.h"

#include "Core/Base/Log.h"
#include "Core/File/Profiles.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "td/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace
{
WString Decimal(size_t n)
{
    const std::string digits = std::to_string(n);
    // The digits are ASCII, so widening each char gives the same text.
    return WString(digits.begin(), digits.end());
}
} // namespace

HUDModalInput::HUDModalInput(render::Render* render, PlayerProgress& progress, Purpose purpose)
    : HUDMenuWindow(render), mProgress(progress), mPurpose(purpose)
{
    mDrawLayer = 1;
    BuildMenu(LAYOUT, u"", [](WStringView) { return DEFAULT_FONT; });
    SetFont(LoadFont(render, FONT));
    mNameFont = LoadFont(render, FONT);
    for (auto& image : mImages)
        if (image->mName == u"input")
            mInputFrame = image.get(); // the last of that name
    if (!mInputFrame)
        VN_LOG(u"HUDModalInput: the layout '%s' has no field 'input'\n", WString(LAYOUT));
    if (mPurpose == Purpose::NewProfile)
    {
        // A new profile is offered the default player text followed by the count of existing
        // profiles, so two profiles give the suffix "2". It starts selected, so the first typed
        // character replaces it.
        mInputText = LocalStrings::Instance().Get(u"default_player") +
                     Decimal(file::Profiles::Instance().List().size());
        mSelected = true;
    }
    else
    {
        mProgress.RefreshNames();
        mInputText = mProgress.GetName();
    }
    // Both the suggested and the stored name are cut, so the field never starts longer than typing
    // allows.
    if (mInputText.size() > MAX_LENGTH)
        mInputText.resize(MAX_LENGTH);
    SetText(u"caption", LocalStrings::Instance().Get(u"profile_edit_caption"));
    mCaption.Take(*this);
    NameChanged();
}

bool HUDModalInput::IsNameFree() const
{
    // An empty name is never free; otherwise the name is free only if no listed profile has
    // exactly this text.
    if (mInputText.empty())
        return false;
    const std::vector<WString> names = file::Profiles::Instance().List();
    return std::find(names.begin(), names.end(), mInputText) == names.end();
}

bool HUDModalInput::IsCaretOn() const
{
    // The caret is on during the first half of each CARET_PERIOD counted from the last edit, so
    // every edit shows the caret at once.
    return std::fmod(mTime - mCaretTime, CARET_PERIOD) < CARET_PERIOD * 0.5f;
}

void HUDModalInput::NameChanged()
{
    mCaretTime = mTime;
    if (HUDButtonOver* ok = OkButton())
        ok->mVisible = IsNameFree();
}

void HUDModalInput::OnChar(WChar code)
{
    // Editing keys arrive as control characters too; they are handled as keys.
    if (code < 0x20 || code == 0x7f)
        return;
    if (mSelected)
    {
        mSelected = false;
        mInputText.clear();
    }
    // Characters past MAX_LENGTH are dropped without a log.
    if (mInputText.size() >= MAX_LENGTH)
        return;
    // Without a renderer there is no font to ask; every printable character is then taken.
    if (mNameFont && !mNameFont->HasGlyph(code))
    {
        VN_LOG(u"HUDModalInput: the name font has no glyph for U+%04X; not taken\n", int(code));
        return;
    }
    mInputText.push_back(code);
    NameChanged();
}

void HUDModalInput::OnKeyDown(int key)
{
    if (key != input::KEY_BACKSPACE)
        return;
    // Backspace on a selected name clears all of it; otherwise it removes the last character. On
    // an empty name it removes nothing but still restarts the caret.
    if (std::exchange(mSelected, false))
        mInputText.clear();
    else if (!mInputText.empty())
        mInputText.pop_back();
    NameChanged();
}

WString HUDModalInput::Act(WString command)
{
    if (command != u"ok")
        return command;
    // A taken or empty name gives an empty command, the same as a click that hits no button.
    if (!IsNameFree())
        return WString();
    // The unnamed default profile becomes the named one: what the player did before giving a name
    // is kept, and no nameless profile stays behind in the file.
    if (mPurpose == Purpose::NewProfile &&
        file::Profiles::Instance().GetCurrentName() != file::Profiles::DEFAULT_NAME)
    {
        mProgress.SwitchTo(mInputText);
        mProgress.EnsureStructure();
    }
    else
        mProgress.RenameCurrent(mInputText);
    // mConfirmedName is set only after the profile change has been made.
    mConfirmedName = mInputText;
    return command;
}

WString HUDModalInput::CommandAt(float x, float y)
{
    // Clicks and Enter both go through Act, so "ok" checks the name the same way either way.
    return Act(HUDMenuWindow::CommandAt(x, y));
}

WString HUDModalInput::KeyCommand(int key)
{
    if (key == input::KEY_RETURN || key == input::KEY_KP_ENTER)
        return Act(u"ok");
    // Escape gives "cancel" without touching the profile.
    if (key == input::KEY_ESCAPE)
        return u"cancel";
    return WString();
}

VNResultEnum HUDModalInput::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDMenuWindow::Draw(graphics);
    if (result == VN_OK)
        result = mCaption.Draw(graphics, *this, mOpacity);
    if (result != VN_OK || !mInputFrame || !mNameFont)
        return result;
    const TDFrameRect& field = mInputFrame->mRect;
    const float x = float(field.x) + 10.0f + mOffsetX;
    // The text starts 10 px inside the field and is centred vertically; field.height / 2 is
    // integer division.
    const float y = float(field.y) + float(field.height / 2) + mOffsetY;
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mNameFont.Get());
    graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    render::TextLayout layout;
    // The highlight covers the measured text width plus 2 px on each side and is one font size
    // high, tinted and faded with the window.
    if (mSelected && !mInputText.empty())
    {
        float width = 0.0f, height = 0.0f;
        mNameFont->Measure(mInputText, layout, width, height);
        const float h = mNameFont->GetSize();
        graphics.SetColour(0.3f, 0.5f, 0.9f, 0.6f * mOpacity);
        result = graphics.FillRect({x - 2.0f, y - h * 0.5f, width + 4.0f, h});
        graphics.SetColour(1.0f, 1.0f, 1.0f, mOpacity);
    }
    if (result == VN_OK && !mInputText.empty())
        result = render::DrawText(graphics, mInputText, layout).Align(0, 2).Translate(x, y).Execute();
    // The caret sits 2 px after the measured end of the text, or near the field's start when the
    // name is empty, and is 0.8 of the font size tall.
    if (result == VN_OK && IsCaretOn())
    {
        float width = 0.0f, height = 0.0f;
        if (!mInputText.empty())
            mNameFont->Measure(mInputText, layout, width, height);
        const float h = mNameFont->GetSize() * 0.8f;
        result = graphics.FillRect({x + width + 2.0f, y - h * 0.5f, 2.0f, h});
    }
    // The colour and font are restored so that later drawing is not affected.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    graphics.SetFont(previous);
    return result;
}
