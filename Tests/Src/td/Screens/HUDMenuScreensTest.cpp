// The windows around the levels: splash screens, main menu, episode and level selections, and the
// unlock message, each over a small layout written by the test.
#include "HUDTestSupport.h"
#include "td/Screens/HUDEpisodeSelect.h"
#include "td/Screens/HUDLevelSelect.h"
#include "td/Screens/HUDMainMenu.h"
#include "td/Screens/HUDUnlockMessage.h"
#include "td/Screens/TDSplashScreens.h"
#include "td/TDProgressMemory.h"

#include <gtest/gtest.h>

using namespace hudtest;

// ParseList takes what follows the first ';' on each non-blank line, splits it at commas and
// removes whitespace, even inside a name: "s p a c e.png" becomes "space.png". A leading UTF-8
// byte order mark is dropped, and so is any further ';' field. A line without ';', or with nothing
// after it, gives one empty name. Empty text gives none.
TEST(TDSplashScreensList, NamesComeFromTheSecondFieldOfEveryLine)
{
    struct Case
    {
        const char* text;
        std::vector<WString> names;
    };
    const Case cases[] = {
        {"logo ; gemhold.png\n", {u"gemhold.png"}},
        {"anything;a.png, b.png\r\n", {u"a.png", u"b.png"}},
        {"x;a.png\n\n   \t\ny; b.png;ignored\n", {u"a.png", u"b.png"}},
        {"no separator\n", {u""}},
        {"empty;\n", {u""}},
        {"\xEF\xBB\xBF"
         "first;s p a c e.png\n",
         {u"space.png"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDSplashScreens::ParseList(c.text), c.names) << c.text;
}

// Holds the game folder that each test writes its layouts, strings and lists into before building
// a screen.
class HUDMenuScreensTest : public ::testing::Test
{
protected:
    GameFolder folder;
};

TEST_F(HUDMenuScreensTest, SplashScreensFadeThroughEveryImageThenLeadOn)
{
    // Names that lead out of the logo folder are not shown.
    folder.Write("logo/logo.ini", "l;a.png,../../secret.png,b.png\nm;/tmp/x.png,c.png\n");
    // Of the five listed names only a.png, b.png and c.png are kept. Three images of 2.5 s each
    // make 7.5 s, so the last is still showing at 7.4 s and 0.2 s more ends the screen.
    int closed = 0;
    TDSplashScreens splash(nullptr, [&] { ++closed; });
    ASSERT_EQ(splash.Entries().size(), 3u);
    // 2.5 s per image: 0.5 in, 1.5 held, 0.5 out.
    for (int step = 0; step < 740 && splash.mAlive; ++step)
        splash.Update(0.01f);
    EXPECT_TRUE(splash.mAlive) << "gone before 7.4 s";
    EXPECT_EQ(splash.Current(), 2u);
    for (int step = 0; step < 20 && splash.mAlive; ++step)
        splash.Update(0.01f);
    EXPECT_FALSE(splash.mAlive);
    // The callback given to the constructor runs on OnClosed; one call counts one.
    splash.OnClosed();
    EXPECT_EQ(closed, 1);
}

TEST_F(HUDMenuScreensTest, PressesSkipImagesAndTheLastGivesDone)
{
    folder.Write("logo/logo.ini", "l;a.png,b.png\n");
    TDSplashScreens splash(nullptr, {});
    // At 0.3 s into the first image, a press answers no command and moves on to the second image,
    // which starts its own fade-in.
    splash.Update(0.3f);
    EXPECT_EQ(splash.CommandAt(10, 10), u"");
    EXPECT_EQ(splash.Current(), 1u);
    EXPECT_EQ(splash.Entries()[1].mPhase, SplashEntry::FadingIn); // starts from its own beginning
    // A press on the last image answers "done".
    EXPECT_EQ(splash.CommandAt(500, 700), u"done");
}

TEST_F(HUDMenuScreensTest, WithoutAListTheSplashClosesAtOnceAndDrawsNothing)
{
    auto render = MakeRender();
    // No logo/logo.ini is written, so there are no entries and the first Update ends the screen.
    TDSplashScreens splash(render.get(), {});
    EXPECT_TRUE(splash.Entries().empty());
    splash.Update(0.01f);
    EXPECT_FALSE(splash.mAlive);
}

TEST_F(HUDMenuScreensTest, MainMenuGreetsThePlayerAndTheBottomStripOpensProfiles)
{
    folder.WriteLayout(
        "td/main_menu",
        {Layer("bg", 0, 0, 1024, 768), Layer("button/b2_normal", 0, 0, 300, 100),
         Layer("button/b2_over", 0, 0, 300, 100), Layer("button/b2_play/pos", 362, 300, 300, 100),
         Layer("button/b1_normal", 0, 0, 200, 60), Layer("button/b1_over", 0, 0, 200, 60),
         Layer("button/b1_cloze/pos", 412, 600, 200, 60), Layer("text/greet", 200, 725, 624, 40)});
    folder.WriteStrings("greet_1;Welcome back,\ngreet_2;!\ngreet_new;Welcome, newcomer!\n");
    // An empty player name picks greet_new. A name gives greet_1, a space, the name and then
    // greet_2.
    HUDMainMenu menu(nullptr, u"");
    ASSERT_NE(menu.GetText(u"greet"), nullptr);
    EXPECT_EQ(*menu.GetText(u"greet"), u"Welcome, newcomer!"); // not "back": a first start
    menu.SetPlayerName(u"<b>Ann</b>");
    EXPECT_EQ(*menu.GetText(u"greet"), u"Welcome back, <b>Ann</b>!"); // shown as typed
    // A name longer than 16 characters is cut to its first 16 and followed by "..." before
    // greet_2.
    menu.SetPlayerName(u"Abcdefghijklmnop" + WString(300, u'x'));     // no one can type it: an edited profile
    EXPECT_EQ(*menu.GetText(u"greet"), u"Welcome back, Abcdefghijklmnop...!");

    struct Case
    {
        float x, y;
        const char16_t* command;
    };
    // Play and cloze points lie inside their "/pos" rectangles: 362–662 × 300–400 and 412–612 ×
    // 600–660. Points below y 720, at either side of the screen, give profile. A point at y 720
    // gives nothing, so the strip starts strictly below it.
    const Case cases[] = {{512, 350, u"play"},
                          {512, 630, u"cloze"},
                          {20, 740, u"profile"},
                          {1000, 721, u"profile"},
                          {20, 720, u""}};
    for (const Case& c : cases)
        EXPECT_EQ(menu.CommandAt(c.x, c.y), c.command) << c.x << "," << c.y;
}

TEST_F(HUDMenuScreensTest, EpisodePlatesAnswerInsideTheirAreaUnlessLocked)
{
    folder.WriteLayout("td/episode_select",
                       {Layer("bg", 0, 0, 1024, 768), Layer("plate_thumbs/e1", 250, 150, 280, 300),
                        Layer("plate_thumbs/e2", 547, 150, 280, 300),
                        Layer("plate_thumbs/e2_lock", 600, 200, 100, 100),
                        Layer("button/back", 20, 680, 120, 60), Layer("text/gems", 800, 20, 100, 40)});
    // The last argument marks which episodes are locked: the second is locked only in the second
    // window. 7 is the gem count shown.
    HUDEpisodeSelect open(nullptr, 7, {false, false});
    HUDEpisodeSelect locked(nullptr, 7, {false, true});
    struct Case
    {
        float x, y;
        int open, locked;
    };
    // x 244 and y 148 still hit the first plate, and (836, 542) still hits the second. x 243, x
    // 837 and y 543 miss, so each area reaches past its plate layer's own rectangle. A locked
    // episode's area answers -1.
    const Case cases[] = {{300, 300, 0, 0},  {243, 300, -1, -1}, {244, 148, 0, 0},   {600, 300, 1, -1},
                          {836, 542, 1, -1}, {837, 300, -1, -1}, {300, 543, -1, -1}, {50, 700, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(open.IndexAt(c.x, c.y), c.open) << c.x << "," << c.y;
        EXPECT_EQ(locked.IndexAt(c.x, c.y), c.locked) << c.x << "," << c.y;
    }
    EXPECT_EQ(*open.GetText(u"gems"), u"7");
    // An open plate carries no layers; the locked plate carries the e2_lock image.
    EXPECT_TRUE(open.Plate(1).mLayers.empty());
    EXPECT_EQ(locked.Plate(1).mLayers.size(), 1u); // the lock
    EXPECT_EQ(open.CommandAt(50, 700), u"back");
}

class HUDLevelSelectTest : public HUDMenuScreensTest
{
protected:
    void SetUp() override
    {
        folder.WriteLayout(
            "td/level_select",
            {Layer("bg", 0, 0, 1024, 768), Layer("plate/super", 0, 0, 110, 110),
             Layer("plate/complete", 0, 0, 110, 110), Layer("plate/incomplete", 0, 0, 110, 110),
             Layer("plate/locked", 0, 0, 110, 110), Layer("stars_plate/plate", 0, 0, 104, 34),
             Layer("stars_plate/star", 0, 0, 30, 30), Layer("tabs/up_button_ac", 241, 120, 190, 60),
             Layer("tabs/up_button_in", 241, 120, 190, 60), Layer("button/back", 20, 680, 120, 60),
             Layer("button/upgrade", 880, 680, 120, 60), Layer("text/episode", 312, 20, 400, 60)});
    }
    // Progress is handed to the level screen, which writes the chosen difficulty back into it.
    TDProgressMemory progress;
};

TEST_F(HUDLevelSelectTest, PlatesShowRecordsStarsAndTheOpenLevels)
{
    progress.mDifficulty = 1;
    // Results are stored under difficulty 1, the current one. Plate 0's result holds 3 in its
    // fourth field and plate 1's holds 1, matching their star counts below. The entry under
    // difficulty 2 plays no part here.
    progress.mLevels[{0, 0, 1}] = TDLevelResult{0, 0, 0, 3, 0, 0, 1};
    progress.mLevels[{0, 1, 1}] = TDLevelResult{0, 0, 0, 1, 0, 0, 1};
    progress.mLevels[{0, 2, 1}] = TDLevelResult{};                    // started, not won
    progress.mLevels[{0, 5, 2}] = TDLevelResult{0, 0, 0, 2, 0, 0, 2}; // another difficulty
    HUDLevelSelect select(nullptr, progress, 0);
    using Look = HUDLevelSelect::Look;
    // Levels 0 to 2 have results at this difficulty and the open level is 2; levels 3 and 4 show
    // Locked.
    EXPECT_EQ(select.OpenLevel(), 2);
    const Look looks[] = {Look::Super, Look::Complete, Look::Complete, Look::Locked, Look::Locked};
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(select.LevelLook(b), looks[b]) << b;
    // Plate 1 shows its one-based number "2" with a star plate and one star. Plate 0 has no number
    // but holds the star plate and three stars.
    EXPECT_TRUE(select.Plate(0).mText.empty()); // three stars: no number
    EXPECT_EQ(select.Plate(1).mText, u"2");
    EXPECT_EQ(select.Plate(1).mLayers.size(), 2u); // the star plate and one star
    EXPECT_EQ(select.Plate(0).mLayers.size(), 4u);
    // The star plate hangs 16 px below the plate, centred on it.
    EXPECT_EQ(select.Plate(1).mLayers[0].x, 3.0f);
    EXPECT_EQ(select.Plate(1).mLayers[0].y, 110.0f + 16.0f - 34.0f);

    // Plates in rows of seven; the point must be strictly inside.
    EXPECT_EQ(select.IndexAt(78, 189), 0);
    EXPECT_EQ(select.IndexAt(77, 189), -1);
    EXPECT_EQ(select.IndexAt(6 * 130 + 80, 190), 6);
    EXPECT_EQ(select.IndexAt(80, 130 + 190), 7);
    // There are twenty plates in all, 7 + 7 + 6, so the seventh slot of the third row, which would
    // be index 20, answers -1.
    EXPECT_EQ(select.IndexAt(5 * 130 + 80, 2 * 130 + 190), 19);
    EXPECT_EQ(select.IndexAt(6 * 130 + 80, 2 * 130 + 190), -1);
}

TEST_F(HUDLevelSelectTest, ATabChoosesTheDifficultyAndRedrawsThePlates)
{
    progress.mDifficulty = 0;
    // The only result is at difficulty 2, so at difficulty 0 level 0 is merely Open.
    progress.mLevels[{0, 0, 2}] = TDLevelResult{0, 0, 0, 2, 0, 0, 2};
    HUDLevelSelect select(nullptr, progress, 0);
    EXPECT_EQ(select.Tabs().Selected(), 0);
    EXPECT_EQ(select.LevelLook(0), HUDLevelSelect::Look::Open);
    // Tab 2 stands on x = 336 + 380, above y 180 (the bottom edge of "tabs/up_button_ac").
    select.OnMouseDown(716, 170);
    // A press on a tab sets progress.mDifficulty and redraws the plates. At difficulty 2, level 0
    // is Complete and level 1 becomes the open one.
    EXPECT_EQ(progress.mDifficulty, 2);
    EXPECT_EQ(select.Tabs().Selected(), 2);
    EXPECT_EQ(select.LevelLook(0), HUDLevelSelect::Look::Complete);
    EXPECT_EQ(select.LevelLook(1), HUDLevelSelect::Look::Open);
    EXPECT_EQ(select.CommandAt(900, 700), u"upgrade");
}

TEST_F(HUDMenuScreensTest, UnlockMessageShowsEachItemWithAnIconInTurn)
{
    folder.WriteLayout("td/data/message",
                       {Layer("panel", 212, 200, 600, 368), Layer("icons/id10000", 460, 260, 100, 100),
                        Layer("icons/id3000", 460, 260, 100, 100), Layer("button/ok", 432, 480, 160, 60),
                        Layer("text/message", 262, 380, 500, 80)});
    folder.WriteStrings("unlock_10000;Dart\nunlock_3000;Meteor\n");
    // Items without an "icons/id<n>" layer are dropped, so 20000 leaves the list and 3000 keeps
    // its place after 10000.
    HUDUnlockMessage message(nullptr, {10000, 20000, 3000});
    EXPECT_EQ(message.Items(), (std::vector<int>{10000, 3000})); // 20000 has no icon
    EXPECT_EQ(*message.GetText(u"message"), u"Dart");
    // A press outside the ok button (432–592 × 480–540) changes nothing. A press on it shows the
    // next item and answers "" while items remain, and answers "ok" on the last.
    EXPECT_EQ(message.CommandAt(100, 100), u"");
    EXPECT_EQ(message.CommandAt(500, 500), u""); // the next item
    EXPECT_EQ(*message.GetText(u"message"), u"Meteor");
    EXPECT_EQ(message.CommandAt(500, 500), u"ok");
    EXPECT_EQ(message.IndexAt(500, 500), -1);
}
