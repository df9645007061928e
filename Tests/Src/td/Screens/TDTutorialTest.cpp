/*
 * Drives TDTutorial directly through its events, level hooks and mouse calls, with FakeHost
 * recording each command it sends and TDProgressMemory holding step states, params and the on/off
 * switch. The script has six steps. Each is activated and completed by named events and filtered
 * by shop, episode and level conditions; activation runs its cmds and completion runs its
 * onComplete. The tests read step states back as numbers: 1 once a step is active and 2 once it is
 * complete. The overlay builds each hint from its step folder in the tutorial layout and the skip
 * button from the skip layout, and a confirmed skip comes back through the host's callback.
 */
#include "td/Screens/TDTutorial.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/HUDTutorialOverlay.h"

#include "Core/Render/Graphics.h"

#include <optional>

namespace
{
// Steps 0-1 and 3-4 are the re-armed pairs; 2 reacts only in level 3 of episode 1; 5 in the shop.
const char* kScript = R"(<tutorial>
<step id="0" activate="level_1_1_start" complete="tower_built">
  <condition shop="-1" episode="0" level="0"/>
  <show folder="step0"><text string="tutorial_step0_text" place="text"/></show>
  <cmds><cmd param="pause" value="1"/><cmd param="blockShop" value="1"/><cmd param="blockUI" value="2"/>
        <cmd param="spot" value="0"/></cmds>
  <onComplete><cmd param="spot" value="-1"/><cmd param="blockUI" value="1"/></onComplete>
</step>
<step id="1" activate="tower_built" complete="game_play">
  <condition shop="-1" episode="0" level="0"/>
  <show folder="step1"/>
  <onComplete><cmd param="blockUI" value="0"/><cmd param="blockShop" value="0"/></onComplete>
</step>
<step id="2" activate="game_play" complete="wave_vanish_1">
  <condition shop="-1" episode="0" level="2"/>
  <show folder="step2"/>
</step>
<step id="3" activate="wave_vanish_1" complete="wave_forced">
  <condition/>
  <show folder="step3"/>
</step>
<step id="4" activate="wave_forced" complete="tower_upgraded">
  <condition/>
  <show folder="step4"/>
  <cmds><cmd param="addMoney" value="60"/><cmd param="jump" value="1"/></cmds>
</step>
<step id="5" activate="shop_open" complete="shop_state_changed">
  <condition shop="1"/>
  <show folder="step5"/>
  <cmds><cmd param="addGems" value="3"/><cmd param="dropChanceOverride" value="1"/>
        <cmd param="resetSpell" value="1"/></cmds>
</step>
</tutorial>)";

// Every step folder has a picture; step 0 also a text place and a layer named like no place.
const char* kLayout = R"(<Layers>
<Layer name="step0/board" x="100" y="50" width="600" height="150"/>
<Layer name="step0/picture" x="110" y="60" width="100" height="100"/>
<Layer name="step0/text" x="250" y="60" width="400" height="120"/>
<Layer name="step1/board" x="100" y="50" width="600" height="150"/>
<Layer name="step2/board" x="100" y="50" width="600" height="150"/>
<Layer name="step3/board" x="100" y="50" width="600" height="150"/>
<Layer name="step4/board" x="100" y="50" width="600" height="150"/>
<Layer name="step5/board" x="100" y="50" width="600" height="150"/>
</Layers>)";
// The skip button is sized as b4_normal and placed at b4_over: x 500..700, y 700..760. So (600,
// 730) is inside, (500, 730) lies on the left edge and (400, 730) is outside.
const char* kSkipLayout = R"(<Layers>
<Layer name="button/b4_normal" x="0" y="0" width="200" height="60"/>
<Layer name="button/b4_over" x="500" y="700" width="200" height="60"/>
</Layers>)";

// Records what the tutorial's commands do.
class FakeHost : public TDTutorialHost
{
public:
    int TutorialEpisode() const override { return episode; }
    int TutorialLevel() const override { return level; }
    void TutorialSetSpeed(float s) override { speed = s; }
    void TutorialSetDropOverride(float chance) override { drop = chance; }
    // Only a block whose optional holds a value changes, so a command that names only blockUI
    // leaves blockShop as it was.
    void TutorialSetBlocks(std::optional<int> shop, std::optional<int> ui) override
    {
        if (shop)
            blockShop = *shop;
        if (ui)
            blockUI = *ui;
    }
    void TutorialAddGems(int n) override { gems += n; }
    void TutorialAddMoney(int n) override { money += n; }
    // nullopt means no spot is singled out; the script's spot -1 arrives here as nullopt, as the
    // course table shows.
    void TutorialSetAllowedSpot(std::optional<int> s) override { spot = s; }
    void TutorialResetSpells() override { ++spellResets; }
    // The callback is kept, not called: a test answers yes by calling confirm, and until then
    // nothing is switched off.
    void TutorialAskSkip(std::function<void()> onConfirm) override { confirm = std::move(onConfirm); }

    int episode = 0, level = 0;
    // Speed 1 is a running game; pause commands set 0, and a confirmed skip must bring back 1.
    float speed = 1.0f, drop = 0.0f;
    int blockShop = 0, blockUI = 0, gems = 0, money = 0, spellResets = 0;
    std::optional<int> spot;
    std::function<void()> confirm;
};
} // namespace

// Files are written and the folder guard set before TDTutorial is made, because its constructor
// reads the script and layouts; the broken-files test checks Steps() right after construction.
class TDTutorialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.Write("td/tutorial.xml", kScript);
        folder.Write("td/data/tutorial/layers.xml", kLayout);
        folder.Write("td/data/tutorial/skip/layers.xml", kSkipLayout);
        here = std::make_unique<TDCurrentFolder>(folder.Root());
        render = render::test::MakeHeadless(1024, 768);
        tutorial = std::make_unique<TDTutorial>(render.get(), progress, host);
    }
    void TearDown() override
    {
        tutorial.reset();
        here.reset();
    }
    int ShownId() const { return tutorial->Shown() ? tutorial->Shown()->mId : -1; }
    // Returns the states of steps 0 to 5 in id order, the shape every expected vector uses.
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (int id = 0; id <= 5; ++id)
            states.push_back(progress.TutorialStep(id));
        return states;
    }

    TDTestFolder folder;
    TDProgressMemory progress;
    FakeHost host;
    std::unique_ptr<TDCurrentFolder> here;
    std::unique_ptr<render::RenderHeadless> render;
    std::unique_ptr<TDTutorial> tutorial;
};

// The first level's course: each event moves the steps on, shows the next hint and sets what it
// blocks; events of other steps or levels change nothing.
TEST_F(TDTutorialTest, EventsMoveTheStepsOnAndSteerTheGame)
{
    // One row of the course: the event to raise, then what must hold after it. That is the shown
    // step, the six states, and the host's blockUI, blockShop, allowed spot, speed and money.
    struct Expect
    {
        const char* event;
        int shown;
        std::vector<int> states;
        int blockUI, blockShop;
        std::optional<int> spot;
        float speed;
        int money;
    };
    // Rows run in order on one tutorial, each starting where the last left off. For example,
    // tower_built completes step 0 and activates step 1. wave_vanish_1 completes nothing, because
    // step 2 never became active, but it activates step 3. wave_forced adds 60 money once, and its
    // repeat adds nothing. Speed stays 0, since no command in this script resumes play.
    const Expect course[] = {
        {"spell_casted", -1, {0, 0, 0, 0, 0, 0}, 0, 0, std::nullopt, 1.0f, 0}, // no step waits for it
        {"level_1_1_start", 0, {1, 0, 0, 0, 0, 0}, 2, 1, 0, 0.0f, 0},
        {"level_1_1_start", 0, {1, 0, 0, 0, 0, 0}, 2, 1, 0, 0.0f, 0}, // active already
        {"tower_built", 1, {2, 1, 0, 0, 0, 0}, 1, 1, std::nullopt, 0.0f, 0},
        {"game_play", -1, {2, 2, 0, 0, 0, 0}, 0, 0, std::nullopt, 0.0f, 0}, // step 2 is for level 3
        {"wave_vanish_1", 3, {2, 2, 0, 1, 0, 0}, 0, 0, std::nullopt, 0.0f, 0},
        {"wave_forced", 4, {2, 2, 0, 2, 1, 0}, 0, 0, std::nullopt, 0.0f, 60},
        {"wave_forced", 4, {2, 2, 0, 2, 1, 0}, 0, 0, std::nullopt, 0.0f, 60},
        {"tower_upgraded", -1, {2, 2, 0, 2, 2, 0}, 0, 0, std::nullopt, 0.0f, 60},
    };
    for (const Expect& e : course)
    {
        tutorial->OnEvent(e.event);
        SCOPED_TRACE(e.event);
        EXPECT_EQ(ShownId(), e.shown);
        EXPECT_EQ(tutorial->Showing(), e.shown != -1);
        EXPECT_EQ(States(), e.states);
        EXPECT_EQ(host.blockUI, e.blockUI);
        EXPECT_EQ(host.blockShop, e.blockShop);
        EXPECT_EQ(host.spot, e.spot);
        EXPECT_EQ(host.speed, e.speed);
        EXPECT_EQ(host.money, e.money);
    }
}

TEST_F(TDTutorialTest, AStepTiedToALevelReactsOnlyThere)
{
    // host.level 1 is the second level, so the condition's level 2 is the third, and episode 1 is
    // the second episode.
    progress.SetTutorialStep(1, TDTutorial::kComplete);
    host.level = 1;
    tutorial->OnEvent("game_play");
    EXPECT_EQ(progress.TutorialStep(2), TDTutorial::kInactive) << "level 2 is not level 3";
    host.episode = 1;
    host.level = 2;
    tutorial->OnEvent("game_play");
    EXPECT_EQ(progress.TutorialStep(2), TDTutorial::kInactive) << "nor is episode 2's third level";
    host.episode = 0;
    tutorial->OnEvent("game_play");
    EXPECT_EQ(progress.TutorialStep(2), TDTutorial::kActive);
    EXPECT_EQ(ShownId(), 2);
}

TEST_F(TDTutorialTest, ShopStepGivesGemsTheDropChanceAndReadySpells)
{
    host.level = 7; // a step without a level reacts wherever the player is
    tutorial->OnEvent("shop_open");
    EXPECT_EQ(ShownId(), 5);
    EXPECT_EQ(host.gems, 3);
    EXPECT_EQ(host.drop, 1.0f);
    EXPECT_EQ(progress.TutorialParam(TDTutorial::kDropParam), 1) << "kept for the next level";
    EXPECT_EQ(host.spellResets, 1);
    // shop_state_changed completes step 5 and hides it.
    tutorial->OnEvent("shop_state_changed");
    EXPECT_EQ(ShownId(), -1);
    EXPECT_EQ(progress.TutorialStep(5), TDTutorial::kComplete);
}

// The pairs 0-1 and 3-4 start again at a level start until their second step is complete; the
// blocks of the last level never reach the next one.
TEST_F(TDTutorialTest, LevelStartRearmsUnfinishedPairsAndLiftsOldBlocks)
{
    // Each case sets all six states and then lets OnLevelStart act. A pair 0-1 or 3-4 goes back to
    // 0 when its second step is not complete, as with {1, 0, ...} or step 3 at 1. Steps 2 and 5
    // keep their states.
    struct Case
    {
        std::vector<int> before, after;
    };
    const Case cases[] = {
        {{2, 1, 0, 2, 1, 0}, {0, 0, 0, 0, 0, 0}}, // closed while step 1 and step 4 waited
        {{2, 2, 1, 2, 2, 2}, {2, 2, 1, 2, 2, 2}}, // both pairs done: nothing changes
        {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {{2, 2, 0, 1, 0, 0}, {2, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        for (int id = 0; id <= 5; ++id)
            progress.SetTutorialStep(id, c.before[size_t(id)]);
        // The blocks are set before each start, so the checks show that OnLevelStart lifts them
        // whatever the states are.
        host.blockUI = 2;
        host.blockShop = 1;
        host.spot = 3;
        tutorial->OnLevelStart();
        EXPECT_EQ(States(), c.after);
        EXPECT_EQ(host.blockUI, 0);
        EXPECT_EQ(host.blockShop, 0);
        EXPECT_EQ(host.spot, std::nullopt);
    }
    // Re-armed, the first hint comes again with the level's start event.
    progress.SetTutorialStep(0, 1);
    progress.SetTutorialStep(1, 0);
    tutorial->OnLevelStart();
    tutorial->OnEvent("level_1_1_start");
    EXPECT_EQ(ShownId(), 0);
    // Step 0's spot command ran again on re-activation.
    EXPECT_EQ(host.spot, 0);
}

// A hint still waiting in the level it belongs to comes back at its start, blocks and all, but its
// gifts are not given twice.
TEST_F(TDTutorialTest, LevelStartShowsAHintStillWaitingThereWithoutGivingAgain)
{
    // Level index 2 meets step 2's condition.
    host.level = 2;
    progress.SetTutorialStep(1, TDTutorial::kComplete);
    tutorial->OnEvent("game_play");
    ASSERT_EQ(ShownId(), 2);
    // Leaving the level hides the hint while the step stays active.
    tutorial->OnLevelLeft();
    EXPECT_EQ(ShownId(), -1);
    tutorial->OnLevelStart();
    EXPECT_EQ(ShownId(), 2);

    progress.SetTutorialStep(5, TDTutorial::kActive); // the shop step is not a level's
    host.level = 5;
    tutorial->OnLevelStart();
    EXPECT_EQ(ShownId(), -1);
    // Step 5 is neither shown nor has its addGems command run.
    EXPECT_EQ(host.gems, 0);
}

TEST_F(TDTutorialTest, InGameMenuHidesTheHintUntilItCloses)
{
    tutorial->OnEvent("level_1_1_start");
    // Suspend hides the overlay but keeps the step that is on hold.
    tutorial->Suspend();
    EXPECT_FALSE(tutorial->Showing());
    EXPECT_EQ(ShownId(), 0) << "still the step on hold";
    tutorial->OnMouseMove(600, 730);
    EXPECT_FALSE(tutorial->OnMouseDown(600, 730)) << "the skip button is hidden too";
    tutorial->Resume();
    EXPECT_TRUE(tutorial->Showing());
    // Completing the step while suspended leaves nothing to show on resume.
    tutorial->Suspend();
    // These events complete steps 0 and 1 while the hint is hidden.
    tutorial->OnEvent("tower_built");
    tutorial->OnEvent("game_play");
    tutorial->Resume();
    EXPECT_FALSE(tutorial->Showing());
}

TEST_F(TDTutorialTest, SwitchedOffNoStepActivatesAndNoCommandRuns)
{
    // With the tutorial switched off in the profile, none of the events changes a state or reaches
    // the host.
    progress.SetTutorialAvailable(false);
    for (const char* event : {"level_1_1_start", "tower_built", "wave_vanish_1", "shop_open"})
        tutorial->OnEvent(event);
    EXPECT_EQ(States(), std::vector<int>(6, 0));
    EXPECT_EQ(host.speed, 1.0f);
    EXPECT_EQ(host.blockUI, 0);
    EXPECT_EQ(host.gems, 0);
    EXPECT_EQ(ShownId(), -1);
}

// The skip button grows while hovered, asks before it acts, and confirming switches the tutorial
// off for the profile with every block lifted.
TEST_F(TDTutorialTest, SkipButtonAsksThenSwitchesOffForGood)
{
    HUDTutorialOverlay& overlay = tutorial->Overlay();
    ASSERT_TRUE(overlay.HasSkipButton());
    // The normal image's size, centred where the lit image lies.
    EXPECT_EQ(overlay.SkipRect().x, 500);
    EXPECT_EQ(overlay.SkipRect().y, 700);
    tutorial->OnEvent("level_1_1_start");
    tutorial->OnEvent("shop_open");
    ASSERT_EQ(ShownId(), 5);

    tutorial->OnMouseMove(500, 730); // on the edge: not inside
    EXPECT_FALSE(overlay.SkipHover());
    // Hover is checked against the open rectangle: x 500 is outside and 600 inside.
    tutorial->OnMouseMove(600, 730);
    EXPECT_TRUE(overlay.SkipHover());
    // The scale grows by the elapsed time up to 1.1. So 1 + 0.05 gives 1.05, and 1.05 + 1.0 is
    // capped at 1.1. Off the button it falls at half that rate: 1.1 - 0.1 × 0.5 gives 1.05.
    tutorial->Update(0.05f);
    EXPECT_FLOAT_EQ(overlay.SkipScale(), 1.05f);
    tutorial->Update(1.0f);
    EXPECT_FLOAT_EQ(overlay.SkipScale(), 1.1f);
    tutorial->OnMouseMove(10, 10);
    tutorial->Update(0.1f);
    EXPECT_FLOAT_EQ(overlay.SkipScale(), 1.05f) << "shrinks at half speed";

    // A press outside the button is not taken and asks nothing.
    EXPECT_FALSE(tutorial->OnMouseDown(400, 730));
    EXPECT_FALSE(host.confirm);
    EXPECT_TRUE(tutorial->OnMouseDown(600, 730));
    ASSERT_TRUE(host.confirm);
    EXPECT_TRUE(progress.TutorialAvailable()) << "nothing happens before the answer";
    // Answering yes switches the tutorial off, lifts the blocks, clears the drop override and its
    // stored param, and resumes the game.
    host.confirm();

    EXPECT_FALSE(progress.TutorialAvailable());
    EXPECT_FALSE(tutorial->Showing());
    EXPECT_EQ(host.blockUI, 0);
    EXPECT_EQ(host.blockShop, 0);
    EXPECT_EQ(host.spot, std::nullopt);
    EXPECT_EQ(host.drop, 0.0f);
    EXPECT_EQ(progress.TutorialParam(TDTutorial::kDropParam), 0);
    EXPECT_EQ(host.speed, 1.0f) << "the game the first hint stopped goes on";
    // Neither a level start nor the start event brings step 0 back.
    tutorial->OnLevelStart();
    tutorial->OnEvent("level_1_1_start");
    EXPECT_EQ(ShownId(), -1) << "a cancelled tutorial never returns";
}

TEST_F(TDTutorialTest, ShowsTheFolderPicturesAndTextsOfTheStep)
{
    tutorial->OnEvent("level_1_1_start");
    HUDTutorialOverlay& overlay = tutorial->Overlay();
    EXPECT_EQ(overlay.PictureCount(), 2u) << "board and picture; the text place is no picture";
    ASSERT_TRUE(overlay.FindTextRect(u"text"));
    EXPECT_EQ(overlay.FindTextRect(u"text")->mRect.width, 400);
    ASSERT_TRUE(overlay.GetText(u"text"));
    tutorial->OnEvent("tower_built");
    EXPECT_EQ(overlay.PictureCount(), 1u);
    EXPECT_FALSE(overlay.FindTextRect(u"text"));
    // Graphics lives in its own scope, so it is gone before EndFrame.
    render->BeginFrame();
    {
        render::Graphics graphics(*render);
        EXPECT_EQ(tutorial->Draw(graphics), VN_OK);
    }
    render->EndFrame();
}

// A broken or missing tutorial file, or missing layouts, leave a game without hints, never a crash.
TEST(TDTutorialFiles, BrokenFilesGiveATutorialWithoutSteps)
{
    // Three bad inputs: no file at all (an empty text writes nothing), a cut-off step, and a step
    // whose id is not a number.
    for (const char* text : {"", "<tutorial><step id=\"0\"", "<tutorial><step id=\"x\"/></tutorial>"})
    {
        TDTestFolder folder;
        if (*text)
            folder.Write("td/tutorial.xml", text);
        TDCurrentFolder here(folder.Root());
        TDProgressMemory progress;
        FakeHost host;
        // No renderer is given, and the tutorial must still build and answer every call.
        TDTutorial tutorial(nullptr, progress, host);
        EXPECT_TRUE(tutorial.Steps().empty()) << text;
        EXPECT_FALSE(tutorial.Overlay().HasSkipButton());
        tutorial.OnLevelStart();
        tutorial.OnEvent("level_1_1_start");
        EXPECT_FALSE(tutorial.OnMouseDown(600, 730));
        EXPECT_FALSE(tutorial.Showing());
    }
}
