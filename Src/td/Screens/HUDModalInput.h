#pragma once
// The name input over the profile list (or the main menu): the name being typed in the field
// "input" of the layout "td/data/mm", with a blinking caret. Characters come from the text input;
// one the name font cannot draw is refused. Backspace removes the last character, Enter confirms and
// Escape cancels. "ok" shows only while the name is free: not empty and used by no profile
// (compared exactly, the hidden first profile included).
//
// Confirming creates the profile and makes it current (new) or renames the current one (rename);
// closing the window and where the screens go next is the session's part.

#include "HUDModalMessage.h"

class PlayerProgress;

class HUDModalInput : public HUDMenuWindow
{
public:
    static constexpr WStringView LAYOUT = HUDModalMessage::LAYOUT;
    static constexpr WStringView FONT = HUDModalMessage::FONT;
    static constexpr size_t MAX_LENGTH = 16;
    static constexpr float CARET_PERIOD = 1.0f; // seconds per on-and-off blink

    enum class Purpose
    {
        NewProfile,
        Rename,
    };

    // A new profile starts as the localised "default_player" followed by the number of profiles in
    // the file, selected, so that the first character typed replaces it; a rename starts with the
    // current profile's shown name, to be edited.
    HUDModalInput(render::Render* render, PlayerProgress& progress, Purpose purpose);

    void OnChar(WChar code) override;
    void OnKeyDown(int key) override;
    VNResultEnum Draw(render::Graphics& graphics) override;
    // "ok" (only when the name is free; the profile is then created or renamed) or "cancel".
    WString CommandAt(float x, float y) override;
    // Enter stands for "ok" while it is shown, Escape for "cancel".
    WString KeyCommand(int key) override;

    bool IsNameFree() const;
    // The suggested name is still whole: a typed character or Backspace replaces all of it.
    bool IsSelected() const { return mSelected; }
    bool IsCaretOn() const;
    const WString& GetInputText() const { return mInputText; }
    // The name as confirmed; empty until "ok" was accepted.
    const WString& GetConfirmedName() const { return mConfirmedName; }
    Purpose GetPurpose() const { return mPurpose; }
    HUDButtonOver* OkButton() const { return mMenuButtons.size() < 2 ? nullptr : mMenuButtons[1].get(); }

    WString mInputText;
    TDFrameEntry* mInputFrame = nullptr; // the field's image; null when the layout lacks it

private:
    // Runs the command's profile change; an "ok" whose name is not free becomes empty.
    WString Act(WString command);
    void NameChanged();

    PlayerProgress& mProgress;
    Purpose mPurpose;
    WString mConfirmedName;
    SharedPtr<render::Font> mNameFont;
    HUDFittedCaption mCaption;
    float mCaretTime = 0.0f; // restarts at every change, so the caret shows while typing
    bool mSelected = false;
};
