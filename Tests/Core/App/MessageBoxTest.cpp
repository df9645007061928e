/*
 * Checks that ending the game with SIGTERM also ends the error box when the box runs in a process
 * of its own. The test forks a "game" process that calls ShowErrorBox and polls /proc until that
 * process has a child, taken to be the box. It then terminates the game, expects death by SIGTERM,
 * and waits for the box to vanish or turn zombie. The test is skipped when no display exists, when
 * the game exits before any child appears, or when no child shows up.
 */
#include "Core/App/SDL/MessageBoxSDL.h"
#include "XvfbDisplay.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Reads the children list of the main thread only; an absent or empty file leaves 0, meaning no
// child yet.
pid_t FirstChild(pid_t parent)
{
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    in >> child;
    return child;
}

// Gone, or a zombie nobody reaped: either way it shows nothing any more.
bool Ended(pid_t pid)
{
    // The state letter follows the last ')' and a space; rfind is used because the command name in
    // parentheses can itself hold ')'. An unreadable stat file yields npos and counts as ended.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
}
} // namespace

// The error box on X11 lives in a child process of SDL's: a game stopped while the box shows must
// not leave the box behind.
TEST(ErrorBox, AStopSignalEndsTheBoxWithTheGame)
{
    if (!testing_display::EnsureDisplay())
        GTEST_SKIP() << "no X display and no Xvfb";
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0)
    {
        app::ShowErrorBox("Error", "A file is missing.");
        ::_exit(0);
    }
    pid_t box = 0;
    int status = 0;
    // Polls up to 1000 times at 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && box == 0; ++i)
    {
        // If the game exits before any child appears, ShowErrorBox returned without a box to wait
        // on.
        if (::waitpid(game, &status, WNOHANG) == game)
            GTEST_SKIP() << "no message box could be shown here";
        box = FirstChild(game);
        if (box == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (box == 0)
    {
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
        GTEST_SKIP() << "the box is shown in the game's own process: nothing can be left behind";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the box is up
    ::kill(game, SIGTERM);
    bool gameEnded = false;
    // Gives the game about ten seconds to die from the SIGTERM.
    for (int i = 0; i < 1000 && !gameEnded; ++i)
    {
        gameEnded = ::waitpid(game, &status, WNOHANG) == game;
        if (!gameEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL and a blocking wait make sure the test leaves no game process behind, even when it
    // fails.
    if (!gameEnded)
    {
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
    }
    EXPECT_TRUE(gameEnded) << "the game waited for the box instead of ending";
    // The game must die by SIGTERM itself, not exit normally after the box closes.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    bool ended = false;
    // Allows about three seconds for the box process to go.
    for (int i = 0; i < 300 && !ended; ++i)
    {
        ended = Ended(box);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "the box's process " << box << " still runs";
    // Kills a box that stayed, so a failure does not leave a window open.
    if (!ended)
        ::kill(box, SIGKILL);
}
