// The tutorial in a running level session: its events come from the simulation through the
// session's listener, and its commands hold the level's clicks.
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDModalMessage.h"
#include "td/Screens/HUDTutorialOverlay.h"
#include "td/Screens/TDGameSession.h"
#include "td/Screens/TDLevelView.h"
#include "td/Screens/TDTutorial.h"

#include "Core/Input/KeyCodes.h"

namespace
{
// HUD buttons lie in a row at y 700..740; play_btn spans x 60..100, so the tests' click at (85,
// 720) presses play.
const char* kUiLayers = R"(<Layers>
<Layer name="button/pause_btn" x="10" y="700" width="40" height="40"/>
<Layer name="button/play_btn" x="60" y="700" width="40" height="40"/>
<Layer name="button/speed_btn" x="110" y="700" width="40" height="40"/>
<Layer name="ui/wave_hint" width="64" height="32"/>
</Layers>)";

// The first level's two steps: only spot #1 answers and the level stands still until a tower
// stands; then only the play button, until it is pressed.
const char* kScript = R"(<tutorial>
<step id="0" activate="level_1_1_start" complete="tower_built">
  <condition shop="-1" episode="0" level="0"/>
  <show folder="step0"/>
  <cmds><cmd param="pause" value="1"/><cmd param="blockUI" value="2"/><cmd param="spot" value="1"/></cmds>
  <onComplete><cmd param="spot" value="-1"/><cmd param="blockUI" value="1"/><cmd param="addMoney" value="40"/></onComplete>
</step>
<step id="1" activate="tower_built" complete="game_play">
  <condition shop="-1" episode="0" level="0"/>
  <show folder="step1"/>
  <onComplete><cmd param="blockUI" value="0"/></onComplete>
</step>
</tutorial>)";
// Both hint boards span x 100..700 and y 50..200, above the spots at y 400 and the button row at y
// 700.
const char* kLayout = R"(<Layers>
<Layer name="step0/board" x="100" y="50" width="600" height="150"/>
<Layer name="step1/board" x="100" y="50" width="600" height="150"/>
</Layers>)";
// The skip button's images; the press at (600, 630) in the skip test falls inside b4_over's
// rectangle, x 500..700 and y 600..660.
const char* kSkipLayout = R"(<Layers>
<Layer name="button/b4_normal" x="0" y="0" width="200" height="60"/>
<Layer name="button/b4_over" x="500" y="600" width="200" height="60"/>
</Layers>)";
// Time step of one simulated frame: Frames(5) advances the session by 0.25 and Frames(200) by 10.
constexpr float kFrame = 0.05f;
} // namespace

// Runs a real TDGameSession on a 1024 by 768 headless renderer over a test folder, so the tutorial
// is driven by the session's own clicks, keys and simulation rather than by direct events.
class TDTutorialSessionTest : public TDScreenFixture
{
protected:
    // Every file is written before the session is made; the last test rewrites the script and
    // layouts and then builds a new session for the same reason.
    void SetUp() override
    {
        here = std::make_unique<TDCurrentFolder>(folder.Root());
        folder.Write("td/ui/layers.xml", kUiLayers);
        folder.Write("td/spots/layers.xml",
                     "<Layers><Layer name=\"spots/s\" width=\"60\" height=\"40\"/></Layers>");
        folder.Write("td/tutorial.xml", kScript);
        folder.Write("td/data/tutorial/layers.xml", kLayout);
        folder.Write("td/data/tutorial/skip/layers.xml", kSkipLayout);
        render = render::test::MakeHeadless(1024, 768);
        // Spot #0 is at (500, 400) and spot #1, the one the script's spot command allows, is at
        // (300, 400); the last argument is the starting gold, 200, as the money check 200 - 70 +
        // 40 shows.
        WriteLevel(Level(Spot(500, 400) + Spot(300, 400), IdleWave(), 200));
        TDSessionHooks hooks;
        // Windows the session would open are kept in dialog instead, so the skip test can reach
        // the confirmation and answer it.
        hooks.dialog = [this](std::unique_ptr<HUDWindow> window) { dialog = std::move(window); };
        session = std::make_unique<TDGameSession>(progress, *render, std::move(hooks));
        // Starting episode 0, level 0 brings up step 0, so after this one frame each test begins
        // with that hint shown, play stopped and only spot #1 answering.
        ASSERT_TRUE(session->StartLevel(0, 0));
        Frames(1);
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp: the session goes before the folder guard that
        // was set before it.
        session.reset();
        here.reset();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            session->Update(kFrame);
    }
    // A full press and release at one point; a test that needs hover calls OnMouseMove first.
    void Click(float x, float y)
    {
        session->OnMouseDown(x, y);
        session->OnMouseUp(x, y);
    }
    // Builds through the real context menu: click the spot, give the menu five frames, then press
    // the first item with mValue 10000. ASSERT and FAIL here return only from this helper, so
    // callers check the tower count themselves.
    void Build(float x, float y)
    {
        Click(x, y);
        Frames(5);
        ContextMenu* menu = session->Menu();
        ASSERT_TRUE(menu);
        for (const auto& item : menu->mItems)
            if (item->mValue == 10000)
                return Click(item->mX, item->mY);
        FAIL() << "no dart tower in the menu";
    }
    // Gives -1 when no step is shown, so a test can compare ids in one expression.
    int ShownId() { return session->Tutorial().Shown() ? session->Tutorial().Shown()->mId : -1; }

    std::unique_ptr<TDCurrentFolder> here;
    std::unique_ptr<render::RenderHeadless> render;
    std::unique_ptr<TDGameSession> session;
    // The last window passed to hooks.dialog; it stays null until the session asks for one.
    std::unique_ptr<HUDWindow> dialog;
};

TEST_F(TDTutorialSessionTest, FirstHintLetsOnlyItsSpotAnswerUntilTheTowerStands)
{
    EXPECT_EQ(ShownId(), 0) << "the level starts with the first hint";
    EXPECT_EQ(session->Map().Speed(), 0.0f) << "and waits for the player";
    // Spot #0 gets no menu because step 0's spot command allows only spot #1.
    Click(500, 400);
    EXPECT_FALSE(session->Menu()) << "spot #0 is not the one asked for";
    // Pressing play while blockUI is 2 leaves the level stopped.
    Click(85, 720);
    EXPECT_EQ(session->Map().Speed(), 0.0f) << "play is blocked while the first tower is missing";

    // The new tower raises tower_built, which completes step 0 and activates step 1. Step 0's
    // onComplete clears the allowed spot with -1, sets blockUI to 1 and adds 40 gold.
    Build(300, 400);
    ASSERT_EQ(session->Map().Towers().size(), 1u);
    EXPECT_EQ(ShownId(), 1) << "the hint goes once the tower stands, and the next follows";
    EXPECT_EQ(session->AllowedSpot(), std::nullopt);
    EXPECT_EQ(session->Hud().mBlockUI, 1);
    // The gift of gold is said, not only added, and stays long enough to be read.
    EXPECT_EQ(session->Map().Stats().mMoney, 200 - 70 + 40);
    ASSERT_EQ(session->Popups().Popups().size(), 1u);
    EXPECT_EQ(session->Popups().Popups()[0]->mKind, Popup::Money);
    EXPECT_GE(session->Popups().Popups()[0]->mLife, 2.0f);
    Frames(5);
    // Spot #0, refused before, now opens its menu.
    Click(500, 400);
    EXPECT_TRUE(session->Menu()) << "every spot answers again";
    Frames(10);
    Click(700, 300); // closes the menu
    Frames(10);

    // With blockUI at 1 the play button works; the press raises game_play, which completes step 1,
    // and its onComplete sets blockUI to 0.
    Click(85, 720);
    EXPECT_EQ(session->Map().Speed(), 1.0f);
    EXPECT_EQ(ShownId(), -1);
    EXPECT_EQ(session->Hud().mBlockUI, 0);
    // Both steps are stored as complete in the profile, not only hidden.
    EXPECT_EQ(progress.TutorialStep(0), TDTutorial::kComplete);
    EXPECT_EQ(progress.TutorialStep(1), TDTutorial::kComplete);
}

// P resumes only as the play button would, and with its event.
TEST_F(TDTutorialSessionTest, PauseKeyResumesLikeThePlayButton)
{
    // The key is ignored while blockUI is 2, just as the play button is.
    session->OnKeyDown('p');
    EXPECT_EQ(session->Map().Speed(), 0.0f) << "blocked while the first tower is missing";
    Build(300, 400);
    // Once the tower stands, the key both resumes the level and completes step 1, so it must raise
    // game_play as the button does.
    session->OnKeyDown('p');
    EXPECT_EQ(session->Map().Speed(), 1.0f);
    EXPECT_EQ(progress.TutorialStep(1), TDTutorial::kComplete);
}

TEST_F(TDTutorialSessionTest, InGameMenuHidesTheHintAndResumeBringsItBack)
{
    ASSERT_TRUE(session->Tutorial().Showing());
    // Escape opens the in-game menu, which must hide the hint; a second Escape returns to play and
    // shows it again.
    session->OnKeyDown(input::KEY_ESCAPE);
    ASSERT_EQ(session->Screen(), ScreenState::IngameMenu);
    EXPECT_FALSE(session->Tutorial().Showing());
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_TRUE(session->Tutorial().Showing());
}

// A restarted level starts its first steps again, as a new start does.
TEST_F(TDTutorialSessionTest, RestartingTheLevelRearmsTheFirstHint)
{
    // Building completes step 0 and makes step 1 active; the restart must reset both and run step
    // 0's commands again.
    Build(300, 400);
    ASSERT_EQ(ShownId(), 1);
    ASSERT_TRUE(session->RestartLevel());
    Frames(1);
    EXPECT_EQ(ShownId(), 0);
    // Allowed spot 1, blockUI 2 and speed 0 are exactly what step 0's commands set.
    EXPECT_EQ(session->AllowedSpot(), 1);
    EXPECT_EQ(session->Hud().mBlockUI, 2);
    EXPECT_EQ(session->Map().Speed(), 0.0f);
}

TEST_F(TDTutorialSessionTest, SkipButtonAsksAndConfirmingFreesTheLevelForGood)
{
    // The pointer is moved onto the button before the press, and only a press is sent; that is
    // enough to open the dialog.
    session->OnMouseMove(600, 630);
    session->OnMouseDown(600, 630);
    ASSERT_TRUE(dialog) << "the skip button asks first";
    EXPECT_TRUE(progress.TutorialAvailable());
    auto* confirm = dynamic_cast<HUDConfirmTutorialCancelDialog*>(dialog.get());
    ASSERT_TRUE(confirm);
    // Answering yes runs the tutorial's skip callback inside the session.
    confirm->Confirm();

    EXPECT_FALSE(progress.TutorialAvailable());
    EXPECT_FALSE(session->Tutorial().Showing());
    EXPECT_EQ(session->AllowedSpot(), std::nullopt);
    EXPECT_EQ(session->Hud().mBlockUI, 0);
    EXPECT_EQ(session->Map().Speed(), 1.0f) << "the level the first hint stopped goes on";
    Click(500, 400);
    EXPECT_TRUE(session->Menu()) << "every spot answers";

    // A fresh start of the same level must not bring step 0 back.
    ASSERT_TRUE(session->StartLevel(0, 0));
    Frames(1);
    EXPECT_EQ(ShownId(), -1) << "a cancelled tutorial never returns";
    EXPECT_EQ(session->Map().Speed(), 1.0f);
}

// "Click a glowing stone" came with no stone glowing, the early-wave hint lay over the marker it
// named with its countdown running out, and the first wave's start was not asked for at all.
TEST_F(TDTutorialSessionTest, HintMakesWhatItNamesGlowKeepsClearOfItAndHoldsTheWaves)
{
    // In this script step 0 does not pause, its completion sets blockUI to 3, and step 1 holds the
    // waves through holdWaves until wave_started.
    folder.Write("td/tutorial.xml", R"(<tutorial>
<step id="0" activate="level_1_1_start" complete="tower_built">
  <condition shop="-1" episode="0" level="0"/>
  <show folder="step0"/>
  <cmds><cmd param="blockUI" value="2"/><cmd param="spot" value="1"/></cmds>
  <onComplete><cmd param="spot" value="-1"/><cmd param="blockUI" value="3"/></onComplete>
</step>
<step id="1" activate="tower_built" complete="wave_started">
  <condition shop="-1" episode="0" level="0"/>
  <show folder="step1"/>
  <cmds><cmd param="holdWaves" value="1"/></cmds>
  <onComplete><cmd param="blockUI" value="0"/><cmd param="holdWaves" value="0"/></onComplete>
</step>
</tutorial>)");
    // Both boards lie over what their hints name: the stone at (300, 400), the marker at the road's start.
    folder.Write("td/data/tutorial/layers.xml", R"(<Layers>
<Layer name="step0/board" x="100" y="330" width="600" height="150"/>
<Layer name="step1/board" x="0" y="40" width="600" height="150"/>
</Layers>)");
    // A new session, without hooks, replaces the fixture's one so that the rewritten files are
    // read.
    session = std::make_unique<TDGameSession>(progress, *render);
    ASSERT_TRUE(session->StartLevel(0, 0));
    Frames(2);
    ASSERT_EQ(ShownId(), 0);
    TDLevelView::Rect stone;
    ASSERT_TRUE(session->View().SpotRect(1, stone));
    ASSERT_EQ(session->GuideTargets().size(), 1u) << "only the stone that answers glows";
    EXPECT_EQ(session->GuideTargets()[0].x, float(stone.x));
    EXPECT_EQ(session->GuideTargets()[0].y, float(stone.y));
    // The step 0 board covers x 100..700 and y 330..480, so it lies on the stone at (300, 400);
    // the check passes only if the overlay is placed clear of the guide target.
    EXPECT_FALSE(session->Tutorial().Overlay().Bounds().Overlaps(session->GuideTargets()[0]))
        << "the hint covers the stone it names";

    Build(300, 400);
    Frames(2);
    ASSERT_EQ(ShownId(), 1);
    // Step 1's holdWaves command holds the waves while its hint shows.
    EXPECT_TRUE(session->Map().Waves().Held());
    ASSERT_EQ(session->GuideTargets().size(), 1u) << "the wave marker glows";
    const TDBox marker = session->GuideTargets()[0];
    EXPECT_FALSE(session->Tutorial().Overlay().Bounds().Overlaps(marker)) << "the hint covers the marker";
    // Ten units of time pass with no unit on the map while the waves are held.
    Frames(200);
    EXPECT_TRUE(session->Map().Units().empty()) << "the first wave came without its start";

    // A click in the marker's centre raises wave_started, which completes step 1 and releases the
    // waves.
    Click(marker.x + marker.width / 2.0f, marker.y + marker.height / 2.0f);
    EXPECT_EQ(ShownId(), -1);
    EXPECT_FALSE(session->Map().Waves().Held());
    Frames(2);
    EXPECT_TRUE(session->GuideTargets().empty());
    EXPECT_FALSE(session->Map().Units().empty()) << "the start brings the first wave";
}
