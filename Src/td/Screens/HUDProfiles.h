#pragma once
// The profile list (layout "td/data/profiles"): up to five named profiles in the text rectangles
// "profile1".."profile5", a marker button "p1".."p5" over the current one, and the buttons
// "create", "rename", "delete", "back" and "confirm". A press on a listed name makes that profile
// current. The first profile of the file (the one every player starts with, unnamed) is not listed.

#include "HUDMenuWindow.h"
#include "HUDModalMessage.h"

#include <functional>

class PlayerProgress;

class HUDProfiles : public HUDMenuWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/data/profiles";
    static constexpr WStringView FONT = u"td/data/fonts/main_32_2";
    static constexpr WStringView MARKER_FONT = u"td/data/fonts/main_42_3";
    static constexpr int SLOTS = 5;

    // `askDelete` opens the deletion confirmation (held by the game window) when "delete" is chosen
    // while the current profile is named; it may be empty.
    HUDProfiles(render::Render* render, PlayerProgress& progress, std::function<void()> askDelete);

    // Re-reads the names: listed profiles by slot, the localised "empty_profile" in the free ones,
    // the marker over the current profile and "confirm" only while a profile is listed.
    void Refresh() override;
    VNResultEnum Draw(render::Graphics& graphics) override;
    // The slots' markers show the profiles' names, which Refresh sets.
    bool LabelFromStrings(WStringView fullName) const override;
    // The menu buttons' press, then a press strictly inside the rectangle of a listed name selects it.
    void OnMouseDown(float x, float y) override;
    // The button's command; "delete" with a named current profile also opens the confirmation.
    WString CommandAt(float x, float y) override;
    // Escape stands for "back".
    WString KeyCommand(int key) override;

    // The slot (0..4) of the current profile, or -1 when it is not listed.
    int CurrentSlot() const;
    size_t ListedCount() const;

private:
    PlayerProgress& mProgress;
    std::function<void()> mAskDelete;
    HUDFittedCaption mCaption;
};
