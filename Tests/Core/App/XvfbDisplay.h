#pragma once
// Gives window tests an X display: the one in $DISPLAY when SDL can open it, else a private Xvfb
// started for this test process (CI runs as root with no display) and stopped at exit.

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_display
{
inline pid_t& XvfbPid()
{
    static pid_t pid = 0;
    return pid;
}

inline void StopXvfb()
{
    if (XvfbPid() > 0)
    {
        ::kill(XvfbPid(), SIGTERM);
        ::waitpid(XvfbPid(), nullptr, 0);
        XvfbPid() = 0;
    }
}

inline bool VideoWorks()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Holds video and the OpenGL library for the rest of the process, so the system libraries they load
// stay mapped and their one-time allocations can be told apart from ours at exit.
inline bool HoldVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

// Xvfb writes its display number when it is ready, then a line break in a write of its own: the
// pipe must stay open until the line is whole, or the server dies of the broken pipe.
inline std::string ReadDisplayNumber(int fd)
{
    std::string number;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return c == '\n' ? number : std::string();
}

// True when windows can be made. Starts Xvfb once per process when needed.
inline bool EnsureDisplay()
{
    static int state = -1;
    if (state >= 0)
        return state == 1;
    state = 0;
    if (std::getenv("DISPLAY") && VideoWorks())
        return (state = HoldVideo() ? 1 : 0) == 1;
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // the server goes with the test, even when it aborts
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0)
    {
        ::close(fds[0]);
        return false;
    }
    XvfbPid() = pid;
    std::atexit(StopXvfb);
    const std::string number = ReadDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (number.empty())
        return false;
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);
    state = HoldVideo() ? 1 : 0;
    return state == 1;
}
} // namespace testing_display
