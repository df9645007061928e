#include "HUDModalMessage.h"

#include "Core/Input/KeyCodes.h"
#include "LocalStrings.h"
#include "td/PlayerProgress.h"

#include <utility>

namespace
{
bool IsEnter(int key)
{
    return key == input::KEY_RETURN || key == input::KEY_KP_ENTER;
}
} // namespace

HUDModalMessage::HUDModalMessage(render::Render* render, WStringView caption, WStringView text)
    : HUDMenuWindow(render)
{
    mDrawLayer = 1;
    BuildMenu(LAYOUT, u"input",
              [](WStringView fullName) { return fullName == u"b2_play" ? BIG_FONT : DEFAULT_FONT; });
    SetFont(LoadFont(render, FONT));
    SetText(u"caption", caption);
    SetText(u"message", text);
    if (HUDButtonOver* ok = OkButton())
        ok->mOffsetX = OK_SHIFT;
    if (HUDButtonOver* cancel = CancelButton())
        cancel->mVisible = false;
}

HUDButtonOver* HUDModalMessage::CancelButton() const
{
    return mMenuButtons.empty() ? nullptr : mMenuButtons[0].get();
}

HUDButtonOver* HUDModalMessage::OkButton() const
{
    return mMenuButtons.size() < 2 ? nullptr : mMenuButtons[1].get();
}

WString HUDModalMessage::KeyCommand(int key)
{
    HUDButtonOver* ok = OkButton();
    if ((IsEnter(key) || key == input::KEY_ESCAPE) && ok && ok->mVisible)
        return ok->mName;
    return WString();
}

HUDModalDialog::HUDModalDialog(render::Render* render, WStringView caption, WStringView text)
    : HUDModalMessage(render, caption, text)
{
    if (HUDButtonOver* ok = OkButton())
        ok->mOffsetX = 0.0f;
    if (HUDButtonOver* cancel = CancelButton())
        cancel->mVisible = true;
}

void HUDModalDialog::OnMouseDown(float x, float y)
{
    HUDMenuWindow::OnMouseDown(x, y);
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
    mAlive = false;
    mProgress.RefreshNames(); // the shown name decides which profile goes
    mProgress.DeleteCurrent();
    if (mAfterDelete)
        mAfterDelete();
}

HUDConfirmTutorialCancelDialog::HUDConfirmTutorialCancelDialog(render::Render* render,
                                                               std::function<void()> onConfirm)
    : HUDModalDialog(render, LocalStrings::Instance().Get(u"tutorial_skip_caption"),
                     LocalStrings::Instance().Get(u"tutorial_skip_message")),
      mOnConfirm(std::move(onConfirm))
{
}

void HUDConfirmTutorialCancelDialog::Confirm()
{
    if (!mAlive)
        return;
    mAlive = false;
    if (mOnConfirm)
        mOnConfirm();
}
