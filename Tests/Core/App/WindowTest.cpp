/*
 * Tests app::Window against a real X display, feeding it SDL events built by hand and watching
 * keys through a recording InputListener and activation through overridden callbacks. It also
 * tests InstanceLock on temporary lock files. The display-lost pair re-runs this executable in a
 * forked child with an environment variable set. The child starts its own Xvfb, makes a window,
 * kills the server and keeps updating. The parent then reads the child's exit code and the profile
 * file the child should have saved.
 */
#include "Core/App/Window.h"
#include "Core/App/InstanceLock.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"
#include "Core/Input/Input.h"
#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Records each key code passed to OnKeyDown, in arrival order.
class Keys : public input::InputListener
{
public:
    std::vector<int32_t> downs;
    VNResultEnum OnKeyDown(int32_t key) override
    {
        downs.push_back(key);
        return VN_OK;
    }
};

// Passes points through unchanged, so input sees window coordinates as they are.
class Identity : public input::CoordConverter
{
public:
    input::Point Convert(const input::Point& p) const override { return p; }
};

// Counts activation callbacks and makes the protected TakeSwitchPending callable from the tests.
class TestWindow : public app::Window
{
public:
    using app::Window::Window;
    int activations = 0;
    int deactivations = 0;
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { ++deactivations; }
    bool TakeSwitch() { return TakeSwitchPending(); }
};

// Sets state to match type, so presses and releases are consistent in both fields.
SDL_Event Key(uint32_t type, SDL_Keycode sym, uint8_t repeat = 0)
{
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Uses the window's own ID, so the event is addressed to that window.
SDL_Event WindowEvent(const app::Window& w, uint8_t what)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = w.GetWindowID();
    e.window.event = what;
    return e;
}

// Members are built in declaration order: input needs keys and identity, and window needs input,
// so this order must stay.
struct WindowFixture : ::testing::Test
{
    Keys keys;
    Identity identity;
    input::Input input{keys, identity};
    TestWindow window{&input};

    // When the test is skipped, the window is never created and the body does not run.
    void SetUp() override
    {
        if (!testing_display::EnsureDisplay())
            GTEST_SKIP() << "no X display and no Xvfb";
        ASSERT_EQ(window.Create(40, 50, 320, 240, true, u"Gemhold test"), VN_OK);
    }
};
} // namespace

TEST_F(WindowFixture, AltEnterRequestsAModeSwitchInsteadOfAKey)
{
    window.HandleEvent(Key(SDL_KEYDOWN, SDLK_LALT));
    window.HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN));
    window.HandleEvent(Key(SDL_KEYUP, SDLK_RETURN));
    window.HandleEvent(Key(SDL_KEYUP, SDLK_LALT));
    EXPECT_TRUE(window.IsSwitchPending());
    EXPECT_EQ(keys.downs, (std::vector<int32_t>{0})); // Alt itself has no key code; Enter never arrives
    // TakeSwitch reports the pending switch once and clears it.
    EXPECT_TRUE(window.TakeSwitch());
    EXPECT_FALSE(window.IsSwitchPending());

    input.Update();
    window.HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN)); // Enter alone is a key
    EXPECT_EQ(keys.downs, (std::vector<int32_t>{0, 271}));
    EXPECT_FALSE(window.IsSwitchPending());
}

TEST_F(WindowFixture, ActivationFollowsFocusAndMinimising)
{
    // Only the first change to inactive counts; minimising an inactive window and gaining focus
    // while minimised change nothing, so each counter ends at 1.
    window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(window.IsActive());
    window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_MINIMIZED));
    window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED)); // still minimised
    EXPECT_FALSE(window.IsActive());
    window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(window.IsActive());
    EXPECT_EQ(window.deactivations, 1);
    EXPECT_EQ(window.activations, 1);
}

TEST_F(WindowFixture, CloseStopsTheTaskAndTheNextUpdateDestroysTheWindow)
{
    // Close only raises the request; the window stays created until the next Update.
    window.HandleEvent(WindowEvent(window, SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(window.IsCloseRequested());
    EXPECT_TRUE(window.IsCreated());
    window.Update(0.0f);
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(window.GetSDLWindow(), nullptr);
    EXPECT_TRUE(window.IsFinished());
    // A second Update after the window is gone must return without touching it.
    window.Update(0.0f); // nothing left to do
}

TEST_F(WindowFixture, FullScreenAndBackReturnsToTheWindowedPlace)
{
    // data1 and data2 carry the new x and y of the move.
    SDL_Event moved = WindowEvent(window, SDL_WINDOWEVENT_MOVED);
    moved.window.data1 = 70;
    moved.window.data2 = 80;
    window.HandleEvent(moved);
    EXPECT_EQ(window.GetX(), 70);
    // 1280 by 1024 matches the screen size EnsureDisplay gives a private Xvfb.
    ASSERT_EQ(window.SwitchWindowMode(1280, 1024, false), VN_OK);
    EXPECT_FALSE(window.IsWindowed());
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    window.HandleEvent(moved); // moves reported while full screen are not remembered
    ASSERT_EQ(window.SwitchWindowMode(320, 240, true), VN_OK);
    EXPECT_TRUE(window.IsWindowed());
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetSDLWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The window returns to the place from before full screen, 70 and 80, at its windowed width.
    EXPECT_EQ(window.GetX(), 70);
    EXPECT_EQ(window.GetY(), 80);
    EXPECT_EQ(window.GetWidth(), 320);
}

TEST(InstanceLock, SecondHolderIsRefusedAndAsksTheFirstToComeForward)
{
    // The lock file name carries the process id, so separate test processes use separate locks.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gemhold_lock_" + std::to_string(::getpid()) + ".lock");
    {
        app::InstanceLock first;
        ASSERT_TRUE(first.Acquire(path.string()));
        EXPECT_TRUE(first.IsHeld());
        // No other holder has asked yet, so there is no front request.
        EXPECT_FALSE(app::InstanceLock::TakeFrontRequest());
        app::InstanceLock second;
        EXPECT_FALSE(second.Acquire(path.string()));
        EXPECT_FALSE(second.IsHeld());
        // The refused Acquire leaves exactly one front request, and taking it clears it.
        EXPECT_TRUE(app::InstanceLock::TakeFrontRequest());
        EXPECT_FALSE(app::InstanceLock::TakeFrontRequest());
    }
    // Leaving the block destroyed both holders, so the lock can be taken again.
    app::InstanceLock again; // released with its holder
    EXPECT_TRUE(again.Acquire(path.string()));
    std::filesystem::remove(path);
}

// A link or a folder named like the lock is not opened: the file behind a link keeps its contents.
TEST(InstanceLock, LinkOrFolderIsNotWrittenThrough)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("gemhold_lock_links_" + std::to_string(::getpid()));
    // Clears anything left by an earlier run that had the same process id.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.lock");
    std::ofstream(dir / "victim.txt") << "precious";
    std::filesystem::create_symlink(dir / "victim.txt", dir / "link.lock");
    for (const char* name : {"link.lock", "folder.lock"})
    {
        SCOPED_TRACE(name);
        app::InstanceLock lock;
        EXPECT_TRUE(lock.Acquire((dir / name).string())); // the game runs, without the check
        // Acquire succeeds without holding the lock, which is why IsHeld stays false.
        EXPECT_FALSE(lock.IsHeld());
    }
    std::ifstream in(dir / "victim.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    std::filesystem::remove_all(dir);
}

// The child half of the test below, run in a fresh process of this executable: a window on a private
// X server that then goes away. The process must save the profiles and end, not spin.
TEST(WindowDisplayLost, ChildSavesAndEnds)
{
    // Only the parent test sets this variable, so run on its own this test skips.
    const char* store = std::getenv("GEMHOLD_DISPLAY_LOST_STORE");
    if (!store)
        GTEST_SKIP() << "run by WindowDisplayLost.SavesTheProfilesAndEnds";
    // Xvfb writes its display number into the write end given by -displayfd.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t server = ::fork();
    // The forked child becomes Xvfb; exit code 127 means exec failed.
    if (server == 0)
    {
        ::close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // An empty number means Xvfb never reported ready, and the skip ends the child with status 0.
    const std::string number = testing_display::ReadDisplayNumber(fds[0]);
    if (number.empty())
        GTEST_SKIP() << "no Xvfb";
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);

    // The profile selected as "Kept" is what the parent looks for in the saved file.
    file::Profiles::Instance().SetPath(base::FromUtf8(store));
    file::Profiles::Instance().Load();
    file::Profiles::Instance().Select(u"Kept");
    Keys keys;
    Identity identity;
    input::Input input{keys, identity};
    TestWindow window{&input};
    ASSERT_EQ(window.Create(10, 10, 200, 100, true, u"Gemhold test"), VN_OK);
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    for (int i = 0; i < 500; ++i) // five seconds of frames on a dead connection
    {
        window.Update(0.0f);
        SDL_Delay(10);
    }
    ::_exit(2); // still running: the failure the parent reports
}

TEST(WindowDisplayLost, SavesTheProfilesAndEnds)
{
    // Inside the re-run child this test skips, which stops the fork from recursing.
    if (std::getenv("GEMHOLD_DISPLAY_LOST_STORE"))
        GTEST_SKIP();
    const std::filesystem::path store = std::filesystem::temp_directory_path() /
                                        ("gemhold_lost_display_" + std::to_string(::getpid()) + ".xml");
    // The child execs this same binary filtered to the child test, with the store path in its
    // environment.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::setenv("GEMHOLD_DISPLAY_LOST_STORE", store.c_str(), 1);
        ::execl("/proc/self/exe", "test", "--gtest_filter=WindowDisplayLost.ChildSavesAndEnds",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to compare, so the test stops here.
    ASSERT_TRUE(WIFEXITED(status));
    // Only a skipped child exits with 0, because the child test otherwise ends through _exit.
    if (WEXITSTATUS(status) == 0)
        GTEST_SKIP() << "no Xvfb to take away";
    EXPECT_EQ(WEXITSTATUS(status), app::WindowSDL::DISPLAY_LOST_EXIT_CODE)
        << "2: the process kept running without its display; 1: Xlib ended it without saving";
    std::ifstream in(store);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The "Kept" selection must have reached the file before the child ended.
    EXPECT_NE(text.find("name=\"Kept\""), std::string::npos) << text;
    std::filesystem::remove(store);
}
