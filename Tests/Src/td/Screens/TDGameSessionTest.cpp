#include "td/Screens/TDGameSession.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDLevelResultWindow.h"

#include "Core/Base/StringConv.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/Graphics.h"

namespace
{
// The HUD's buttons and spell slots and the result window's buttons, as layer
// lists without pixels.
const char* kUiLayers = "<Layers>"
                        "<Layer name=\"button/pause_btn\" x=\"10\" y=\"700\" width=\"40\" "
                        "height=\"40\"/>"
                        "<Layer name=\"button/pause_btn_ac\" x=\"10\" y=\"700\" width=\"40\" "
                        "height=\"40\"/>"
                        "<Layer name=\"button/play_btn\" x=\"60\" y=\"700\" width=\"40\" "
                        "height=\"40\"/>"
                        "<Layer name=\"button/play_btn_ac\" x=\"60\" y=\"700\" width=\"40\" "
                        "height=\"40\"/>"
                        "<Layer name=\"button/speed_btn\" x=\"110\" y=\"700\" width=\"40\" "
                        "height=\"40\"/>"
                        "<Layer name=\"button/speed_btn_ac\" x=\"110\" y=\"700\" width=\"40\" "
                        "height=\"40\"/>"
                        "<Layer name=\"spell/s1\" x=\"300\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"spell/s2\" x=\"360\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"spell/s3\" x=\"420\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"spell/s4\" x=\"480\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"spell/s5\" x=\"540\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"ui/wave_hint\" width=\"64\" height=\"32\"/>"
                        "</Layers>";
const char* kResultLayers = "<Layers>"
                            "<Layer name=\"button/done\" x=\"400\" y=\"500\" "
                            "width=\"100\" height=\"40\"/>"
                            "<Layer name=\"button/restart\" x=\"520\" "
                            "y=\"500\" width=\"100\" height=\"40\"/>"
                            "</Layers>";
constexpr float kFrame = 0.05f;
} // namespace

class TDGameSessionTest : public TDScreenFixture
{
protected:
    void SetUp() override
    {
        mHere = std::make_unique<TDCurrentFolder>(folder.Root());
        folder.Write("td/ui/layers.xml", kUiLayers);
        folder.Write("td/ui_levelresult/layers.xml", kResultLayers);
        folder.Write("td/spots/layers.xml", "<Layers><Layer name=\"spots/s\" width=\"60\" "
                                            "height=\"40\"/></Layers>");
        render = render::test::MakeHeadless(1024, 768);
    }
    void TearDown() override
    {
        session.reset();
        mHere.reset();
    }

    void Begin(const std::string& spots, const std::string& waves = IdleWave(), int budget = 100)
    {
        WriteLevel(Level(spots, waves, budget));
        session = std::make_unique<TDGameSession>(progress, *render);
        ASSERT_TRUE(session->StartLevel(0, 0));
        Frames(1);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            session->Update(kFrame);
    }
    void Click(float x, float y)
    {
        session->OnMouseDown(x, y);
        session->OnMouseUp(x, y);
    }
    // Clicks the item with this value of the open menu, after letting it open.
    void PressItem(int value)
    {
        Frames(5);
        ContextMenu* menu = session->Menu();
        ASSERT_TRUE(menu);
        for (const auto& item : menu->mItems)
            if (item->mValue == value)
                return Click(item->mX, item->mY);
        FAIL() << "no item " << value;
    }
    // Draws one frame of the whole screen; missing art and fonts are left out, never a failure.
    VNResultEnum DrawFrame()
    {
        EXPECT_EQ(render->BeginFrame(), VN_OK);
        VNResultEnum result;
        {
            render::Graphics graphics(*render);
            result = session->Draw(graphics);
        }
        render->EndFrame();
        render->Playback();
        return result;
    }
    TDMap& Map() { return session->Map(); }
    TDSpot& SpotNo(size_t i) { return *Map().mMap.Spots()[i]; }

    std::unique_ptr<render::RenderHeadless> render;
    std::unique_ptr<TDGameSession> session;

private:
    std::unique_ptr<TDCurrentFolder> mHere;
};

TEST_F(TDGameSessionTest, BuildMenuBuildsAndPaysOrStaysOpenWhenTooDear)
{
    Begin(Spot(500, 400));
    Click(500, 400);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mKind, ContextMenu::BuildMenu);
    PressItem(20000); // 500 gold of 100
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mState, ContextMenu::Open);
    EXPECT_TRUE(Map().mTowers.empty());

    PressItem(10000);
    ASSERT_EQ(Map().mTowers.size(), 1u);
    EXPECT_EQ(Map().mStats.mMoney, 30);
    EXPECT_EQ(SpotNo(0).tower, Map().mTowers[0].get());
    Frames(5);
    EXPECT_FALSE(session->Menu()); // closed and gone
}

// The buy menu closes after its item either way; only a spot the player can pay for is bought.
TEST_F(TDGameSessionTest, BuySpotPaysWhenAffordableAndLeavesItUnownedOtherwise)
{
    struct Case
    {
        int gold, gems;
        bool bought;
        int money;
    };
    for (const Case c : {Case{30, 2, false, 100}, Case{30, 0, true, 70}})
    {
        progress.mBoughtSpots.clear();
        Begin(Spot(500, 400, c.gold, c.gems));
        Click(500, 400);
        ASSERT_TRUE(session->Menu());
        EXPECT_EQ(session->Menu()->mKind, ContextMenu::BuySpotMenu);
        PressItem(0);
        ASSERT_TRUE(session->Menu());
        EXPECT_EQ(session->Menu()->mState, ContextMenu::Closing);
        EXPECT_EQ(SpotNo(0).open, c.bought);
        EXPECT_EQ(progress.mBoughtSpots.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(Map().mStats.mMoney, c.money);
    }
}

TEST_F(TDGameSessionTest, ClickingTheSameSpotClosesTheMenuAnotherRemovesIt)
{
    Begin(Spot(500, 400) + Spot(300, 400) + Spot(120, 660));
    Click(500, 400);
    Click(500, 400);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mState, ContextMenu::Closing);
    Frames(5);
    EXPECT_FALSE(session->Menu());

    Click(500, 400);
    Click(300, 400);
    EXPECT_FALSE(session->Menu()); // removed at once, nothing opened
    Click(300, 400);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mSpot, &SpotNo(1));

    Frames(5);
    Click(700, 300); // a press off the items closes it
    Frames(5);
    EXPECT_FALSE(session->Menu());

    Click(120, 660); // bottom-left corner: the arc turns to 0..180
    Frames(5);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(DrawFrame(), VN_OK);
    EXPECT_EQ(session->Menu()->mItems.front()->mAngle, 0.0f);
    EXPECT_EQ(session->Menu()->mItems.back()->mAngle, 180.0f);
}

TEST_F(TDGameSessionTest, TowerMenuOpensOnTheTowerClosesOnItAgainAndSells)
{
    Begin(Spot(500, 400));
    TDTower* tower = Map().BuildTower(10000, SpotNo(0));
    ASSERT_TRUE(tower);
    Click(500, 370); // on the picture, which stands on the spot
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mKind, ContextMenu::TowerMenu);
    EXPECT_EQ(session->Menu()->mTower, tower);
    Click(500, 370);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mState, ContextMenu::Closing);
    Frames(5);
    EXPECT_FALSE(session->Menu());

    Click(500, 370);
    PressItem(0);
    EXPECT_TRUE(Map().mTowers.empty());
    EXPECT_EQ(Map().mStats.mMoney, 65); // 30 left and half of 70 back
    EXPECT_EQ(SpotNo(0).tower, nullptr);
}

TEST_F(TDGameSessionTest, SpeedButtons)
{
    Begin("");
    struct Case
    {
        float x;
        float speed;
    };
    // Pause, play, fast, then the highlighted fast button does nothing.
    const Case cases[] = {{30, 0.0f}, {80, 1.0f}, {130, 2.0f}, {130, 2.0f}, {80, 1.0f}};
    for (const Case& c : cases)
    {
        Click(c.x, 720);
        EXPECT_EQ(Map().mSpeed, c.speed) << c.x;
    }
    session->OnKeyDown('p');
    EXPECT_EQ(Map().mSpeed, 0.0f);
    session->OnKeyDown(input::KEY_ESCAPE); // the in-game menu
    EXPECT_EQ(Map().mState, TDGameSession::kIngameMenu);
    Frames(2);
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(Map().mState, TDMap::Playing);
    EXPECT_EQ(Map().mSpeed, 0.0f); // closing the menu keeps the speed
}

TEST_F(TDGameSessionTest, SpellsArmCastAndCoolDown)
{
    Begin(Spot(500, 400));
    ASSERT_EQ(session->Hud().SpellButtonCount(),
              2u); // ids 0 and 4; 1 to 3 have no spell
    Click(325, 725);
    EXPECT_EQ(Map().mArmedSpell, 0);
    session->OnMouseDown(700, 300);
    EXPECT_EQ(Map().mArmedSpell, -1);
    EXPECT_EQ(Map().SpellCooldown(0), 10.0f);
    EXPECT_TRUE(session->Hud().SpellButton(0)->IsCooling());

    Click(325, 725); // cooling: neither armed nor cast
    EXPECT_EQ(Map().mArmedSpell, -1);

    // The instant spell (id 4, second slot) needs a tower, then casts on the
    // release.
    ASSERT_TRUE(Map().BuildTower(10000, SpotNo(0)));
    Frames(1);
    Click(385, 725);
    EXPECT_EQ(Map().mArmedSpell, -1);
    EXPECT_EQ(Map().SpellCooldown(4), 20.0f);
    EXPECT_TRUE(session->Hud().SpellButton(1)->IsCooling());
}

TEST_F(TDGameSessionTest, ASpellCastOntoATowerDoesNotOpenItsMenu)
{
    Begin(Spot(500, 400));
    ASSERT_TRUE(Map().BuildTower(10000, SpotNo(0)));
    Click(325, 725);
    ASSERT_EQ(Map().mArmedSpell, 0);
    Click(500, 370); // press casts on the tower's picture, release lands on it too
    EXPECT_TRUE(session->Hud().SpellButton(0)->IsCooling());
    EXPECT_FALSE(session->Menu());
    Click(500, 370); // the next click is an ordinary one again
    EXPECT_TRUE(session->Menu());
}

TEST_F(TDGameSessionTest, EarlyWavePaysItsRewardWithAPopup)
{
    Begin("", "<wave spawn=\"-1\" timeout=\"10\"><u id=\"1\" upgrade=\"1\"/></wave>");
    const TDWaves& waves = Map().mWaves;
    ASSERT_EQ(waves.mHint.mMarkers.size(), 1u);
    int reward = static_cast<int>((waves.mHint.mTime - waves.mTimer) * 2.0f);
    ASSERT_GT(reward, 0);
    session->OnMouseDown(10, 100);
    EXPECT_EQ(Map().mStats.mMoney, 100 + reward);
    EXPECT_TRUE(waves.mHint.mMarkers.empty());
    ASSERT_EQ(session->Popups().Popups().size(), 1u);
    const Popup& popup = *session->Popups().Popups()[0];
    EXPECT_EQ(popup.mKind, Popup::Money);
    EXPECT_EQ(popup.mX, 10.0f);
    EXPECT_EQ(popup.mY, 100.0f);
    EXPECT_EQ(popup.mText, u"+ " + base::FromUtf8(std::to_string(reward)));
    EXPECT_EQ(DrawFrame(), VN_OK);
}

// A level without waves is won in its first step; a lost one is ended by hand.
TEST_F(TDGameSessionTest, ResultWindowCommands)
{
    struct Case
    {
        bool victory;
        float x; // "done" or "restart"
    };
    for (const Case c : {Case{true, 520}, Case{true, 450}, Case{false, 450}})
    {
        Begin("", IdleWave()); // a level without waves is refused, never won
        if (c.victory)
            Map().OnVictory();
        else
        {
            Map().mLives = 0.0f;
            Map().OnDefeat();
        }
        Frames(2);
        EXPECT_EQ(Map().mState, c.victory ? TDMap::Won : TDMap::Lost);
        ASSERT_EQ(session->Hud().Windows().size(), 1u);
        auto* window = dynamic_cast<HUDLevelResultWindow*>(session->Hud().TopWindow());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Values().victory, c.victory);
        if (!c.victory)
        {
            EXPECT_EQ(progress.mLevels.size(), 1u); // the defeat is kept too
        }

        Click(c.x + 10, 520);
        EXPECT_EQ(Map().mState, TDMap::Playing);
        EXPECT_TRUE(session->Hud().Windows().empty());
        EXPECT_EQ(Map().mEpisode, 0); // no second level here: the first one again
        EXPECT_EQ(Map().mLevel, 0);
    }
}
