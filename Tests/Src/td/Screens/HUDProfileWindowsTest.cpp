/*
 * Tests the profile windows: the modal message and confirm dialogs, the name input for new and
 * renamed profiles, and the profile list with its slots and delete confirmation. A fixture writes
 * the "td/data/mm" layout for the modal boxes and the "td/data/profiles" layout for the list. It
 * then points the Profiles singleton at a profiles.xml in the test's folder and loads it.
 * PlayerProgress objects and the windows change profiles through that store, so tests call Restart
 * to reload it from disk and check what was saved. TearDown destroys the store so that no test
 * sees another's profiles.
 */
#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"
#include "Core/Input/KeyCodes.h"
#include "HUDTestSupport.h"
#include "LocalStrings.h"
#include "td/PlayerProgress.h"
#include "td/Screens/HUDModalInput.h"
#include "td/Screens/HUDModalMessage.h"
#include "td/Screens/HUDProfiles.h"

#include <gtest/gtest.h>

using namespace hudtest;
using file::Profiles;

namespace
{
// This is the name the loaded profiles file holds first, the unnamed first profile. It has 26
// characters, so its first 16 also serve as a name of the greatest length the input takes.
constexpr WStringView kDefaultName = u"Player01234567890123456789";

// The profile screens over a small "td/data/mm" and "td/data/profiles" and a profiles file of their
// own in the test's folder.
class ProfileWindowsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cancel sits at x 300–480 and ok at x 544–724, both at y 460–520. The press points x 390
        // and x 634 at y 490 are their centres.
        folder.WriteLayout(
            "td/data/mm",
            {Layer("panel", 200, 200, 624, 368, 0), Layer("input", 300, 330, 424, 50, 1),
             Layer("button/b1_normal", 0, 0, 180, 60), Layer("button/b1_over", 0, 0, 180, 60),
             Layer("button/b1_cancel/pos", 300, 460, 180, 60),
             Layer("button/b1_cancel/label", 310, 470, 160, 40), Layer("button/b1_ok/pos", 544, 460, 180, 60),
             Layer("button/b1_ok/label", 554, 470, 160, 40), Layer("text/caption", 220, 210, 584, 80),
             Layer("text/message", 240, 300, 544, 140)});
        std::vector<file::LayerRecord> profiles = {
            Layer("panel", 100, 50, 824, 668, 0), Layer("button/b1_normal", 0, 0, 180, 60),
            Layer("button/b1_over", 0, 0, 180, 60), Layer("button/b4_normal", 0, 0, 400, 50),
            Layer("button/b4_over", 0, 0, 400, 50)};
        // Command buttons stand in a row at x 120 + 160·i: create 120, rename 280, delete 440
        // (centre 530), back 600 and confirm 760, all at y 620–680.
        const char* commands[] = {"create", "rename", "delete", "back", "confirm"};
        for (int i = 0; i < 5; ++i)
            profiles.push_back(
                Layer(std::string("button/b1_") + commands[i] + "/pos", 120 + i * 160, 620, 180, 60));
        // There are five slots 80 px apart from y 150, each 50 px high over x 312–712. Slot 1
        // spans y 150–200, slot 2 spans 230–280 and slot 3 spans 310–360. Each slot has a marker
        // button, its label and a text.
        for (int i = 1; i <= 5; ++i)
        {
            const int y = 150 + (i - 1) * 80;
            profiles.push_back(Layer("button/b4_p" + std::to_string(i) + "/pos", 312, y, 400, 50));
            profiles.push_back(Layer("button/b4_p" + std::to_string(i) + "/label", 322, y, 380, 50));
            profiles.push_back(Layer("text/profile" + std::to_string(i), 312, y, 400, 50));
        }
        profiles.push_back(Layer("text/caption", 200, 60, 624, 80));
        profiles.push_back(Layer("text/select", 200, 560, 624, 40));
        folder.WriteLayout("td/data/profiles", profiles);
        folder.WriteStrings("default_player;Player\nempty_profile;Empty\nprofile_edit_caption;Your name\n"
                            "profile_delete_caption;Delete\nprofile_delete_message;Delete this profile?\n");
        // After loading, the list holds one profile, the unnamed kDefaultName, as the checks below
        // show.
        Restart();
    }
    void TearDown() override { Profiles::Destroy(); }

    // The store read again from disk, as the next start of the game reads it.
    void Restart()
    {
        Profiles::Destroy();
        Profiles::Instance().SetPath(base::FromUtf8((folder.Root() / "profiles.xml").string()));
        Profiles::Instance().Load();
    }
    // Creates named profiles in order (the last one stays current) as the name input does.
    void Create(std::initializer_list<WStringView> names)
    {
        // Each SwitchTo with a new name adds a profile and makes it current, so the last name
        // given ends up current.
        PlayerProgress progress;
        for (WStringView name : names)
            progress.SwitchTo(name);
    }
    static void Type(HUDWindow& window, WStringView text)
    {
        for (WChar c : text)
            window.OnChar(c);
    }
    // A null button counts as hidden.
    static bool Visible(const HUDButtonOver* button) { return button && button->mVisible; }

    GameFolder folder;
};
} // namespace

TEST_F(ProfileWindowsFixture, MessageShowsOnlyItsOkButtonShiftedAndAnyAnswerKeyConfirmsIt)
{
    // A message box uses the shared layout but hides cancel and the input image and moves ok 120
    // px to the right.
    HUDModalMessage box(nullptr, u"Error", u"Five profiles <b>at most</b>");
    ASSERT_NE(box.OkButton(), nullptr);
    EXPECT_FALSE(Visible(box.CancelButton()));
    EXPECT_EQ(box.OkButton()->mOffsetX, 120.0f);
    EXPECT_FALSE(box.FindImage(u"input")->mVisible);
    EXPECT_EQ(*box.GetText(u"message"), u"Five profiles <b>at most</b>");
    // Ok's press area moved with it. 544 + 120 + 170 = 834 lies inside the shifted 664–844, while
    // 554 lies only in the old place.
    EXPECT_EQ(box.CommandAt(544 + 120 + 170, 490), u"ok");
    EXPECT_EQ(box.CommandAt(544 + 10, 490), u""); // where the button stood before the shift
    EXPECT_EQ(box.CommandAt(390, 490), u"");      // the hidden cancel button
    // Return, keypad Enter and Escape all answer "ok"; other keys answer nothing.
    EXPECT_EQ(box.KeyCommand(input::KEY_RETURN), u"ok");
    EXPECT_EQ(box.KeyCommand(input::KEY_KP_ENTER), u"ok");
    EXPECT_EQ(box.KeyCommand(input::KEY_ESCAPE), u"ok");
    EXPECT_EQ(box.KeyCommand('a'), u"");
}

TEST_F(ProfileWindowsFixture, DialogAnswersOnItsButtonsAndKeysOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(HUDModalDialog&)> answer;
        int confirms;
    };
    // A press on cancel at x 390 closes without confirming and one on ok at x 634 confirms. Enter
    // confirms and Escape cancels. Each answer closes the dialog, and a second Return adds no
    // confirmation.
    const Case cases[] = {
        {"first button", [](HUDModalDialog& d) { d.OnMouseDown(390, 490); }, 0},
        {"second button", [](HUDModalDialog& d) { d.OnMouseDown(634, 490); }, 1},
        {"enter", [](HUDModalDialog& d) { d.OnKeyDown(input::KEY_KP_ENTER); }, 1},
        {"escape", [](HUDModalDialog& d) { d.OnKeyDown(input::KEY_ESCAPE); }, 0},
        {"enter twice",
         [](HUDModalDialog& d) { d.OnKeyDown(input::KEY_RETURN), d.OnKeyDown(input::KEY_RETURN); }, 1},
    };
    for (const Case& c : cases)
    {
        int confirms = 0;
        HUDConfirmTutorialCancelDialog dialog(nullptr, [&] { ++confirms; });
        ASSERT_TRUE(Visible(dialog.CancelButton())) << c.what;
        ASSERT_TRUE(Visible(dialog.OkButton())) << c.what;
        EXPECT_EQ(dialog.OkButton()->mOffsetX, 0.0f) << c.what;
        c.answer(dialog);
        EXPECT_FALSE(dialog.mAlive) << c.what;
        EXPECT_EQ(confirms, c.confirms) << c.what;
    }
    // A press outside both buttons leaves the dialog open.
    HUDConfirmTutorialCancelDialog dialog(nullptr, {});
    dialog.OnMouseDown(10, 10); // outside both buttons
    EXPECT_TRUE(dialog.mAlive);
    EXPECT_EQ(dialog.CommandAt(390, 490), u""); // a dialog issues no commands
}

TEST_F(ProfileWindowsFixture, NewNameStartsNumberedAndOkFollowsWhetherTheNameIsFree)
{
    PlayerProgress progress;
    // With only the unnamed profile in the file, the suggestion is built on the default_player
    // string.
    HUDModalInput input(nullptr, progress, HUDModalInput::Purpose::NewProfile);
    EXPECT_EQ(input.GetInputText(), u"Player1"); // one profile in the file: the default one
    EXPECT_TRUE(Visible(input.OkButton()));
    EXPECT_EQ(*input.GetText(u"caption"), u"Your name");
    // The suggestion is selected: typing replaces it rather than adding to it, Backspace clears it.
    for (const bool typing : {true, false})
    {
        HUDModalInput suggested(nullptr, progress, HUDModalInput::Purpose::NewProfile);
        EXPECT_TRUE(suggested.IsSelected());
        if (typing)
            Type(suggested, u"Zo");
        else
            suggested.OnKeyDown(input::KEY_BACKSPACE);
        EXPECT_EQ(suggested.GetInputText(), typing ? u"Zo" : u"");
        EXPECT_FALSE(suggested.IsSelected());
    }

    // Clearing mInputText directly empties the field without any selection. A Backspace then
    // removes nothing, and ok stays hidden for an empty name.
    input.mInputText.clear();
    input.OnKeyDown(input::KEY_BACKSPACE); // nothing to remove
    EXPECT_FALSE(Visible(input.OkButton()));
    // Names stop at 16 characters, so the 17th is refused. The 16-character prefix differs from
    // the stored kDefaultName, so ok shows.
    Type(input, kDefaultName.substr(0, 16));
    EXPECT_EQ(input.GetInputText().size(), 16u);
    input.OnChar(u'x'); // a 17th character
    EXPECT_EQ(input.GetInputText(), kDefaultName.substr(0, 16));
    EXPECT_TRUE(Visible(input.OkButton())); // only the whole name is taken

    // Ann now exists, so typing exactly "Ann" hides ok and Return answers nothing.
    Create({u"Ann"});
    input.mInputText.clear();
    Type(input, u"Ann");
    EXPECT_FALSE(Visible(input.OkButton()));
    EXPECT_EQ(input.KeyCommand(input::KEY_RETURN), u""); // a taken name cannot be confirmed
    Type(input, u"a");
    EXPECT_TRUE(Visible(input.OkButton())); // names compare case and all
    // Backspace back to "Ann" hides ok again, and three more empty the field.
    input.OnKeyDown(input::KEY_BACKSPACE);
    EXPECT_FALSE(Visible(input.OkButton()));
    for (int i = 0; i < 3; ++i)
        input.OnKeyDown(input::KEY_BACKSPACE);
    EXPECT_EQ(input.GetInputText(), u"");
    EXPECT_FALSE(Visible(input.OkButton()));
    // Nothing typed here was confirmed, so the file holds only the unnamed profile and Ann.
    EXPECT_EQ(Profiles::Instance().List().size(), 2u);
}

TEST_F(ProfileWindowsFixture, ConfirmedNamesAreStoredExactlyAsTypedAndSurviveARestart)
{
    // Markup, quotes, the ampersand and format sequences are stored and shown without change.
    const WString names[] = {u"<i>Zoë & \"J\"</i>", u"Ünal 'x' %s%d"}; // 16 and 14 characters
    for (const WString& name : names)
    {
        PlayerProgress progress;
        HUDModalInput input(nullptr, progress, HUDModalInput::Purpose::NewProfile);
        input.mInputText.clear();
        Type(input, name);
        // Return with a free name answers "ok", stores the name and makes it current.
        EXPECT_EQ(input.KeyCommand(input::KEY_RETURN), u"ok");
        EXPECT_EQ(input.GetConfirmedName(), name);
        EXPECT_EQ(Profiles::Instance().GetCurrentName(), name);
    }
    Restart();
    PlayerProgress progress;
    // GetOtherNames lists the named profiles in creation order and leaves out the unnamed first
    // one. The last confirmed name is still current after a restart.
    EXPECT_EQ(progress.GetOtherNames(), std::vector<WString>(std::begin(names), std::end(names)));
    EXPECT_EQ(progress.GetName(), names[1]);
    HUDProfiles list(nullptr, progress, {});
    // Slot texts and marker labels carry the names exactly as stored.
    EXPECT_EQ(*list.GetText(u"profile1"), names[0]);
    EXPECT_EQ(list.FindMenuButton(u"p2")->mLabel, names[1]);
}

TEST_F(ProfileWindowsFixture, RenameStartsWithTheShownNameAndCancelChangesNothing)
{
    Create({u"Ann", u"Bob"});
    PlayerProgress progress;
    {
        // Rename starts from the current name, Bob, unselected, so typing appends: "by" makes
        // "Bobby".
        HUDModalInput input(nullptr, progress, HUDModalInput::Purpose::Rename);
        EXPECT_EQ(input.GetInputText(), u"Bob");
        EXPECT_FALSE(input.IsSelected());        // a name to edit, not to replace
        EXPECT_FALSE(Visible(input.OkButton())); // its own name is taken too
        Type(input, u"by");
        EXPECT_EQ(input.KeyCommand(input::KEY_ESCAPE), u"cancel");
        EXPECT_EQ(input.CommandAt(390, 490), u"cancel");
    }
    // Cancelling left the file as it was.
    EXPECT_EQ(Profiles::Instance().List(), (std::vector<WString>{WString(kDefaultName), u"Ann", u"Bob"}));
    HUDModalInput input(nullptr, progress, HUDModalInput::Purpose::Rename);
    Type(input, u"by");
    // Ok on a free name renames in place: Bob's entry becomes Bobby, keeping its position, and it
    // stays current after a restart.
    EXPECT_EQ(input.CommandAt(634, 490), u"ok");
    Restart();
    EXPECT_EQ(Profiles::Instance().List(), (std::vector<WString>{WString(kDefaultName), u"Ann", u"Bobby"}));
    EXPECT_EQ(Profiles::Instance().GetCurrentName(), u"Bobby");
}

TEST_F(ProfileWindowsFixture, CharactersTheNameFontCannotDrawAreRefused)
{
    folder.WriteFont("td/data/fonts/main_32_2"); // digits, '/', ' ' and "Wave"
    auto render = MakeRender();
    PlayerProgress progress;
    HUDModalInput input(render.get(), progress, HUDModalInput::Purpose::NewProfile);
    input.mInputText.clear();
    // 'x', 'é' and the control character have no glyph in the font and are refused. The other
    // characters are kept in order, giving "Wave 9".
    Type(input, u"Wxave\u00e9 9\u0001");
    EXPECT_EQ(input.GetInputText(), u"Wave 9");
    // The input also draws with a real render.
    EXPECT_GT(DrawnTriangles(*render, [&](render::Graphics& g) { return input.Draw(g); }), 0u);
}

TEST_F(ProfileWindowsFixture, TheCaretBlinksAndShowsAgainAtEveryKey)
{
    PlayerProgress progress;
    HUDModalInput input(nullptr, progress, HUDModalInput::Purpose::NewProfile);
    // The caret starts on and is off 0.6 s later; a typed character turns it on again.
    EXPECT_TRUE(input.IsCaretOn());
    input.Update(0.6f);
    EXPECT_FALSE(input.IsCaretOn());
    input.OnChar(u'a');
    EXPECT_TRUE(input.IsCaretOn());
}

TEST_F(ProfileWindowsFixture, ListShowsNamesInSlotsAndMarksOnlyTheCurrentProfile)
{
    {
        // With no named profiles, every slot shows the empty_profile text, no marker is lit and
        // confirm is hidden.
        PlayerProgress progress; // only the unnamed first profile
        HUDProfiles list(nullptr, progress, {});
        for (int i = 1; i <= 5; ++i)
        {
            EXPECT_EQ(*list.GetText(u"profile" + WString(1, WChar(u'0' + i))), u"Empty");
            EXPECT_FALSE(Visible(list.FindMenuButton(u"p" + WString(1, WChar(u'0' + i)))));
        }
        EXPECT_FALSE(Visible(list.FindMenuButton(u"confirm")));
        // The slots' labels are the names: the string table is not asked for them (a missing key
        // would be appended to the shipped table).
        EXPECT_FALSE(LocalStrings::Instance().Has(u"b4_p1"));
    }
    // A profile named like the empty-slot text does not light the empty slots' markers.
    Create({u"Ann", u"Empty"});
    PlayerProgress progress;
    HUDProfiles list(nullptr, progress, {});
    // Named profiles fill the slots in order. CurrentSlot is zero-based, so the current "Empty" in
    // the second slot gives 1. Only marker p2 shows, and confirm is now visible.
    EXPECT_EQ(*list.GetText(u"profile1"), u"Ann");
    EXPECT_EQ(*list.GetText(u"profile2"), u"Empty");
    EXPECT_EQ(list.CurrentSlot(), 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Visible(list.FindMenuButton(u"p" + WString(1, WChar(u'0' + i)))), i == 2) << i;
    EXPECT_TRUE(Visible(list.FindMenuButton(u"confirm")));
}

TEST_F(ProfileWindowsFixture, PressOnAListedNameSelectsItAndOnAnEmptySlotNothing)
{
    Create({u"Ann", u"Bob"});
    PlayerProgress progress;
    HUDProfiles list(nullptr, progress, {});
    // y 175 lies inside slot 1 (150–200), so Ann becomes current.
    list.OnMouseDown(500, 175); // profile1
    EXPECT_EQ(Profiles::Instance().GetCurrentName(), u"Ann");
    EXPECT_EQ(list.CurrentSlot(), 0);
    // Neither a press on slot 1's top edge nor one on the empty slot 3 changes the current
    // profile.
    list.OnMouseDown(500, 150); // the rectangle's top edge
    list.OnMouseDown(500, 335); // profile3: empty
    EXPECT_EQ(Profiles::Instance().GetCurrentName(), u"Ann");
    // y 255 lies inside slot 2 (230–280), where Bob is listed.
    list.OnMouseDown(500, 255); // profile2
    EXPECT_EQ(Profiles::Instance().GetCurrentName(), u"Bob");
    EXPECT_TRUE(Visible(list.FindMenuButton(u"p2")));
    EXPECT_FALSE(Visible(list.FindMenuButton(u"p1")));
}

TEST_F(ProfileWindowsFixture, DeleteAsksOnlyForANamedProfileAndLeavesAValidOneCurrent)
{
    int asked = 0;
    {
        PlayerProgress progress;
        HUDProfiles list(nullptr, progress, [&] { ++asked; });
        // The delete button answers "delete" either way. The callback that asks for confirmation
        // runs only when the current profile is a named one.
        EXPECT_EQ(list.CommandAt(440 + 90, 650), u"delete");
        EXPECT_EQ(asked, 0); // the unnamed first profile cannot be deleted
    }
    Create({u"Ann", u"Bob", u"Cy"});
    PlayerProgress progress;
    HUDProfiles list(nullptr, progress, [&] { ++asked; });
    // Selecting Bob makes him the current profile, the one the dialog deletes.
    list.OnMouseDown(500, 255); // Bob, in the middle
    EXPECT_EQ(list.CommandAt(440 + 90, 650), u"delete");
    EXPECT_EQ(asked, 1);

    // Each confirmation deletes the current profile: first Bob, then Ann, who became current in
    // slot 0, then Cy.
    const std::vector<std::vector<WString>> left = {{u"Ann", u"Cy"}, {u"Cy"}, {}};
    for (const auto& expected : left)
    {
        // Refresh, passed as the callback, updates the list after each deletion so that
        // CurrentSlot follows the new current profile.
        HUDConfirmProfileDeletionDialog dialog(nullptr, progress, [&] { list.Refresh(); });
        EXPECT_EQ(*dialog.GetText(u"message"), u"Delete this profile?");
        dialog.OnKeyDown(input::KEY_RETURN);
        Restart();
        EXPECT_EQ(progress.GetOtherNames(), expected);
        const std::vector<WString> all = Profiles::Instance().List();
        const WString current = Profiles::Instance().GetCurrentName();
        EXPECT_NE(std::find(all.begin(), all.end(), current), all.end()) << "current profile must exist";
        // After each deletion the current profile is one that is listed. Once no named profile is
        // left, the unnamed one is current, GetName gives an empty name and CurrentSlot gives -1.
        EXPECT_EQ(progress.GetName(), expected.empty() ? WString() : current);
        EXPECT_EQ(list.CurrentSlot(), expected.empty() ? -1 : 0);
    }
    // Only the unnamed first profile remains.
    EXPECT_EQ(Profiles::Instance().List(), std::vector<WString>{WString(kDefaultName)});
}
