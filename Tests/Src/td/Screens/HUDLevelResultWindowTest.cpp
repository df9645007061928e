/*
 * Tests the end-of-level window. A fixture writes a small "td/ui_levelresult" layout and string
 * table. Each test builds the window from a set of level values, then reads its stars, which
 * images are shown and its texts by layer name. The window grows in first and then counts each
 * score line up, one phase at a time, through Update. The tests drive it with chosen frame lengths
 * to check both the counting and where each phase ends.
 */
#include "td/Screens/HUDLevelResultWindow.h"
#include "Core/Base/StringConv.h"
#include "HUDTestSupport.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace
{
class HUDLevelResultFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Images, buttons and texts share a few rectangles; no test presses anything, so only the
        // names matter here.
        std::vector<file::LayerRecord> layers;
        for (std::string name : {"back_win", "back_lose", "diffictly", "diffictly_lose", "victory_label",
                                 "defeat_label", "star0", "star1", "star2"})
            layers.push_back(Layer(name, 300, 200, 40, 40));
        for (std::string name : {"done", "restart", "menu"})
            layers.push_back(Layer("button/" + name, 300, 500, 40, 40));
        for (std::string name : {"caption", "levelResult", "levelName", "gameName", "killScore", "goldBonus",
                                 "lifeBonus", "totalScore", "gems", "bestScore"})
            layers.push_back(Layer("text/" + name, 300, 300, 400, 30));
        folder.WriteLayout("td/ui_levelresult", layers);
        // Difficulty 2 reads "Hard" and episode 0 reads "Frontier". On screen each label is
        // followed by a space and the number, and "Gems" gets ": " added, as in "Gems: 4".
        folder.WriteStrings("game_win;Victory\ngame_lose;Defeat\nepisode0;Frontier\ndiff_hard;Hard\n"
                            "game_kill_score;Kill score:\ngame_combo_bonus;Combo:\ngame_life_bonus;Life:\n"
                            "game_total_score;Total:\ngems;Gems\ngame_best_score;Best:\n");
    }

    // The baseline is a victory with 10 of 20 lives kept, a kill score of 250 and no combo bonus.
    // Traced through the tally, the life bonus is 10 × 100 = 1000 and the total is 250 + 0 + 1000
    // = 1250. bestScore is left at its default.
    static HUDLevelResultValues Values()
    {
        HUDLevelResultValues v;
        v.killScore = 250;
        v.comboBonus = 0;
        v.livesLeft = 10;
        v.livesAtStart = 20;
        v.gems = 4;
        v.difficulty = 2;
        v.episode = 0;
        v.level = 4;
        v.victory = true;
        return v;
    }
    static std::u16string Text(const HUDWindow& w, std::u16string_view name)
    {
        const WString* text = w.GetText(name);
        return text ? *text : u"<none>";
    }
    static bool Shown(HUDWindow& w, std::u16string_view name) { return w.FindImage(name)->mVisible; }

    GameFolder folder;
};
} // namespace

TEST(HUDLevelResultStars, ByTheShareOfLivesKept)
{
    // All lives kept gives three stars. From half up to just under all gives two, so 10/20 still
    // gives two. Anything above zero gives one and none gives zero. A start of zero lives gives
    // zero whatever is left.
    const struct
    {
        float left, start;
        int stars;
    } cases[] = {{20, 20, 3},   {19.9f, 20, 2}, {10, 20, 2}, {9.9f, 20, 1},
                 {0.1f, 20, 1}, {0, 20, 0},     {5, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HUDLevelResultWindow::StarsFor(c.left, c.start), c.stars) << c.left << "/" << c.start;
}

TEST_F(HUDLevelResultFixture, VictoryShowsItsStarsImagesAndStartingTexts)
{
    HUDLevelResultValues values = Values();
    values.bestScore = 900;
    HUDLevelResultWindow w(nullptr, values);
    // 10 of 20 lives is exactly half, which gives two stars, so star2 stays hidden.
    EXPECT_EQ(w.Stars(), 2);
    EXPECT_TRUE(Shown(w, u"star0") && Shown(w, u"star1"));
    EXPECT_FALSE(Shown(w, u"star2"));
    EXPECT_TRUE(Shown(w, u"back_win") && Shown(w, u"diffictly"));
    for (auto hidden : {u"back_lose", u"diffictly_lose", u"victory_label", u"defeat_label"})
        EXPECT_FALSE(Shown(w, hidden)) << base::ToUtf8(hidden);
    EXPECT_EQ(Text(w, u"levelResult"), u"Victory");
    // The level name joins the episode's string with the one-based episode and level, so episode
    // 0, level 4 shows "1 - 5".
    EXPECT_EQ(Text(w, u"levelName"), u"Frontier 1 - 5");
    EXPECT_EQ(Text(w, u"gameName"), u"Hard");
    // Score lines start from zero and count up later. The combo line stays empty because the combo
    // bonus is zero.
    EXPECT_EQ(Text(w, u"killScore"), u"Kill score: 0");
    EXPECT_EQ(Text(w, u"goldBonus"), u"");
    EXPECT_EQ(Text(w, u"totalScore"), u"Total: 0");
    EXPECT_EQ(Text(w, u"gems"), u"Gems: 4");
    EXPECT_EQ(Text(w, u"bestScore"), u"<none>"); // told after the tally, not before
    // Scale starts at 0; the first Updates grow the window in.
    EXPECT_EQ(w.mScale, 0.0f);
}

// The best score would give the total away while it still counts up, so it appears with the end of
// the tally: the higher of the stored best and a victory's total; a defeat shows the stored best.
TEST_F(HUDLevelResultFixture, BestScoreAppearsOnlyWhenTheTallyIsDone)
{
    struct Case
    {
        bool victory;
        int stored;
        std::u16string shown;
    } cases[] = {{true, 900, u"Best: 1250"}, {true, 2000, u"Best: 2000"}, {false, 900, u"Best: 900"}};
    for (const Case& c : cases)
    {
        HUDLevelResultValues values = Values();
        values.victory = c.victory;
        values.bestScore = c.stored;
        HUDLevelResultWindow w(nullptr, values);
        // Twenty steps of 0.25 s make 5 s, more than this tally needs: 0.25 s growing, then about
        // 1 s each for kill score, life bonus and total. The best line is checked before every
        // step until Done.
        for (int i = 0; i < 20 && w.GetPhase() != HUDLevelResultWindow::Done; ++i)
        {
            EXPECT_EQ(Text(w, u"bestScore"), u"<none>") << "phase " << w.GetPhase();
            w.Update(0.25f);
        }
        ASSERT_EQ(w.GetPhase(), HUDLevelResultWindow::Done);
        // A victory shows the higher of the stored best and 1250, so 900 becomes 1250 and 2000
        // stays. A defeat shows the stored 900 as it is.
        EXPECT_EQ(Text(w, u"bestScore"), c.shown) << c.stored;
    }
}

TEST_F(HUDLevelResultFixture, DefeatHidesTheStarsAndShowsNoBestWithoutARecord)
{
    HUDLevelResultValues values = Values();
    values.victory = false;
    // No lives left gives zero stars. bestScore keeps its default from Values, so no best line is
    // set.
    values.livesLeft = 0;
    HUDLevelResultWindow w(nullptr, values);
    EXPECT_EQ(w.Stars(), 0);
    for (auto hidden :
         {u"star0", u"star1", u"star2", u"back_win", u"diffictly", u"victory_label", u"defeat_label"})
        EXPECT_FALSE(Shown(w, hidden)) << base::ToUtf8(hidden);
    EXPECT_TRUE(Shown(w, u"diffictly_lose") && Shown(w, u"back_lose"));
    EXPECT_EQ(Text(w, u"levelResult"), u"Defeat");
    EXPECT_EQ(Text(w, u"bestScore"), u"<none>");
}

TEST_F(HUDLevelResultFixture, GrowsInThenTalliesPhaseByPhaseSkippingAZeroComboBonus)
{
    HUDLevelResultWindow w(nullptr, Values());
    // Growing lasts 0.25 s. Halfway through, the scale is 0.5 while the opacity is only 0.25.
    w.Update(0.125f);
    EXPECT_EQ(w.GetPhase(), HUDLevelResultWindow::Growing);
    EXPECT_FLOAT_EQ(w.mScale, 0.5f);
    EXPECT_FLOAT_EQ(w.mOpacity, 0.25f);
    w.Update(0.125f);
    // The second 0.125 s ends growing with the scale at exactly 1 and starts the kill score phase.
    EXPECT_EQ(w.GetPhase(), HUDLevelResultWindow::KillScore);
    EXPECT_EQ(w.mScale, 1.0f);
    // The kill score counts up linearly over 1 s: after 0.5 s it shows 250 × 0.5 = 125.
    w.Update(0.5f);
    EXPECT_EQ(Text(w, u"killScore"), u"Kill score: 125");
    w.Update(0.5f);
    EXPECT_EQ(Text(w, u"killScore"), u"Kill score: 250");
    // With a zero combo bonus the combo phase is skipped, and its line stays empty.
    EXPECT_EQ(w.GetPhase(), HUDLevelResultWindow::LifeBonus);
    EXPECT_EQ(Text(w, u"goldBonus"), u"");
    // Life bonus: 10 lives kept × 100 = 1000, reached after one second.
    w.Update(1.0f);
    EXPECT_EQ(Text(w, u"lifeBonus"), u"Life: 1000");
    // The total, 250 + 1000 = 1250, is reached a second later and ends the tally.
    w.Update(1.0f);
    EXPECT_EQ(Text(w, u"totalScore"), u"Total: 1250");
    EXPECT_EQ(w.GetPhase(), HUDLevelResultWindow::Done);
}

// The total is what the tally's lines add up to, the combo bonus as shown included.
TEST_F(HUDLevelResultFixture, TotalAddsUpEveryLineOfTheTally)
{
    // Expected total: 340 kill + 35 × 10 = 350 combo + 25 × 100 = 2500 life = 3190, which beats
    // the stored best of 100.
    HUDLevelResultValues values = Values();
    values.killScore = 340;
    values.comboBonus = 35;
    values.livesLeft = 25;
    values.livesAtStart = 25;
    values.bestScore = 100;
    HUDLevelResultWindow w(nullptr, values);
    // One 10 s frame runs every phase to its end in a single Update.
    w.Update(10.0f);
    ASSERT_EQ(w.GetPhase(), HUDLevelResultWindow::Done);
    EXPECT_EQ(Text(w, u"killScore"), u"Kill score: 340");
    EXPECT_EQ(Text(w, u"goldBonus"), u"Combo: 350");
    EXPECT_EQ(Text(w, u"lifeBonus"), u"Life: 2500");
    EXPECT_EQ(Text(w, u"totalScore"), u"Total: 3190");
    EXPECT_EQ(Text(w, u"bestScore"), u"Best: 3190");
}

TEST_F(HUDLevelResultFixture, ZeroKillScoreSkipsToTheComboAndALongFrameEndsOnFinalTexts)
{
    HUDLevelResultValues values = Values();
    values.killScore = 0;
    values.comboBonus = 3;
    HUDLevelResultWindow w(nullptr, values);
    // A zero kill score skips its phase, so the frame that ends growing lands straight in the
    // combo phase.
    w.Update(0.25f);
    EXPECT_EQ(w.GetPhase(), HUDLevelResultWindow::ComboBonus);
    w.Update(1.0f);
    // The combo shows 3 × 10 = 30, and the skipped kill line keeps its zero.
    EXPECT_EQ(Text(w, u"goldBonus"), u"Combo: 30");
    EXPECT_EQ(Text(w, u"killScore"), u"Kill score: 0");

    HUDLevelResultWindow fast(nullptr, Values());
    // A single long frame reaches Done with the final numbers, not values part-way through a
    // count.
    fast.Update(10.0f);
    EXPECT_EQ(fast.GetPhase(), HUDLevelResultWindow::Done);
    EXPECT_EQ(Text(fast, u"killScore"), u"Kill score: 250");
    EXPECT_EQ(Text(fast, u"totalScore"), u"Total: 1250");
}
