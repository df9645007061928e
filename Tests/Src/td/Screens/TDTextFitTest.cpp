// The text-fit check: every screen and dialog of the shipped content is opened through the game
// session, as a player opens it, and drawn by the headless back end, with the pointer over each of
// its buttons, plates and tabs (hovered things grow). Every text drawn into a room of its own reports
// its size and the room; a text wider or taller than its room fails the check, named with its screen.
//
// The walk runs once per string table; another language is one more entry in StringTables().

#include "td/Screens/TDTextFit.h"
#include "Core/Base/StringConv.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderHeadless.h"
#include "LocalStrings.h"
#include "Tests/Support/GeneratedContent.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDEpisodeSelect.h"
#include "td/Screens/HUDLevelSelect.h"
#include "td/Screens/HUDMenuWindow.h"
#include "td/Screens/HUDShopWindow.h"
#include "td/Screens/TDGameSession.h"
#include "td/Screens/TDTutorial.h"
#include "td/TDDataFiles.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"
#include "td/TDResources.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The string tables the walk runs with; today the game has one.
std::vector<std::string> StringTables()
{
    return {base::ToUtf8(LocalStrings::FILE_NAME)};
}

struct Point
{
    float x, y;
};

Point Centre(const TDFrameRect& r)
{
    return {r.CentreX(), r.CentreY()};
}

class TDTextFitTest : public testsupport::GeneratedContentTest,
                      public ::testing::WithParamInterface<std::string>
{
protected:
    TDTextFitTest() : GeneratedContentTest("td/data/ingame/layers.xml") {}

    void SetUp() override
    {
        GeneratedContentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TDDataFiles::SetRoot("");
        LocalStrings::Destroy();
        LocalStrings::Instance().Load(base::FromUtf8(GetParam()));
        ASSERT_GT(LocalStrings::Instance().Count(), 0u) << GetParam();
        TDResources::Instance().Clear();
        render::RenderInitParam p;
        p.width = 1024;
        p.height = 768;
        ASSERT_EQ(mRender.InitRender(nullptr, p), VN_OK);
        tdtextfit::Listen(
            [this](const tdtextfit::Report& report)
            {
                ++mReports;
                if (report.Fits())
                    return;
                std::ostringstream line;
                line << mScreen << ": " << report.place;
                if (!report.name.empty())
                    line << " '" << base::ToUtf8(report.name) << "'";
                line << " \"" << base::ToUtf8(report.text) << "\" is " << report.width << " x "
                     << report.height << " in a room of " << report.roomWidth << " x " << report.roomHeight;
                mSpills.insert(line.str());
            });
        mSession = std::make_unique<TDGameSession>(mProgress, mRender);
    }
    void TearDown() override
    {
        tdtextfit::Listen({});
        mSession.reset();
        TDResources::Instance().Clear();
        LocalStrings::Destroy();
    }

    void Frames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i)
            mSession->Update(dt);
    }
    void Draw()
    {
        ASSERT_EQ(mRender.BeginFrame(), VN_OK);
        {
            render::Graphics graphics(mRender);
            mSession->Draw(graphics);
        }
        mRender.EndFrame();
        mRender.Playback();
    }
    void Click(Point p)
    {
        mSession->OnMouseMove(p.x, p.y);
        mSession->OnMouseDown(p.x, p.y);
        mSession->OnMouseUp(p.x, p.y);
        Frames(2);
    }
    // Where the pointer makes something of the top window grow.
    std::vector<Point> HoverPoints() const
    {
        std::vector<Point> points;
        HUDWindow* top = mSession->Hud().TopWindow();
        if (!top)
            return points;
        for (const auto& button : top->mButtons)
            points.push_back(Centre(button->mRect));
        if (const auto* menu = dynamic_cast<const HUDMenuWindow*>(top))
            for (const auto& button : menu->mMenuButtons)
                points.push_back(Centre(button->mPosRect));
        if (const auto* episodes = dynamic_cast<const HUDEpisodeSelect*>(top))
            for (int i = 0; i < HUDEpisodeSelect::EPISODES; ++i)
                points.push_back(Centre(episodes->Plate(i).mRect));
        if (const auto* levels = dynamic_cast<const HUDLevelSelect*>(top))
        {
            for (int i = 0; i < HUDLevelSelect::LEVELS; ++i)
                points.push_back(Centre(levels->Plate(i).mRect));
            for (size_t i = 0; i < levels->Tabs().Count(); ++i)
                points.push_back(Centre(levels->Tabs().TabRect(i)));
        }
        if (const auto* shop = dynamic_cast<const HUDShopWindow*>(top))
        {
            for (size_t i = 0; i < shop->Tabs().Count(); ++i)
                points.push_back(Centre(shop->Tabs().TabRect(i)));
            for (size_t i = 0; i < shop->Items().size(); ++i)
                points.push_back(Centre(shop->BuyRect(i)));
        }
        return points;
    }
    // The screen as it opens, then with the pointer resting on each thing that grows under it.
    void Look(const std::string& screen)
    {
        Frames(1); // a window opened joins the HUD's stack at the next update
        mScreen = screen;
        Frames(20);
        Draw();
        for (Point p : HoverPoints())
        {
            mSession->OnMouseMove(p.x, p.y);
            Frames(20);
            Draw();
        }
        mSession->OnMouseMove(1.0f, 1.0f);
        Frames(20);
        ++mScreens;
    }
    // Each tab of the top window's strip chosen in turn.
    template <class Window> void LookAtTabs(const std::string& screen)
    {
        Frames(1);
        auto* window = dynamic_cast<Window*>(mSession->Hud().TopWindow());
        ASSERT_TRUE(window) << screen;
        for (size_t i = 0; i < window->Tabs().Count(); ++i)
        {
            window = dynamic_cast<Window*>(mSession->Hud().TopWindow());
            ASSERT_TRUE(window) << screen;
            // A tab's press may build the window anew: the label is copied first.
            const std::string label = base::ToUtf8(window->Tabs().Tab(i).mLabel);
            Click(Centre(window->Tabs().TabRect(i)));
            Look(screen + " [" + label + "]");
        }
    }
    // The shop's list scrolled through, so that every plate is drawn.
    void LookThroughShop(const std::string& screen)
    {
        Frames(1);
        for (int tab = 0; tab < HUDShopWindow::TABS; ++tab)
        {
            auto* shop = dynamic_cast<HUDShopWindow*>(mSession->Hud().TopWindow());
            ASSERT_TRUE(shop) << screen;
            Click(Centre(shop->Tabs().TabRect(size_t(tab))));
            const std::string name = screen + " [" + base::ToUtf8(shop->Tabs().Tab(size_t(tab)).mLabel) + "]";
            for (int step = 0; step < 8; ++step)
            {
                Look(name);
                mSession->Hud().TopWindow()->OnWheel(-1);
            }
        }
    }

    render::RenderHeadless mRender;
    TDProgressMemory mProgress;
    std::unique_ptr<TDGameSession> mSession;
    std::string mScreen;
    std::set<std::string> mSpills;
    int mReports = 0;
    int mScreens = 0;
};

TEST_P(TDTextFitTest, EveryTextFitsItsRoomOnEveryScreen)
{
    // Far into the campaign, with every upgrade on offer and every level open.
    mProgress.StartLevel(1, 19);
    mProgress.SetGems(500);

    // Each screen alone, as the game shows it: a window under it would answer the walk's clicks.
    HUD& hud = mSession->Hud();
    mSession->ShowMainMenu();
    Look("main menu");
    mSession->ShowProfiles();
    Look("profiles");
    mSession->ShowInput();
    Look("name input");
    hud.CloseAllWindows();
    mSession->ShowEpisodeSelect();
    Look("episode selection");
    hud.CloseAllWindows();
    mSession->ShowLevelSelect();
    LookAtTabs<HUDLevelSelect>("level selection");
    hud.CloseAllWindows();
    mSession->ShowShop(TDGameSession::ShopOrigin::Menu);
    LookThroughShop("shop");
    hud.CloseAllWindows();
    LocalStrings& strings = LocalStrings::Instance();
    mSession->ShowMessage(strings.Get(u"level_error_caption"), strings.Get(u"level_error_text"),
                          ScreenState::MainMenu);
    Look("message");

    // A level: the HUD with the tutorial's first hint, what it unlocks, the in-game menu, the tally.
    ASSERT_TRUE(mSession->StartLevel(0, 0));
    Look("level 1-1");
    if (mSession->Screen() == ScreenState::UnlockMessage)
        mSession->CloseUnlockMessage();
    ASSERT_TRUE(mSession->ShowUnlockMessage(mSession->Map().Unlocks().NewUnlocks(0, 1)));
    Look("unlock message");
    mSession->CloseUnlockMessage();
    mSession->OnKeyDown(input::KEY_ESCAPE);
    Look("in-game menu");
    mSession->OnKeyDown(input::KEY_ESCAPE);
    mSession->Map().SetUpEnd(TDMap::Victory);
    Look("victory");
    mSession->ShowShop(TDGameSession::ShopOrigin::LevelResult);
    Look("shop after a level");
    ASSERT_TRUE(mSession->StartLevel(0, 1));
    if (mSession->Screen() == ScreenState::UnlockMessage)
        mSession->CloseUnlockMessage();
    mSession->Map().SetUpEnd(TDMap::Defeat);
    Look("defeat");

    // The walk saw the screens and their texts: a walk that measured nothing would pass anything.
    EXPECT_GE(mScreens, 14);
    EXPECT_GT(mReports, 100);
    for (const std::string& spill : mSpills)
        ADD_FAILURE() << spill;
}

INSTANTIATE_TEST_SUITE_P(StringTables, TDTextFitTest, ::testing::ValuesIn(StringTables()));
} // namespace
