/*
 * Builds the message box and its two-button dialogs from one layout, and draws their caption
 * shrunk to one line. HUDFittedCaption takes the window's "caption" rectangle out of the text
 * rectangles when the window is built, so the base drawing skips it; the caption then draws it
 * itself after the rest of the window. HUDModalMessage shows only the second menu button, shifted
 * right. HUDModalDialog shows both buttons and answers through Confirm or Cancel instead of
 * commands. Its subclasses run the profile deletion or a passed-in function, at most once, guarded
 * by mAlive.
 */
#include "HUDModalMessage.h"

#include "Core/Base/Transform2D.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "TDTextFit.h"
#include "td/PlayerProgress.h"

#include <utility>

namespace
{
// Shared by KeyCommand and the dialogs' OnKeyDown, so the keypad's Enter always acts like Return.
bool IsEnter(int key)
{
    return key == input::KEY_RETURN || key == input::KEY_KP_ENTER;
}
} // namespace

// Without a "caption" rectangle nothing changes and mRect stays empty, so Draw later draws
// nothing. Erasing the entry is what stops the base drawing from drawing the caption a second
// time, unshrunk. Take must therefore run after the window's text rectangles exist.
void HUDFittedCaption::Take(HUDWindow& window)
{
    auto it = window.mTextRects.find(u"caption");
    if (it == window.mTextRects.end())
        return;
    mRect = it->second->mRect;
    window.mTextRects.erase(it);
    mFont = HUDWindow::LoadFont(window.GetRender(), HUDWindow::BIG_FONT);
}

VNResultEnum HUDFittedCaption::Draw(render::Graphics& graphics, const HUDWindow& window, float opacity) const
{
    // The text is still read by key from the window, because SetText stored it even though the
    // rectangle was taken away.
    const WString* text = window.GetText(u"caption");
    if (!mRect || !mFont || !text || text->empty())
        return VN_OK;
    render::TextLayout layout;
    float width = 0.0f, height = 0.0f;
    mFont->Measure(*text, layout, width, height);
    const float fit = width > float(mRect->width) ? float(mRect->width) / width : 1.0f;
    tdtextfit::Check("caption", u"caption", mFont.Get(), *text, layout, fit, float(mRect->width), 0.0f);
    const HUDPlacement at = window.Placement();
    // Scales the text by fit, moves it to the rectangle's centre plus the window offset relative
    // to (512, 384), then applies the window's scale about that point.
    math::Transform2D t;
    t.Scale(fit);
    t.Translate(mRect->CentreX() + at.offsetX - 512.0f, mRect->CentreY() + at.offsetY - 384.0f);
    t.Scale(at.scale);
    t.Translate(512.0f, 384.0f);
    // The previous font is put back and the colour reset to opaque white, so the caption's font
    // and fade do not reach later drawing.
    render::Font* previous = graphics.GetFont();
    graphics.SetFont(mFont.Get());
    graphics.SetColour(1.0f, 1.0f, 1.0f, opacity);
    VNResultEnum result = render::DrawText(graphics, *text, layout).Align(2, 2).Transform(t).Execute();
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    graphics.SetFont(previous);
    return result;
}

HUDModalMessage::HUDModalMessage(render::Render* render, WStringView caption, WStringView text)
    : HUDMenuWindow(render)
{
    mDrawLayer = 1;
    BuildMenu(LAYOUT, u"input",
              [](WStringView fullName) { return fullName == u"b2_play" ? BIG_FONT : DEFAULT_FONT; });
    SetFont(LoadFont(render, FONT));
    SetText(u"caption", caption);
    SetText(u"message", text);
    // The message box has one answer: the cancel button is hidden and the ok button moves OK_SHIFT
    // to the right. HUDModalDialog undoes both.
    if (HUDButtonOver* ok = OkButton())
        ok->mOffsetX = OK_SHIFT;
    if (HUDButtonOver* cancel = CancelButton())
        cancel->mVisible = false;
    // Runs last: BuildMenu must already have made the text rectangles, and SetText must already
    // have stored the caption that Draw reads back.
    mCaption.Take(*this);
}

VNResultEnum HUDModalMessage::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDMenuWindow::Draw(graphics);
    // The caption is drawn only when the base drawing succeeded, at the window's current opacity.
    return result == VN_OK ? mCaption.Draw(graphics, *this, mOpacity) : result;
}

HUDButtonOver* HUDModalMessage::CancelButton() const
{
    // Buttons are known only by their order in mMenuButtons: index 0 is the cancel button and
    // index 1 the ok button.
    return mMenuButtons.empty() ? nullptr : mMenuButtons[0].get();
}

HUDButtonOver* HUDModalMessage::OkButton() const
{
    return mMenuButtons.size() < 2 ? nullptr : mMenuButtons[1].get();
}

WString HUDModalMessage::KeyCommand(int key)
{
    HUDButtonOver* ok = OkButton();
    // Enter and Escape both return the ok button's name, which the menu then handles like a click
    // on it. While that button is missing or hidden, no command is returned.
    if ((IsEnter(key) || key == input::KEY_ESCAPE) && ok && ok->mVisible)
        return ok->mName;
    return WString();
}

HUDModalDialog::HUDModalDialog(render::Render* render, WStringView caption, WStringView text)
    : HUDModalMessage(render, caption, text)
{
    // Puts ok back at its layout place and shows the cancel button that the message box hid.
    if (HUDButtonOver* ok = OkButton())
        ok->mOffsetX = 0.0f;
    if (HUDButtonOver* cancel = CancelButton())
        cancel->mVisible = true;
}

void HUDModalDialog::OnMouseDown(float x, float y)
{
    HUDMenuWindow::OnMouseDown(x, y);
    // The base press runs first. Then only the first two buttons are tested, in order, and the
    // first one containing the point decides, so a point inside both buttons cancels.
    for (size_t i = 0; i < mMenuButtons.size() && i < 2; ++i)
        if (mMenuButtons[i]->Contains(x, y))
        {
            if (i == 0)
                Cancel();
            else
                Confirm();
            return;
        }
}

void HUDModalDialog::OnKeyDown(int key)
{
    if (!mAlive)
        return; // answered already; the game window deletes it next frame
    if (IsEnter(key))
        Confirm();
    else if (key == input::KEY_ESCAPE)
        Cancel();
}

HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog(render::Render* render,
                                                                 PlayerProgress& progress,
                                                                 std::function<void()> afterDelete)
    : HUDModalDialog(render, LocalStrings::Instance().Get(u"profile_delete_caption"),
                     LocalStrings::Instance().Get(u"profile_delete_message")),
      mProgress(progress), mAfterDelete(std::move(afterDelete))
{
}

void HUDConfirmProfileDeletionDialog::Confirm()
{
    if (!mAlive)
        return;
    // mAlive is cleared before acting, so a second click or Enter before the window is removed
    // cannot delete another profile.
    mAlive = false;
    mProgress.RefreshNames(); // the shown name decides which profile goes
    mProgress.DeleteCurrent();
    // afterDelete runs only after the deletion, so the owner's refresh sees the shortened list. An
    // empty function is skipped.
    if (mAfterDelete)
        mAfterDelete();
}

HUDConfirmDialog::HUDConfirmDialog(render::Render* render, WStringView caption, WStringView text,
                                   std::function<void()> onConfirm)
    : HUDModalDialog(render, caption, text), mOnConfirm(std::move(onConfirm))
{
}

HUDConfirmTutorialCancelDialog::HUDConfirmTutorialCancelDialog(render::Render* render,
                                                               std::function<void()> onConfirm)
    : HUDConfirmDialog(render, LocalStrings::Instance().Get(u"tutorial_skip_caption"),
                       LocalStrings::Instance().Get(u"tutorial_skip_message"), std::move(onConfirm))
{
}

void HUDConfirmDialog::Confirm()
{
    if (!mAlive)
        return;
    // Cleared first, for the same reason as in the deletion dialog: onConfirm runs at most once,
    // and an empty function is skipped.
    mAlive = false;
    if (mOnConfirm)
        mOnConfirm();
}
