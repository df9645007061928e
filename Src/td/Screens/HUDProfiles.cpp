/*
 * Shows the named profiles in five fixed slots and lets a press choose the current one. Refresh
 * rereads the names from PlayerProgress and sets each slot's text, its marker and the "confirm"
 * button. CurrentSlot finds the current profile by its position among the listed names.
 * OnMouseDown switches the profile, then refreshes. Deletion only calls back to the owner, which
 * holds the confirmation.
 */
#include "HUDProfiles.h"

#include "Core/Input/KeyCodes.h"
#include "LocalStrings.h"
#include "td/PlayerProgress.h"

#include <string>

namespace
{
WString Numbered(WStringView prefix, int i)
{
    // i becomes a single character, so it must stay within 0..9. For example, slot 3 with prefix
    // "p" gives "p3".
    return WString(prefix) + WChar(u'0' + i);
}
} // namespace

HUDProfiles::HUDProfiles(render::Render* render, PlayerProgress& progress, std::function<void()> askDelete)
    : HUDMenuWindow(render), mProgress(progress), mAskDelete(std::move(askDelete))
{
    BuildMenu(LAYOUT, u"", [](WStringView) { return DEFAULT_FONT; });
    SetText(u"caption", LocalStrings::Instance().Get(u"profiles_caption"));
    SetFont(LoadFont(render, FONT));
    SetText(u"select", LocalStrings::Instance().Get(u"profiles_select"));
    mCaption.Take(*this);
    Refresh();
}

VNResultEnum HUDProfiles::Draw(render::Graphics& graphics)
{
    VNResultEnum result = HUDMenuWindow::Draw(graphics);
    return result == VN_OK ? mCaption.Draw(graphics, *this, mOpacity) : result;
}

bool HUDProfiles::LabelFromStrings(WStringView fullName) const
{
    // Returns false for names ending in "_p1".."_p5", so the markers' labels do not come from the
    // localised strings; Refresh fills them instead.
    for (int i = 1; i <= SLOTS; ++i)
        if (fullName.ends_with(u"_" + Numbered(u"p", i)))
            return false;
    return true;
}

size_t HUDProfiles::ListedCount() const
{
    // Names past the fifth are never shown: seven other names still give 5.
    return std::min<size_t>(mProgress.GetOtherNames().size(), SLOTS);
}

int HUDProfiles::CurrentSlot() const
{
    // By position, not by label: a profile may be named like the empty-slot text.
    const WString& current = mProgress.GetName();
    // An empty current name never marks a slot.
    if (current.empty())
        return -1;
    const std::vector<WString>& names = mProgress.GetOtherNames();
    for (size_t i = 0; i < ListedCount(); ++i)
        if (names[i] == current)
            return int(i);
    return -1;
}

void HUDProfiles::Refresh()
{
    // The names are reread first, so the labels and the current slot both match the file.
    mProgress.RefreshNames();
    const std::vector<WString>& names = mProgress.GetOtherNames();
    const WString& empty = LocalStrings::Instance().Get(u"empty_profile");
    SharedPtr<render::Font> markerFont = LoadFont(mRender, MARKER_FONT);
    const int current = CurrentSlot();
    for (int i = 1; i <= SLOTS; ++i)
    {
        // Slot i (counted from 1) shows names[i − 1] while it is listed, and the empty-slot text
        // otherwise. For example, with two names, slots 3 to 5 show the empty text.
        const bool listed = size_t(i) <= ListedCount();
        const WString& label = listed ? names[i - 1] : empty;
        SetText(Numbered(u"profile", i), label);
        if (HUDButtonOver* marker = FindMenuButton(Numbered(u"p", i)))
        {
            marker->mLabel = label;
            marker->mFont = markerFont;
            // The marker shows only on the slot whose index from 0 equals CurrentSlot, so no
            // marker shows when it is −1.
            marker->mVisible = current == i - 1;
        }
    }
    if (HUDButtonOver* confirm = FindMenuButton(u"confirm"))
        confirm->mVisible = ListedCount() > 0;
}

void HUDProfiles::OnMouseDown(float x, float y)
{
    HUDMenuWindow::OnMouseDown(x, y);
    const std::vector<WString>& names = mProgress.GetOtherNames();
    // Only listed slots react. Pressing the current profile skips SwitchTo but still refreshes.
    for (int i = 1; i <= int(ListedCount()); ++i)
    {
        const TDFrameEntry* rect = FindTextRect(Numbered(u"profile", i));
        if (rect && rect->mRect.ContainsStrictly(x, y))
        {
            const WString name = names[i - 1]; // SwitchTo refreshes the list it comes from
            if (name != mProgress.GetName())
                mProgress.SwitchTo(name);
            Refresh();
            return;
        }
    }
}

WString HUDProfiles::CommandAt(float x, float y)
{
    WString command = HUDMenuWindow::CommandAt(x, y);
    // The confirmation is asked for only while the current profile is named. The command is
    // returned either way, for the menu to handle.
    if (command == u"delete" && !mProgress.GetName().empty() && mAskDelete)
        mAskDelete();
    return command;
}

WString HUDProfiles::KeyCommand(int key)
{
    // Any other key gives no command.
    return key == input::KEY_ESCAPE ? WString(u"back") : WString();
}
