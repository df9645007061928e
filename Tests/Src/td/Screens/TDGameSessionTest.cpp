#include "td/Screens/TDGameSession.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDLevelResultWindow.h"
#include "td/Screens/HUDModalInput.h"
#include "td/Screens/HUDProfiles.h"
#include "td/Screens/HUDShopWindow.h"
#include "td/TDProgressProfile.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderHeadless.h"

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
// The shop's two exit buttons share one place; the shop shows one of them.
const char* kShopLayers =
    "<Layers>"
    "<Layer name=\"button/return_ac\" x=\"800\" y=\"650\" width=\"80\" height=\"80\"/>"
    "<Layer name=\"button/back_ac\" x=\"800\" y=\"650\" width=\"80\" height=\"80\"/>"
    "<Layer name=\"item_plate/Layer_1\" x=\"172\" y=\"178\" width=\"616\" height=\"95\"/>"
    "<Layer name=\"item_plate/buy_in\" x=\"712\" y=\"216\" width=\"68\" height=\"50\"/>"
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
        folder.Write("td/shop/layers.xml", kShopLayers);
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
    void WriteLevelFile(int episode, int level, const std::string& text)
    {
        folder.Write(TDMap::LevelFileName(episode, level), text);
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
    const TDSpot& SpotNo(size_t i) { return *Map().LevelMap().Spots()[i]; }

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
    EXPECT_TRUE(Map().Towers().empty());

    PressItem(10000);
    ASSERT_EQ(Map().Towers().size(), 1u);
    EXPECT_EQ(Map().Stats().mMoney, 30);
    EXPECT_EQ(SpotNo(0).tower, Map().Towers()[0]);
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
        EXPECT_EQ(Map().Stats().mMoney, c.money);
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

    Click(120, 660); // bottom-left corner: the towers keep their sides
    Frames(5);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(DrawFrame(), VN_OK);
    EXPECT_EQ(session->Menu()->mItems.front()->mAngle, 270.0f);
    EXPECT_EQ(session->Menu()->mItems.back()->mAngle, 180.0f);
}

TEST_F(TDGameSessionTest, TowerMenuOpensOnTheTowerClosesOnItAgainAndSells)
{
    Begin(Spot(500, 400));
    const TDTower* tower = Map().BuildTower(10000, SpotNo(0));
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
    EXPECT_TRUE(Map().Towers().empty());
    EXPECT_EQ(Map().Stats().mMoney, 65); // 30 left and half of 70 back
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
        EXPECT_EQ(Map().Speed(), c.speed) << c.x;
    }
    session->OnKeyDown('p');
    EXPECT_EQ(Map().Speed(), 0.0f);
    session->OnKeyDown(input::KEY_ESCAPE); // the in-game menu
    EXPECT_EQ(session->Screen(), ScreenState::IngameMenu);
    Frames(2);
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_EQ(Map().Speed(), 0.0f); // closing the menu keeps the speed
}

// Escape takes back the last thing the player opened before it opens the game menu.
TEST_F(TDGameSessionTest, EscapeClosesTheRingMenuThenDisarmsTheSpellThenOpensTheGameMenu)
{
    Begin(Spot(500, 400));
    Click(500, 400);
    Frames(5);
    ASSERT_TRUE(session->Menu());
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mState, ContextMenu::Closing);
    Frames(5);
    EXPECT_FALSE(session->Menu());

    Click(325, 725);
    ASSERT_EQ(Map().ArmedSpell(), 0);
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(Map().ArmedSpell(), -1);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::IngameMenu);
}

TEST_F(TDGameSessionTest, SpellsArmCastAndCoolDown)
{
    Begin(Spot(500, 400));
    ASSERT_EQ(session->Hud().SpellButtonCount(),
              2u); // ids 0 and 4; 1 to 3 have no spell
    Click(325, 725);
    EXPECT_EQ(Map().ArmedSpell(), 0);
    session->OnMouseDown(700, 300);
    EXPECT_EQ(Map().ArmedSpell(), -1);
    EXPECT_EQ(Map().SpellCooldown(0), 10.0f);
    EXPECT_TRUE(session->Hud().SpellButton(0)->IsCooling());

    Click(325, 725); // cooling: neither armed nor cast
    EXPECT_EQ(Map().ArmedSpell(), -1);

    // The instant spell (id 4, second slot) needs a tower, then casts on the
    // release.
    ASSERT_TRUE(Map().BuildTower(10000, SpotNo(0)));
    Frames(1);
    Click(385, 725);
    EXPECT_EQ(Map().ArmedSpell(), -1);
    EXPECT_EQ(Map().SpellCooldown(4), 20.0f);
    EXPECT_TRUE(session->Hud().SpellButton(1)->IsCooling());
}

// The armed spell's button carries the "active" effect while the spell waits for its target.
TEST_F(TDGameSessionTest, TheArmedSpellsButtonGlowsUntilItIsCastOrPutDown)
{
    struct Particles
    {
        ~Particles() { render::ParticleSystem::Destroy(); }
    } particlesGone;
    render::ParticleSystem& particles = render::ParticleSystem::Instance();
    particles.SetImageLoader(render::test::BlankAtlas);
    ASSERT_EQ(particles.LoadText("ptc 1\natlas fx.png 16 16\n  frame dot 0 0 8 8\nend\n"
                                 "emitter active\n  loop loop\n  particles p\n    rate 10\n    life 0.5\n"
                                 "    frame dot\n  end\nend\n",
                                 "hud.ptc", *render),
              VN_OK);
    Begin("");
    EXPECT_EQ(session->Hud().ArmedGlow(), nullptr);
    for (const bool cast : {true, false})
    {
        Click(325, 725);
        Frames(1);
        const TDEffect* glow = session->Hud().ArmedGlow();
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->Name(), "active");
        EXPECT_EQ(glow->Position().x, 325.0f); // the first slot's centre
        EXPECT_EQ(glow->Position().y, 725.0f);
        EXPECT_EQ(DrawFrame(), VN_OK);
        if (cast)
            session->OnMouseDown(700, 300);
        else
            session->OnKeyDown(input::KEY_ESCAPE);
        Frames(1);
        EXPECT_EQ(session->Hud().ArmedGlow(), nullptr);
        session->Hud().ResetSpellCooldowns();
        Map().ResetSpellCooldowns();
    }
}

TEST_F(TDGameSessionTest, ASpellCastOntoATowerDoesNotOpenItsMenu)
{
    Begin(Spot(500, 400));
    ASSERT_TRUE(Map().BuildTower(10000, SpotNo(0)));
    Click(325, 725);
    ASSERT_EQ(Map().ArmedSpell(), 0);
    Click(500, 370); // press casts on the tower's picture, release lands on it too
    EXPECT_TRUE(session->Hud().SpellButton(0)->IsCooling());
    EXPECT_FALSE(session->Menu());
    Click(500, 370); // the next click is an ordinary one again
    EXPECT_TRUE(session->Menu());
}

TEST_F(TDGameSessionTest, EarlyWavePaysItsRewardWithAPopup)
{
    Begin("", "<wave spawn=\"-1\"><u id=\"1\" upgrade=\"1\"/></wave>"
              "<wave spawn=\"-1\" timeout=\"10\"><u id=\"1\" upgrade=\"1\"/></wave>");
    const TDWaves& waves = Map().Waves();
    // The first wave waits for its start, which pays nothing; the second one can be called early.
    ASSERT_EQ(waves.Hint().mMarkers.size(), 1u);
    session->OnMouseDown(10, 100);
    EXPECT_EQ(Map().Stats().mMoney, 100);
    EXPECT_TRUE(session->Popups().Popups().empty());
    Frames(1);
    for (const auto& unit : Map().SetUpWorld().Units())
        unit->mHealth = 0.0f;
    Frames(5);
    ASSERT_EQ(waves.FinishedGroups(), 1);
    ASSERT_EQ(waves.Hint().mMarkers.size(), 1u);
    const int before = Map().Stats().mMoney;
    int reward = static_cast<int>((waves.Hint().mTime - waves.Timer()) * 2.0f);
    ASSERT_GT(reward, 0);
    session->OnMouseDown(10, 100);
    EXPECT_EQ(Map().Stats().mMoney, before + reward);
    EXPECT_TRUE(waves.Hint().mMarkers.empty());
    ASSERT_FALSE(session->Popups().Popups().empty());
    const Popup& popup = *session->Popups().Popups().back(); // after the first wave's kill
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
        progress.mLevels.clear();
        Begin("", IdleWave()); // a level without waves is refused, never won
        if (c.victory)
            Map().SetUpEnd(TDMap::Victory);
        else
        {
            Map().SetUpLives(0.0f, Map().MaxLives());
            Map().SetUpEnd(TDMap::Defeat);
        }
        Frames(2);
        EXPECT_EQ(Map().State(), c.victory ? TDMap::Won : TDMap::Lost);
        ASSERT_EQ(session->Hud().Windows().size(), 1u);
        auto* window = dynamic_cast<HUDLevelResultWindow*>(session->Hud().TopWindow());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Values().victory, c.victory);
        if (!c.victory)
        {
            EXPECT_EQ(progress.mLevels.size(), 1u); // the defeat is kept too
        }

        WriteLevelFile(0, 1, Level("", IdleWave()));
        Click(c.x + 10, 520);
        if (c.x == 450)
        {
            // "done" leads through the shop, whose "return" goes on.
            EXPECT_EQ(session->Screen(), ScreenState::Shop);
            Frames(1);
            auto* shop = dynamic_cast<HUDShopWindow*>(session->Hud().TopWindow());
            ASSERT_TRUE(shop);
            EXPECT_EQ(shop->Origin(), 1);
            Click(840, 690);
        }
        EXPECT_EQ(session->Screen(), ScreenState::Playing);
        EXPECT_TRUE(session->Hud().Windows().empty());
        // "done" after a victory goes on to the next level; "restart" and a defeat play it again.
        const bool onwards = c.victory && c.x == 450;
        EXPECT_EQ(Map().Episode(), 0);
        EXPECT_EQ(Map().Level(), onwards ? 1 : 0);
    }
}

// The screens around the levels, over layer lists without pixels.
class TDScreenFlowTest : public TDGameSessionTest
{
protected:
    void SetUp() override
    {
        TDGameSessionTest::SetUp();
        folder.Write("td/main_menu/layers.xml",
                     "<Layers>"
                     "<Layer name=\"button/b2_normal\" width=\"300\" height=\"100\"/>"
                     "<Layer name=\"button/b2_play/pos\" x=\"362\" y=\"300\" "
                     "width=\"300\" height=\"100\"/>"
                     "<Layer name=\"button/b1_normal\" width=\"200\" height=\"60\"/>"
                     "<Layer name=\"button/b1_cloze/pos\" x=\"412\" y=\"600\" "
                     "width=\"200\" height=\"60\"/>"
                     "<Layer name=\"button/b1_url/pos\" x=\"412\" y=\"500\" "
                     "width=\"200\" height=\"60\"/>"
                     "</Layers>");
        folder.Write(
            "td/episode_select/layers.xml",
            "<Layers><Layer name=\"button/back\" x=\"20\" y=\"680\" width=\"120\" height=\"60\"/></Layers>");
        folder.Write("td/level_select/layers.xml",
                     "<Layers><Layer name=\"button/back\" x=\"20\" y=\"680\" width=\"120\" height=\"60\"/>"
                     "<Layer name=\"plate/incomplete\" width=\"110\" height=\"110\"/></Layers>");
        folder.Write("td/data/ingame/layers.xml", kIngameLayers);
        // The message box and the questions: "cancel" and "ok".
        folder.Write("td/data/mm/layers.xml",
                     "<Layers><Layer name=\"button/b5_normal\" width=\"200\" height=\"60\"/>"
                     "<Layer name=\"button/b5_cancel/pos\" x=\"524\" y=\"460\" width=\"200\" height=\"60\"/>"
                     "<Layer name=\"button/b5_ok/pos\" x=\"300\" y=\"460\" width=\"200\" height=\"60\"/>"
                     "</Layers>");
        folder.Write("logo/logo.ini", "l;a.png\n");
        for (int level : {0, 1, 19})
            for (int episode : {0, 1})
                WriteLevelFile(episode, level, Level("", IdleWave()));
        WriteData();
        hooks.music = [this](const std::string& track) { music.push_back(track); };
        hooks.quit = [this] { ++quits; };
        hooks.openUrl = [this](const std::string& file) { urls.push_back(file); };
        session = std::make_unique<TDGameSession>(progress, *render, hooks);
    }
    void Release(float x, float y)
    {
        Frames(1); // a window pushed by the last command joins the stack
        Click(x, y);
        Frames(1);
    }
    // Ends the running level with a victory or a defeat and lets the result window open.
    void EndLevel(bool victory)
    {
        if (victory)
            Map().SetUpEnd(TDMap::Victory);
        else
            Map().SetUpEnd(TDMap::Defeat);
        Frames(2);
    }
    static constexpr const char* kIngameLayers =
        "<Layers>"
        "<Layer name=\"button/b3_normal\" width=\"200\" height=\"60\"/>"
        "<Layer name=\"button/b3_resume/pos\" x=\"412\" y=\"200\" "
        "width=\"200\" height=\"60\"/>"
        "<Layer name=\"button/b3_restart/pos\" x=\"412\" y=\"280\" "
        "width=\"200\" height=\"60\"/>"
        "<Layer name=\"button/b3_levels/pos\" x=\"412\" y=\"360\" "
        "width=\"200\" height=\"60\"/>"
        "<Layer name=\"button/b3_mmenu/pos\" x=\"412\" y=\"440\" "
        "width=\"200\" height=\"60\"/>"
        "</Layers>";
    TDSessionHooks hooks;
    std::vector<std::string> music;
    std::vector<std::string> urls;
    int quits = 0;
};

TEST_F(TDScreenFlowTest, FromTheSplashThroughTheMenusIntoTheFirstLevel)
{
    session->ShowSplash();
    EXPECT_EQ(session->Screen(), ScreenState::Splash);
    Frames(1);
    Click(10, 10); // the only picture: done
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
    EXPECT_EQ(session->ReturnTo(), u"mmenu");
    Release(512, 530);
    EXPECT_EQ(urls, std::vector<std::string>{"website.url"});
    Release(512, 350); // play
    EXPECT_EQ(session->Screen(), ScreenState::EpisodeSelect);
    Release(600, 300); // the second episode is locked for a new player, who is told what opens it
    EXPECT_EQ(session->Screen(), ScreenState::Message);
    Frames(1);
    session->OnKeyDown(input::KEY_RETURN);
    EXPECT_EQ(session->Screen(), ScreenState::EpisodeSelect);
    Release(300, 300);
    EXPECT_EQ(session->Screen(), ScreenState::LevelSelect);
    EXPECT_EQ(session->ReturnTo(), u"levels");
    Release(220, 240); // level 2: not open yet, and said so
    EXPECT_EQ(session->Screen(), ScreenState::Message);
    Frames(1);
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::LevelSelect);
    Release(100, 240);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_EQ(Map().Episode(), 0);
    EXPECT_EQ(Map().Level(), 0);
    EXPECT_EQ(Map().State(), TDMap::Playing);
    EXPECT_TRUE(session->Hud().Windows().empty());
    EXPECT_EQ(music.back(), TDGameSession::kLevelMusic);
    EXPECT_EQ(std::count(music.begin(), music.end(), TDGameSession::kMenuMusic), 3); // splash, menu, levels
}

TEST_F(TDScreenFlowTest, BackButtonsAndQuit)
{
    session->ShowMainMenu();
    Release(512, 350);
    Release(50, 700); // back from the episodes
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
    Release(512, 350);
    Release(300, 300);
    Release(50, 700); // back from the levels
    EXPECT_EQ(session->Screen(), ScreenState::EpisodeSelect);
    Release(50, 700);
    Release(512, 630); // without a dialog slot (tools) quitting asks nothing
    EXPECT_EQ(quits, 1);
    Release(20, 740); // the profile strip: progress kept in memory has no profiles, so the menu stays
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
}

// Escape on each screen does what its way back does; the main menu's way back is quitting.
TEST_F(TDScreenFlowTest, EscapeLeavesEveryScreenAsItsWayBackDoes)
{
    auto escape = [&]
    {
        Frames(1);
        session->OnKeyDown(input::KEY_ESCAPE);
        Frames(1);
        return session->Screen();
    };
    session->ShowSplash();
    EXPECT_EQ(escape(), ScreenState::MainMenu);
    Release(512, 350);
    ASSERT_EQ(session->Screen(), ScreenState::EpisodeSelect);
    EXPECT_EQ(escape(), ScreenState::MainMenu);
    Release(512, 350);
    Release(300, 300);
    ASSERT_EQ(session->Screen(), ScreenState::LevelSelect);
    EXPECT_EQ(escape(), ScreenState::EpisodeSelect);
    EXPECT_EQ(escape(), ScreenState::MainMenu);
    session->Hud().CloseTop();
    session->ShowShop(TDGameSession::ShopOrigin::Menu);
    session->Hud().mBlockShop = 1; // the tutorial holds the shop: Escape too
    EXPECT_EQ(escape(), ScreenState::Shop);
    session->Hud().mBlockShop = 0;
    EXPECT_EQ(escape(), ScreenState::MainMenu);
    EXPECT_EQ(quits, 0);
    escape();
    EXPECT_EQ(quits, 1);

    session->StartLevel(0, 0);
    EndLevel(true);
    ASSERT_EQ(session->Screen(), ScreenState::Won);
    EXPECT_EQ(escape(), ScreenState::Shop);    // as "done"
    EXPECT_EQ(escape(), ScreenState::Playing); // "return": on to the next level
    EXPECT_EQ(Map().Level(), 1);
    EXPECT_TRUE(session->Hud().Windows().empty());
}

// Leaving a level that is being played asks first; a finished one is left at once.
TEST_F(TDScreenFlowTest, LeavingARunningLevelAndQuittingAsk)
{
    std::unique_ptr<HUDWindow> dialog;
    hooks.dialog = [&](std::unique_ptr<HUDWindow> d) { dialog = std::move(d); };
    session = std::make_unique<TDGameSession>(progress, *render, hooks);
    for (const float y : {470.0f, 390.0f}) // main menu, level map
    {
        session->StartLevel(0, 0);
        Frames(1);
        session->OnKeyDown(input::KEY_ESCAPE);
        Release(512, y);
        ASSERT_NE(dialog, nullptr) << y;
        EXPECT_EQ(session->Screen(), ScreenState::IngameMenu);
        dialog->OnKeyDown(input::KEY_ESCAPE); // no: the game menu stays
        EXPECT_EQ(session->Screen(), ScreenState::IngameMenu);
        dialog.reset();
        Release(512, y);
        ASSERT_NE(dialog, nullptr);
        dialog->OnKeyDown(input::KEY_RETURN);
        EXPECT_EQ(session->Screen(), y == 470.0f ? ScreenState::MainMenu : ScreenState::LevelSelect);
        dialog.reset();
    }
    Frames(1);
    session->Hud().CloseAllWindows();
    session->ShowMainMenu();
    Release(512, 630); // quit
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(quits, 0);
    dialog->OnKeyDown(input::KEY_RETURN);
    EXPECT_EQ(quits, 1);
}

TEST_F(TDScreenFlowTest, TheWebButtonShowsOnlyForARealAddress)
{
    for (const bool works : {true, false})
    {
        hooks.urlWorks = [&](const std::string& file)
        {
            EXPECT_EQ(file, "website.url");
            return works;
        };
        session = std::make_unique<TDGameSession>(progress, *render, hooks);
        session->ShowMainMenu();
        urls.clear();
        Release(512, 530);
        EXPECT_EQ(urls.size(), works ? 1u : 0u);
    }
}

TEST_F(TDScreenFlowTest, StartingALevelShowsTheLoadingPictureFirst)
{
    std::vector<ScreenState> shownIn;
    hooks.loading = [&] { shownIn.push_back(session->Screen()); };
    session = std::make_unique<TDGameSession>(progress, *render, hooks);
    session->StartLevel(0, 0);
    session->RestartLevel();
    EXPECT_EQ(shownIn, (std::vector<ScreenState>{ScreenState::Loading, ScreenState::Loading}));
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
}

TEST_F(TDScreenFlowTest, TheNextLevelRule)
{
    struct Case
    {
        int episode, level;
        bool victory;
        ScreenState screen;
        int nextEpisode, nextLevel;
    };
    const Case cases[] = {
        {0, 0, true, ScreenState::Playing, 0, 1},   {0, 19, true, ScreenState::Playing, 1, 0},
        {1, 19, true, ScreenState::MainMenu, 0, 0}, {1, 19, false, ScreenState::Playing, 1, 19},
        {0, 1, false, ScreenState::Playing, 0, 1},
    };
    for (const Case& c : cases)
    {
        session->StartLevel(c.episode, c.level);
        Frames(1);
        EndLevel(c.victory);
        ASSERT_EQ(session->Screen(), c.victory ? ScreenState::Won : ScreenState::Lost);
        session->NextLevel();
        EXPECT_EQ(session->Screen(), c.screen) << c.episode << "/" << c.level;
        EXPECT_EQ(session->Episode(), c.nextEpisode) << c.episode << "/" << c.level;
        EXPECT_EQ(session->Level(), c.nextLevel) << c.episode << "/" << c.level;
        EXPECT_EQ(session->LastOutcome(), TDGameSession::Outcome::None);
        session->NextLevel(); // once the next level has started, "return" does nothing more
        EXPECT_EQ(session->Episode(), c.nextEpisode);
        EXPECT_EQ(session->Level(), c.nextLevel);
    }
}

TEST_F(TDScreenFlowTest, InGameMenuRoutesAndTheLevelStandsStillUnderIt)
{
    struct Case
    {
        float y;
        ScreenState screen;
    };
    // resume, restart, levels, main menu
    const Case cases[] = {{230, ScreenState::Playing},
                          {310, ScreenState::Playing},
                          {390, ScreenState::LevelSelect},
                          {470, ScreenState::MainMenu}};
    for (const Case& c : cases)
    {
        session->StartLevel(0, 0);
        Frames(1);
        Map().SetSpeed(2.0f);
        session->OnFocusLost();
        EXPECT_EQ(session->Screen(), ScreenState::IngameMenu);
        const float time = Map().GameTime();
        Frames(10);
        EXPECT_EQ(Map().GameTime(), time);
        Release(512, c.y);
        EXPECT_EQ(session->Screen(), c.screen) << c.y;
    }
    // Resuming keeps the speed chosen before the menu opened.
    session->StartLevel(0, 0);
    Map().SetSpeed(2.0f);
    session->OnKeyDown(input::KEY_ESCAPE);
    Release(512, 230);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_EQ(Map().Speed(), 2.0f);
}

TEST_F(TDScreenFlowTest, TheUnlockMessageHoldsTheLevelUntilItsLastItem)
{
    folder.Write("td/unlocks.csv", "0;0;10000,3000\n");
    folder.Write("td/data/message/layers.xml",
                 "<Layers><Layer name=\"icons/id10000\" x=\"460\" y=\"260\" width=\"100\" height=\"100\"/>"
                 "<Layer name=\"icons/id3000\" x=\"460\" y=\"260\" width=\"100\" height=\"100\"/>"
                 "<Layer name=\"button/ok\" x=\"432\" y=\"480\" width=\"160\" height=\"60\"/></Layers>");
    WriteLevelFile(0, 0, Level(Spot(510, 500), IdleWave()));
    session = std::make_unique<TDGameSession>(progress, *render, hooks); // reads the unlock table
    session->StartLevel(0, 0);
    EXPECT_EQ(session->Screen(), ScreenState::UnlockMessage);
    EXPECT_EQ(Map().Speed(), 0.0f);
    Frames(5);
    EXPECT_EQ(Map().GameTime(), 0.0f);
    Click(500, 500); // the second item: a press and its release show one item, not two
    EXPECT_EQ(session->Screen(), ScreenState::UnlockMessage);
    Click(500, 500); // the last: the release falls on the spot under the button, which stays shut
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_FALSE(session->Menu());
    EXPECT_EQ(Map().Speed(), 1.0f);
    Frames(1);
    EXPECT_TRUE(session->Hud().Windows().empty());
    EXPECT_GT(Map().GameTime(), 0.0f);
    Click(510, 500);
    EXPECT_TRUE(session->Menu()); // the spot is there and answers an ordinary click

    // Shown once per profile: a retry goes straight on, N shows it again and Escape closes it.
    session->RestartLevel();
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    session->OnKeyDown('n');
    EXPECT_EQ(session->Screen(), ScreenState::UnlockMessage);
    EXPECT_EQ(Map().Speed(), 0.0f);
    Frames(1);
    session->OnKeyDown(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_EQ(Map().Speed(), 1.0f);

    // Closed in the frame it opened (a scripted player does this): no message is left over the level.
    progress.mTutorialParams.clear(); // a new profile
    session->StartLevel(0, 0);
    ASSERT_EQ(session->Screen(), ScreenState::UnlockMessage);
    session->CloseUnlockMessage();
    Frames(1);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_TRUE(session->Hud().Windows().empty());
}

TEST_F(TDScreenFlowTest, ADialogHoldsTheRunningLevelUntilAnswered)
{
    session->StartLevel(0, 0);
    ASSERT_EQ(session->Screen(), ScreenState::Playing);
    Frames(2);
    const float before = Map().GameTime();
    EXPECT_GT(before, 0.0f);
    session->SetHeldByDialog(true);
    Frames(5);
    EXPECT_EQ(Map().GameTime(), before);
    session->SetHeldByDialog(false);
    Frames(1);
    EXPECT_GT(Map().GameTime(), before);
}

TEST_F(TDScreenFlowTest, FullScreenScreensHideTheLevel)
{
    auto drawn = [&]
    {
        const size_t before = render->mCalls.size();
        EXPECT_EQ(DrawFrame(), VN_OK);
        return render->mCalls.size() - before;
    };
    session->ShowMainMenu();
    Frames(1);
    drawn(); // the first frame also sets the renderer up
    const size_t menuAlone = drawn();
    session->StartLevel(0, 0);
    Frames(1);
    EXPECT_GT(drawn(), 0u);
    session->ShowMainMenu();
    Frames(1);
    EXPECT_EQ(drawn(), menuAlone); // nothing of the level under it
}

// A slow machine's long frames play the level as short ones do: the rules step in short slices.
TEST_F(TDGameSessionTest, LongFramesPlayTheLevelLikeShortOnes)
{
    const std::string waves =
        "<wave spawn=\"-1\" timeout=\"1\"><u id=\"1\" upgrade=\"1\"/><u id=\"1\" upgrade=\"1\"/>"
        "<u id=\"1\" upgrade=\"1\"/></wave>";
    auto play = [&](float frame)
    {
        progress.mLevels.clear();
        Begin(Spot(300, 160), waves);
        EXPECT_TRUE(Map().BuildTower(10000, SpotNo(0)));
        EXPECT_TRUE(Map().ForceWave()); // the first wave's start
        for (int i = 0; i < int(60.0f / frame) && Map().State() == TDMap::Playing; ++i)
            session->Update(frame);
        return std::make_pair(Map().UnitsKilled(), Map().Lives());
    };
    const auto smooth = play(0.02f);
    EXPECT_GT(smooth.first, 0);
    EXPECT_EQ(play(TDGameSession::kMaxFrame), smooth);
}

// Time the process did not run is not played at once: a frame advances the level at most
// kMaxFrame, and after a long gap the level waits under its menu.
TEST_F(TDGameSessionTest, ALongGapPausesTheLevelAndAFrameAdvancesItAtMostTheCap)
{
    Begin(Spot(300, 160), "<wave spawn=\"-1\" timeout=\"1000\"><u id=\"1\" upgrade=\"1\"/></wave>");
    session->Update(5.0f); // the level's loading and first drawing: not a gap
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    session->Update(0.02f);
    float time = Map().GameTime();
    session->Update(0.9f); // slow, but no gap
    EXPECT_FLOAT_EQ(Map().GameTime() - time, TDGameSession::kMaxFrame);
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    time = Map().GameTime();
    session->Update(60.0f);
    EXPECT_EQ(session->Screen(), ScreenState::IngameMenu);
    EXPECT_EQ(Map().GameTime(), time);
    EXPECT_EQ(Map().Lives(), 25.0f);
}

TEST_F(TDScreenFlowTest, TheShopReturnsWhereItWasOpenedFrom)
{
    for (const bool fromLevels : {false, true})
    {
        if (fromLevels)
            session->ShowLevelSelect();
        else
            session->ShowMainMenu();
        Frames(1);
        session->Hud().CloseTop();
        session->ShowShop(TDGameSession::ShopOrigin::Menu);
        EXPECT_EQ(session->Screen(), ScreenState::Shop);
        // While the tutorial holds the shop its exit does nothing.
        session->Hud().mBlockShop = 1;
        Release(840, 690);
        EXPECT_EQ(session->Screen(), ScreenState::Shop);
        session->Hud().mBlockShop = 0;
        Release(840, 690); // back
        EXPECT_EQ(session->Screen(), fromLevels ? ScreenState::LevelSelect : ScreenState::MainMenu);
        ASSERT_EQ(session->Hud().Windows().size(), 1u);
        session->Hud().CloseTop();
    }
}

// From a menu the shop has the menu's picture under it, never the level last played.
TEST_F(TDScreenFlowTest, TheShopFromAMenuHidesTheLevelLeftBefore)
{
    session->StartLevel(0, 0);
    Frames(1);
    EndLevel(true);
    Release(460, 520); // done: the shop over the level it ended
    ASSERT_EQ(session->Screen(), ScreenState::Shop);
    EXPECT_TRUE(session->LevelShows());
    EXPECT_EQ(DrawFrame(), VN_OK);
    session->Hud().CloseTop();
    session->ShowMainMenu();
    Frames(1);
    session->Hud().CloseTop();
    session->ShowShop(TDGameSession::ShopOrigin::Menu);
    Frames(1);
    EXPECT_FALSE(session->LevelShows());
    EXPECT_EQ(DrawFrame(), VN_OK);
    Release(840, 690); // back: the main menu, and no backdrop left over anything
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
    session->Hud().CloseTop();
    session->StartLevel(0, 0);
    EXPECT_TRUE(session->LevelShows());
}

TEST_F(TDScreenFlowTest, BuyingInTheShopKeepsTheLevelsGemsEqualToTheProfile)
{
    folder.Write("td/upgrades.xml", "<upgrades><upgrade id=\"112\" section=\"0\" icon=\"war_chest\">"
                                    "<targets><target id=\"-1\"/></targets><steps>"
                                    "<step cost_r=\"4\"><attributes><p name=\"startBudget\" value=\"10\"/>"
                                    "</attributes></step></steps></upgrade></upgrades>");
    progress.mGems = 9;
    session = std::make_unique<TDGameSession>(progress, *render, hooks);
    session->StartLevel(0, 0);
    Frames(1);
    const int budget = Map().Stats().mStartMoney;
    EndLevel(true);
    Release(460, 520); // done
    ASSERT_EQ(session->Screen(), ScreenState::Shop);
    Release(746, 241); // the first plate's buy button
    EXPECT_EQ(progress.UpgradeLevel(112), 0);
    EXPECT_EQ(progress.Gems(), 5);
    EXPECT_EQ(Map().Stats().mGems, 5);
    Release(840, 690); // return: the next level starts with the bought step
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_EQ(Map().Level(), 1);
    EXPECT_EQ(Map().Stats().mStartMoney, budget + budget / 10);
}

TEST_F(TDScreenFlowTest, WithoutItsLayoutTheShopIsPassedBy)
{
    std::filesystem::remove_all(std::filesystem::path(folder.Root()) / "td/shop");
    session->StartLevel(0, 1);
    Frames(1);
    EndLevel(false);
    Release(460, 520); // done after a defeat: the shop cannot open, the level is played again
    EXPECT_EQ(session->Screen(), ScreenState::Playing);
    EXPECT_EQ(Map().Level(), 1);
    session->ShowShop(TDGameSession::ShopOrigin::Menu);
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
}

// The profile screens over a profiles file of the test's own, through the game's profile progress.
class TDProfileFlowTest : public TDScreenFlowTest
{
protected:
    void SetUp() override
    {
        TDScreenFlowTest::SetUp();
        session.reset();
        auto at = [](const std::string& name, int x, int y)
        {
            return "<Layer name=\"button/" + name + "/pos\" x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(y) + "\" width=\"200\" height=\"60\"/>";
        };
        std::string profiles = "<Layers><Layer name=\"button/b1_normal\" width=\"200\" height=\"60\"/>"
                               "<Layer name=\"button/b4_normal\" width=\"200\" height=\"60\"/>" +
                               at("b1_create", 100, 600) + at("b1_rename", 310, 600) +
                               at("b1_delete", 520, 600) + at("b1_back", 730, 600) +
                               at("b1_confirm", 730, 680);
        for (int i = 1; i <= 5; ++i)
            profiles += at("b4_p" + std::to_string(i), 412, 20 + i * 80) + "<Layer name=\"text/profile" +
                        std::to_string(i) + "\" x=\"412\" y=\"" + std::to_string(20 + i * 80) +
                        "\" width=\"200\" height=\"60\"/>";
        folder.Write("td/data/profiles/layers.xml", profiles + "</Layers>");
        folder.Write("td/data/mm/layers.xml",
                     "<Layers><Layer name=\"input\" x=\"300\" y=\"300\" width=\"424\" "
                     "height=\"60\"/><Layer name=\"button/b5_normal\" width=\"200\" "
                     "height=\"60\"/>" +
                         at("b5_cancel", 524, 460) + at("b5_ok", 300, 460) + "</Layers>");
        file::Profiles::Destroy();
        file::Profiles::Instance().SetPath(
            base::FromUtf8((std::filesystem::path(folder.Root()) / "profiles.xml").string()));
        file::Profiles::Instance().Load();
        profile = std::make_unique<TDProgressProfile>();
        hooks.dialog = [this](std::unique_ptr<HUDWindow> d) { dialog = std::move(d); };
        hooks.profileChanged = [this] { ++profileChanges; };
        session = std::make_unique<TDGameSession>(*profile, *render, hooks);
        session->ShowMainMenu();
        Frames(1);
    }
    void TearDown() override
    {
        TDScreenFlowTest::TearDown();
        profile.reset();
        file::Profiles::Destroy();
    }
    void Type(WStringView text)
    {
        Frames(1);
        for (WChar c : text)
            session->Hud().OnChar(c);
    }
    void Key(int key)
    {
        Frames(1);
        session->OnKeyDown(key);
        Frames(1);
    }
    std::vector<WString> Listed() { return profile->Progress().GetOtherNames(); }

    std::unique_ptr<TDProgressProfile> profile;
    std::unique_ptr<HUDWindow> dialog;
    int profileChanges = 0;
};

TEST_F(TDProfileFlowTest, PlayingUnnamedAsksForANameFirstAndCancelReturnsToTheMenu)
{
    Release(512, 350); // play
    EXPECT_EQ(session->Screen(), ScreenState::NameInput);
    EXPECT_EQ(session->ReturnTo(), u"mmenu");
    Key(input::KEY_ESCAPE);
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
    ASSERT_EQ(session->Hud().Windows().size(), 1u); // the main menu, still there

    Release(512, 350);
    Frames(1);
    auto* input = dynamic_cast<HUDModalInput*>(session->Hud().TopWindow());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetInputText(), u"???1"); // the suggestion (no strings here), selected
    Type(u"Ann");                              // replaces it
    Key(input::KEY_RETURN);
    EXPECT_EQ(session->Screen(), ScreenState::EpisodeSelect);
    EXPECT_EQ(profile->PlayerName(), u"Ann");
    // The nameless profile became Ann's: none is left behind in the file.
    EXPECT_EQ(file::Profiles::Instance().List(), std::vector<WString>{u"Ann"});
    EXPECT_EQ(Listed(), std::vector<WString>{u"Ann"});
    EXPECT_EQ(session->Hud().Windows().size(), 1u); // the episodes only
    EXPECT_EQ(profileChanges, 1);
}

TEST_F(TDProfileFlowTest, ProfilesAreCreatedUpToFiveThenTheMessageSaysSo)
{
    Release(20, 740); // the profile strip of the main menu
    ASSERT_EQ(session->Screen(), ScreenState::Profiles);
    for (int i = 0; i < 5; ++i)
    {
        Release(200, 630); // create
        ASSERT_EQ(session->Screen(), ScreenState::NameInput) << i;
        Frames(1);
        Type(WString(1, WChar(u'a' + i)));
        Release(400, 490); // ok
        EXPECT_EQ(session->Screen(), ScreenState::Profiles) << i;
    }
    EXPECT_EQ(Listed().size(), 5u);
    Release(200, 630);
    EXPECT_EQ(session->Screen(), ScreenState::Message);
    Release(200, 630); // outside the box's button: nothing, and nothing below it reacts
    EXPECT_EQ(session->Screen(), ScreenState::Message);
    Key(input::KEY_RETURN);
    EXPECT_EQ(session->Screen(), ScreenState::Profiles);
    EXPECT_EQ(Listed().size(), 5u);
    EXPECT_NE(dynamic_cast<HUDProfiles*>(session->Hud().TopWindow()), nullptr);
}

TEST_F(TDProfileFlowTest, RenameAndDeleteWorkOnTheCurrentProfileAndBackGreetsIt)
{
    profile->Progress().SwitchTo(u"Ann");
    profile->Progress().SwitchTo(u"Bob");
    Release(20, 740);
    Release(410, 630); // rename Bob
    ASSERT_EQ(session->Screen(), ScreenState::RenameInput);
    Type(u"by");
    Key(input::KEY_RETURN);
    EXPECT_EQ(session->Screen(), ScreenState::Profiles);
    EXPECT_EQ(Listed(), (std::vector<WString>{u"Ann", u"Bobby"}));

    Release(620, 630); // delete: asks in the game window's dialog slot
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(session->Screen(), ScreenState::Profiles);
    dialog->OnKeyDown(input::KEY_RETURN);
    EXPECT_FALSE(dialog->mAlive);
    EXPECT_EQ(Listed(), std::vector<WString>{u"Ann"});
    EXPECT_EQ(profile->PlayerName(), u"Ann");
    auto* list = dynamic_cast<HUDProfiles*>(session->Hud().TopWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CurrentSlot(), 0); // refreshed

    Release(830, 630); // back
    EXPECT_EQ(session->Screen(), ScreenState::MainMenu);
    EXPECT_EQ(session->Hud().Windows().size(), 1u);
    EXPECT_GE(profileChanges, 2);
}
