#pragma once
// The message box and the two-button confirmation dialogs, all built from the layout "td/data/mm".
// The layout's "button" folder holds two menu buttons: the first ("cancel") and the second ("ok").
// The message box shows only the second, moved 120 pixels right; a dialog shows both.

#include "HUDMenuWindow.h"

#include <functional>
#include <optional>

// The caption of the profile screens' dialogs: one line in the big font, shrunk to fit its rectangle
// (a long caption would otherwise wrap out of its place). Built windows hand it their "caption"
// rectangle, which the base drawing then leaves alone.
class HUDFittedCaption
{
public:
    void Take(HUDWindow& window);
    VNResultEnum Draw(render::Graphics& graphics, const HUDWindow& window, float opacity) const;

private:
    std::optional<TDFrameRect> mRect;
    SharedPtr<render::Font> mFont;
};

class HUDModalMessage : public HUDMenuWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/data/mm";
    static constexpr WStringView FONT = u"td/data/fonts/main_32_2";
    static constexpr float OK_SHIFT = 120.0f;

    // `caption` and `text` are shown as they stand (callers pass localised texts or plain ones).
    HUDModalMessage(render::Render* render, WStringView caption, WStringView text);

    // The first button, or null when the layout lacks it.
    HUDButtonOver* CancelButton() const;
    HUDButtonOver* OkButton() const;
    VNResultEnum Draw(render::Graphics& graphics) override;
    // Enter answers "ok", Escape too (the box has one answer).
    WString KeyCommand(int key) override;

private:
    HUDFittedCaption mCaption;
};

// A message with two answers. It is held by the game window rather than stacked, acts on the
// release (OnMouseDown is called then) and issues no commands: the answer runs Confirm or Cancel.
class HUDModalDialog : public HUDModalMessage
{
public:
    HUDModalDialog(render::Render* render, WStringView caption, WStringView text);

    // Base versions close the dialog.
    virtual void Confirm() { mAlive = false; }
    virtual void Cancel() { mAlive = false; }

    // The first menu button under the point decides: the first button cancels, the second confirms.
    void OnMouseDown(float x, float y) override;
    // Enter confirms, Escape cancels.
    void OnKeyDown(int key) override;
    WString CommandAt(float, float) override { return WString(); }
    WString KeyCommand(int) override { return WString(); }
};

// "Delete this profile?": confirming deletes the current profile and then runs `afterDelete` (the
// owner refreshes the profile list with it).
class PlayerProgress;
class HUDConfirmProfileDeletionDialog : public HUDModalDialog
{
public:
    HUDConfirmProfileDeletionDialog(render::Render* render, PlayerProgress& progress,
                                    std::function<void()> afterDelete);
    void Confirm() override;

private:
    PlayerProgress& mProgress;
    std::function<void()> mAfterDelete;
};

// A question whose "ok" runs what the asker passes in.
class HUDConfirmDialog : public HUDModalDialog
{
public:
    HUDConfirmDialog(render::Render* render, WStringView caption, WStringView text,
                     std::function<void()> onConfirm);
    void Confirm() override;

private:
    std::function<void()> mOnConfirm;
};

// "Skip the tutorial?": what confirming does belongs to the tutorial, which passes it in.
class HUDConfirmTutorialCancelDialog : public HUDConfirmDialog
{
public:
    HUDConfirmTutorialCancelDialog(render::Render* render, std::function<void()> onConfirm);
};
