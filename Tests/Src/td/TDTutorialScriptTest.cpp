/*
 * Checks how a tutorial script is read into steps and their commands, and how faults are reported.
 * Parse returns false only for text that is no tutorial at all. A broken step, or a command
 * without a number, is left out with an entry in mProblems giving its line, while the other steps
 * still load. The condition check and the static test for event names the game sends are exercised
 * apart from parsing.
 */
#include "td/TDTutorialScript.h"

#include <gtest/gtest.h>

namespace
{
std::string Tutorial(const std::string& steps)
{
    return "<?xml version=\"1.0\"?>\n<tutorial>\n" + steps + "</tutorial>\n";
}

// One step using every element and attribute the script reads, with two texts and commands in both
// lists.
const char* kGoodStep =
    "<step id=\"3\" activate=\"wave_vanish_1\" complete=\"wave_forced\">\n"
    "  <condition shop=\"-1\" episode=\"0\" level=\"2\"/>\n"
    "  <show folder=\"step3\">\n"
    "    <text string=\"tip_a\" place=\"text\"/>\n"
    "    <text string=\"tip_b\" place=\"text2\"/>\n"
    "  </show>\n"
    "  <cmds><cmd param=\"blockUI\" value=\"2\"/><cmd param=\"spot\" value=\"-1\"/></cmds>\n"
    "  <onComplete><cmd param=\"resetSpell\"/></onComplete>\n"
    "</step>\n";
} // namespace

TEST(TDTutorialScript, ReadsEveryFieldOfAStep)
{
    TDTutorialScript script;
    ASSERT_TRUE(script.Parse(Tutorial(kGoodStep)));
    EXPECT_TRUE(script.mProblems.empty());
    ASSERT_EQ(script.mSteps.size(), 1u);
    const TDTutorialStep& step = script.mSteps[0];
    EXPECT_EQ(step.mId, 3);
    EXPECT_EQ(step.mActivate, "wave_vanish_1");
    EXPECT_EQ(step.mComplete, "wave_forced");
    EXPECT_EQ(step.mShop, -1);
    EXPECT_EQ(step.mEpisode, 0);
    EXPECT_EQ(step.mLevel, 2);
    EXPECT_EQ(step.mFolder, "step3");
    // TextKey looks a text up by its place and gives nothing for a place the step does not show.
    ASSERT_TRUE(step.TextKey("text2"));
    EXPECT_EQ(*step.TextKey("text2"), "tip_b");
    EXPECT_FALSE(step.TextKey("caption"));
    ASSERT_EQ(step.mCommands.size(), 2u);
    EXPECT_EQ(step.mCommands[0].mName, "blockUI");
    EXPECT_EQ(step.mCommands[0].mValue, 2);
    EXPECT_EQ(step.mCommands[1].mValue, -1);
    ASSERT_EQ(step.mOnComplete.size(), 1u);
    EXPECT_EQ(step.mOnComplete[0].mValue, 0) << "a command without a value has 0";
}

// A step with shop -1 reacts only in its level; any other shop value everywhere.
TEST(TDTutorialScript, ConditionLimitsAStepToItsLevelOnlyWithShopMinusOne)
{
    TDTutorialStep step;
    step.mEpisode = 0;
    step.mLevel = 2;
    struct Case
    {
        int shop, episode, level;
        bool holds;
    };
    // Shop -1 needs both episode and level to match, so a wrong level or a wrong episode fails;
    // shop 0 and 1 hold even in episode 1, level 7 and in episode 0, level 0.
    for (const Case c : {Case{-1, 0, 2, true}, Case{-1, 0, 1, false}, Case{-1, 1, 2, false},
                         Case{0, 1, 7, true}, Case{1, 0, 0, true}})
    {
        step.mShop = c.shop;
        EXPECT_EQ(step.ConditionHolds(c.episode, c.level), c.holds)
            << "shop " << c.shop << " in " << c.episode << "-" << c.level;
    }
}

// A broken step is left out with a problem on its line; the others still load.
TEST(TDTutorialScript, LeavesOutBrokenStepsAndSaysWhere)
{
    const std::string good =
        "<step id=\"9\" activate=\"a\" complete=\"b\"><condition/><show folder=\"f\"/></step>\n";
    struct Case
    {
        const char* name;
        std::string step;
        const char* message;
    };
    // The "same id" case repeats step 9 itself, so the first copy stays and the second is
    // reported; an empty folder counts as a missing show.
    const Case cases[] = {
        {"no id", "<step activate=\"a\" complete=\"b\"><condition/><show folder=\"f\"/></step>\n", "id"},
        {"same id", good, "used twice"},
        {"no complete", "<step id=\"1\" activate=\"a\"><condition/><show folder=\"f\"/></step>\n",
         "complete"},
        {"no condition", "<step id=\"1\" activate=\"a\" complete=\"b\"><show folder=\"f\"/></step>\n",
         "condition"},
        {"no show", "<step id=\"1\" activate=\"a\" complete=\"b\"><condition/></step>\n", "show"},
        {"empty folder",
         "<step id=\"1\" activate=\"a\" complete=\"b\"><condition/><show folder=\"\"/></step>\n", "show"},
    };
    for (const Case& c : cases)
    {
        TDTutorialScript script;
        // Leaving a step out is no failure of Parse: it still returns true, keeping only step 9.
        ASSERT_TRUE(script.Parse(Tutorial(good + c.step))) << c.name;
        ASSERT_EQ(script.mSteps.size(), 1u) << c.name;
        EXPECT_EQ(script.mSteps[0].mId, 9) << c.name;
        ASSERT_EQ(script.mProblems.size(), 1u) << c.name;
        EXPECT_EQ(script.mProblems[0].mLine, 4) << c.name;
        EXPECT_NE(script.mProblems[0].mMessage.find(c.message), std::string::npos)
            << c.name << ": " << script.mProblems[0].mMessage;
    }
}

TEST(TDTutorialScript, ReportsCommandsThatDoNothingOrHaveNoNumber)
{
    TDTutorialScript script;
    // Three commands: an unknown name, a value that is no number, and a good addGems, with their
    // problems reported in that order.
    ASSERT_TRUE(
        script.Parse(Tutorial("<step id=\"1\" activate=\"a\" complete=\"b\"><condition/><show folder=\"f\"/>"
                              "<cmds><cmd param=\"jump\" value=\"1\"/><cmd param=\"addMoney\" value=\"x\"/>"
                              "<cmd param=\"addGems\" value=\"3\"/></cmds></step>\n")));
    ASSERT_EQ(script.mSteps.size(), 1u);
    // The unknown command stays (it does nothing in the game); the one without a number goes.
    ASSERT_EQ(script.mSteps[0].mCommands.size(), 2u);
    EXPECT_EQ(script.mSteps[0].mCommands[1].mName, "addGems");
    ASSERT_EQ(script.mProblems.size(), 2u);
    EXPECT_NE(script.mProblems[0].mMessage.find("\"jump\" does nothing"), std::string::npos);
    EXPECT_NE(script.mProblems[1].mMessage.find("whole number"), std::string::npos);
}

TEST(TDTutorialScript, RefusesTextThatIsNoTutorial)
{
    // Empty text, broken XML with an unclosed step, and a document whose root is not tutorial are
    // all refused, with no steps and at least one problem.
    for (const char* text : {"", "<tutorial><step></tutorial>", "<steps/>"})
    {
        TDTutorialScript script;
        EXPECT_FALSE(script.Parse(text)) << text;
        EXPECT_TRUE(script.mSteps.empty());
        EXPECT_FALSE(script.mProblems.empty()) << text;
    }
    TDTutorialScript empty;
    // A well-formed tutorial with no steps is still accepted, but reported with exactly one
    // problem.
    EXPECT_TRUE(empty.Parse(Tutorial("")));
    ASSERT_EQ(empty.mProblems.size(), 1u);
    EXPECT_EQ(empty.mProblems[0].mMessage, "the tutorial has no steps");
}

TEST(TDTutorialScript, KnowsTheEventsTheGameSends)
{
    struct Case
    {
        const char* name;
        bool sent;
    };
    // Fixed names must match exactly; wave_vanish_ needs a number without a leading zero, and
    // level_..._start needs two numbers, each present, with nothing after start.
    for (const Case c :
         {Case{"tower_built", true}, Case{"gem_collected", true}, Case{"level_1_12_start", true},
          Case{"wave_vanish_3", true}, Case{"wave_vanish_", false}, Case{"wave_vanish_03", false},
          Case{"level_1_start", false}, Case{"level_1_2_starts", false}, Case{"level__2_start", false},
          Case{"tower_build", false}, Case{"", false}})
        EXPECT_EQ(TDTutorialScript::IsGameEvent(c.name), c.sent) << c.name;
}
