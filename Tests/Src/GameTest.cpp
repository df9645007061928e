#include "Game.h"
#include "Core/App/InstanceLock.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Profiles.h"
#include "GameWindow.h"
#include "LocalStrings.h"
#include "Tests/Core/App/XvfbDisplay.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDWindow.h"
#include "td/Screens/TDGameSession.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// A game whose program folder is a test folder.
class TestGame : public Game
{
public:
    void UseFolder(const std::filesystem::path& folder)
    {
        mModuleFolder = base::FromUtf8(folder.string() + "/");
        mArguments.clear();
    }
    void SetArgs(std::vector<WString> args) { mArguments = std::move(args); }

    std::string shownError;

protected:
    void ShowError(const char* text) override { shownError = text; } // a real box would wait for a click
};

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GameFixture : ::testing::Test
{
    std::filesystem::path dir;
    std::filesystem::path previous;
    TestGame* game = nullptr;

    void SetUp() override
    {
        previous = std::filesystem::current_path();
        dir =
            std::filesystem::temp_directory_path() /
            ("gemhold_game_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "td");
        std::ofstream(dir / "td" / "strings.csv") << "game_caption;Gemhold Test\r\n";
        ::setenv("XDG_DATA_HOME", (dir / "appdata").string().c_str(), 1);
        file::Profiles::Destroy();
        LocalStrings::Destroy();
        game = new TestGame();
        ASSERT_EQ(game->InitApplication(), VN_OK);
        game->UseFolder(dir);
    }
    void TearDown() override
    {
        app::Application::Destroy();
        LocalStrings::Destroy();
        file::Profiles::Destroy();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    // Runs main-loop passes until `done` or a pass limit.
    template <class F> bool Pass(F done, int limit = 50)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            EXPECT_EQ(game->Update(0.016f), VN_OK);
        }
        return done();
    }
};

SDL_Event Key(uint32_t type, SDL_Keycode sym)
{
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
} // namespace

TEST_F(GameFixture, WithoutPlayUrlStartUpStopsBeforeAnyWindow)
{
    EXPECT_EQ(game->Start(), VN_FAIL);
    EXPECT_EQ(game->shownError, Game::MISSING_PLAY_URL_TEXT);
    EXPECT_EQ(game->GetWindow(), nullptr);
    EXPECT_TRUE(game->IsStopping());
    game->Update(0.0f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->HasChildren());
    EXPECT_EQ(game->GetExitCode(), 0);
}

// Data that cannot be read ends the start with a message rather than a black window.
TEST_F(GameFixture, DamagedPackStopsTheStartWithAMessage)
{
    std::ofstream(dir / "play.url") << "[InternetShortcut]\n";
    std::filesystem::current_path(dir);
    ASSERT_EQ(file::BuildPack(u"td", u"data.dat"), VN_OK);
    std::filesystem::remove_all(dir / "td"); // only the archive holds the data now
    std::string pack = ReadAll(dir / "data.dat");
    pack[pack.size() - 3] ^= 0x20; // one wrong byte in the strings
    std::ofstream(dir / "data.dat", std::ios::binary | std::ios::trunc) << pack;
    EXPECT_EQ(game->InitGameData(), VN_FAIL);
    EXPECT_EQ(game->shownError, Game::DAMAGED_DATA_TEXT);
    EXPECT_TRUE(game->IsStopping());
}

TEST_F(GameFixture, CutFontStopsTheStartWithAMessage)
{
    std::ofstream(dir / "play.url") << "[InternetShortcut]\n";
    std::filesystem::current_path(dir);
    std::filesystem::create_directories(dir / "td" / "data" / "fonts");
    std::ofstream(dir / "td" / "data" / "fonts" / "main_32_1.fnt")
        << "<?xml version=\"1.0\"?><font><info face=";
    EXPECT_EQ(game->InitGameData(), VN_FAIL);
    EXPECT_EQ(game->shownError, Game::DAMAGED_DATA_TEXT);
}

TEST_F(GameFixture, MissingDataFolderStopsTheStartWithAMessage)
{
    std::ofstream(dir / "play.url") << "[InternetShortcut]\n";
    std::filesystem::current_path(dir);
    std::filesystem::remove_all(dir / "td");
    EXPECT_EQ(game->InitGameData(), VN_FAIL);
    EXPECT_EQ(game->shownError, Game::DAMAGED_DATA_TEXT);
}

TEST_F(GameFixture, AnInstalledProgramFindsItsDataWhereTheInstallPutIt)
{
    // The installed layout: the program in games/, the data in share/games/gemhold/ beside it.
    const std::filesystem::path data = dir / "share" / "games" / "gemhold";
    std::filesystem::create_directories(dir / "games");
    std::filesystem::create_directories(data / "td");
    std::ofstream(data / "play.url") << "[InternetShortcut]\n";
    game->UseFolder(dir / "games");
    // Another copy holds the lock, so start-up ends before any window, once the data folder is chosen.
    std::filesystem::create_directories(dir / "appdata" / "Game" / "QM");
    app::InstanceLock other;
    ASSERT_TRUE(other.Acquire((dir / "appdata" / "Game" / "QM" / "gemhold.lock").string()));

    EXPECT_EQ(game->Start(), VN_FAIL);
    EXPECT_EQ(game->shownError, "");
    EXPECT_EQ(game->GetDataFolder(), base::FromUtf8(data.string() + "/"));
    EXPECT_EQ(std::filesystem::current_path(), data);
}

TEST_F(GameFixture, DataHooksReadCaptionAliasAndDisplayMode)
{
    std::ofstream(dir / "play.url") << "[InternetShortcut]\n";
    std::filesystem::current_path(dir);
    ASSERT_EQ(game->InitGameData(), VN_OK);
    EXPECT_EQ(game->GetCaption(), u"Gemhold Test");
    EXPECT_EQ(file::FileManager::Instance().Aliases().at(u"td/"), u"data.dat");
    EXPECT_FALSE(game->IsWindowed()); // a new profile plays full screen
}

TEST_F(GameFixture, StartsDrawsSwitchesModeAndEndsWhenClosed)
{
    if (!testing_display::EnsureDisplay())
        GTEST_SKIP() << "no X display and no Xvfb";
    std::ofstream(dir / "play.url") << "[InternetShortcut]\n";
    // A first level whose first wave is far off, so the level is still running when keys arrive.
    std::filesystem::create_directories(dir / "td");
    std::ofstream(dir / "td" / "level_01_01.xml")
        << "<map><budget>10</budget><points><p id=\"1\" x=\"0\" y=\"100\"><v name=\"spawn\" value=\"1\"/></p>"
           "<p id=\"2\" x=\"900\" y=\"100\"><v name=\"goal\" value=\"1\"/></p></points>"
           "<links><l sid=\"1\" eid=\"2\" anchor_x=\"450\" anchor_y=\"100\"/></links>"
           "<waves timeout=\"1000\"><wave spawn=\"-1\"><unit id=\"1\" upgrade=\"1\"/></wave></waves></map>";
    std::ofstream(dir / "td" / "units_sheet.csv")
        << "grunt;1;;;10;1;;;;;;;;;;;;50;;;;;;;;;;;;;;-1;;;;5;;;;;;;;;;;;\n";
    game->SetArgs({u"--level", u"1", u"1"}); // straight into the level, past the splash and menus
    ASSERT_EQ(game->Start(), VN_OK);
    ASSERT_NE(game->GetWindow(), nullptr);
    EXPECT_FALSE(game->IsWindowed());
    // Content is missing here: no fonts, no level, still running.
    ASSERT_NE(game->GetBoard(), nullptr);
    ASSERT_NE(game->GetBoard()->GetSession(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "appdata" / "Game" / "QM" / "log.html"));

    // A second copy is refused while this one holds the lock.
    app::InstanceLock second;
    EXPECT_FALSE(second.Acquire((dir / "appdata" / "Game" / "QM" / "gemhold.lock").string()));

    EXPECT_TRUE(Pass([&] { return game->GetWindow()->IsCreated() && game->GetRender(); }, 3));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(game->Update(0.016f), VN_OK);

    // Alt+Enter: the window goes to windowed mode and the profile remembers it.
    SDL_Event alt = Key(SDL_KEYDOWN, SDLK_LALT), enter = Key(SDL_KEYDOWN, SDLK_RETURN);
    SDL_PushEvent(&alt);
    SDL_PushEvent(&enter);
    EXPECT_TRUE(Pass([&] { return game->IsWindowed(); }));
    EXPECT_TRUE(game->GetWindow()->IsWindowed());
    EXPECT_EQ(game->GetLayout().clientWidth, 1024u);
    // The renderer draws at the new client size and the screen target follows the new layout.
    EXPECT_EQ(game->GetRender()->GetBackBufferWidth(), game->GetLayout().clientWidth);
    EXPECT_EQ(game->GetRender()->GetBackBufferHeight(), game->GetLayout().clientHeight);
    EXPECT_EQ(game->GetScreenTarget() != nullptr, game->GetLayout().useTarget);
    EXPECT_NE(ReadAll(dir / "appdata" / "Game" / "QM" / "profiles.xml").find("<fs v=\"false\""),
              std::string::npos);

    // Keys reach the level session with their engine codes: Escape opens the in-game menu.
    const TDGameSession& session = *game->GetBoard()->GetSession();
    EXPECT_EQ(session.Screen(), ScreenState::Playing);
    SDL_Event escape = Key(SDL_KEYDOWN, SDLK_ESCAPE);
    SDL_PushEvent(&escape);
    EXPECT_TRUE(Pass([&] { return session.Screen() == ScreenState::IngameMenu; }));

    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(Pass([&] { return game->IsFinished() && !game->HasChildren(); }));
    EXPECT_FALSE(game->GetWindow()->IsCreated());
}

TEST_F(GameFixture, PackWithAWrongArgumentCountFailsStartUp)
{
    if (!testing_display::EnsureDisplay())
        GTEST_SKIP() << "no X display and no Xvfb";
    std::ofstream(dir / "play.url") << "[InternetShortcut]\n";
    game->SetArgs({u"--pack"});
    EXPECT_EQ(game->Start(), VN_FAIL);
    EXPECT_EQ(game->GetBoard(), nullptr);
}

TEST(GameArguments, StartLevelIsTakenOnlyFromAWellFormedLevelArgument)
{
    struct Case
    {
        std::vector<WString> arguments;
        bool taken;
        int episode, level;
    };
    const Case cases[] = {
        {{u"--level", u"1", u"5"}, true, 0, 4},
        {{u"--level", u"2", u"20"}, true, 1, 19},
        {{}, false, 7, 7},
        {{u"--level", u"1"}, false, 7, 7},
        {{u"--level", u"0", u"1"}, false, 7, 7},
        {{u"--level", u"1", u"21"}, false, 7, 7},
        {{u"--level", u"3", u"1"}, false, 7, 7},
        {{u"--level", u"1x", u"1"}, false, 7, 7},
        {{u"--level", u"-1", u"1"}, false, 7, 7},
        {{u"--level", u"1", u"99999"}, false, 7, 7},
        {{u"--pack", u"1", u"1"}, false, 7, 7},
        {{u"--level", u"1", u"2", u"3"}, false, 7, 7},
    };
    for (const Case& c : cases)
    {
        int episode = 7, level = 7;
        EXPECT_EQ(Game::ParseStartLevel(c.arguments, episode, level), c.taken) << c.arguments.size();
        EXPECT_EQ(episode, c.episode);
        EXPECT_EQ(level, c.level);
    }
}

namespace
{
// A dialog that notes what reaches it.
class NotingDialog : public HUDWindow
{
public:
    explicit NotingDialog(std::vector<std::string>& notes) : HUDWindow(nullptr), mNotes(notes) {}
    void Update(float) override { mNotes.push_back("update"); }
    void OnMouseDown(float x, float y) override { mNotes.push_back("down " + Point(x, y)); }
    void OnMouseUp(float x, float y) override { mNotes.push_back("up " + Point(x, y)); }
    void OnMouseMove(float x, float y) override { mNotes.push_back("move " + Point(x, y)); }

private:
    static std::string Point(float x, float y)
    {
        return std::to_string(int(x)) + "," + std::to_string(int(y));
    }
    std::vector<std::string>& mNotes;
};
} // namespace

TEST_F(GameFixture, DialogSlotTakesThePointerActsOnReleaseAndGoesWhenItCloses)
{
    std::filesystem::current_path(dir);
    auto render = render::test::MakeHeadless(1024, 768);
    GameWindow board;
    ASSERT_EQ(board.Init(*render), VN_OK); // no content: an empty level, still a session
    ASSERT_NE(board.GetSession(), nullptr);
    const HUD& hud = board.GetSession()->Hud();

    // Without a dialog the pointer reaches the level's HUD, in whole units.
    board.OnMouseMove({10.7f, 20.2f});
    EXPECT_EQ(hud.mMouseX, 10.0f);
    EXPECT_EQ(hud.mMouseY, 20.0f);

    std::vector<std::string> notes;
    board.SetDialog(std::make_unique<NotingDialog>(notes));
    board.OnMouseMove({30.9f, 40.0f});
    board.OnMouseDown({30.0f, 40.0f}, 1); // presses reach nobody
    board.OnMouseUp({31.5f, 41.5f}, 1);   // the release is the dialog's press
    board.OnMouseUp({5.0f, 6.0f}, 3);     // of any button
    EXPECT_EQ(notes, (std::vector<std::string>{"move 30,40", "down 31,41", "down 5,6"}));
    EXPECT_EQ(hud.mMouseX, 10.0f); // the level saw none of it
    EXPECT_EQ(board.GetMouseX(), 30.0f);

    ASSERT_EQ(board.Update(0.016f), VN_OK);
    EXPECT_EQ(notes.back(), "update");
    EXPECT_TRUE(board.GetSession()->HeldByDialog()); // the level waits for the answer
    board.GetDialog()->mAlive = false;
    ASSERT_EQ(board.Update(0.016f), VN_OK);
    EXPECT_EQ(board.GetDialog(), nullptr);
    EXPECT_FALSE(board.GetSession()->HeldByDialog());
    board.OnMouseMove({50.0f, 60.0f});
    EXPECT_EQ(hud.mMouseX, 50.0f);
}
