#include "Core/App/SDL/MessageBoxSDL.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <SDL.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace app
{
namespace
{
// Filled before the box opens: a signal handler may only use what is ready.
char sChildrenList[64];

// Ends the children of the thread that shows the box, then the process, with the same signal.
// Only async-signal-safe calls.
void StopWithChildren(int signal)
{
    const int fd = ::open(sChildrenList, O_RDONLY);
    if (fd >= 0)
    {
        char buffer[256];
        const ssize_t length = ::read(fd, buffer, sizeof(buffer));
        ::close(fd);
        pid_t pid = 0;
        for (ssize_t i = 0; i <= length; ++i)
        {
            if (i < length && buffer[i] >= '0' && buffer[i] <= '9')
            {
                pid = pid * 10 + (buffer[i] - '0');
                continue;
            }
            if (pid > 0)
                ::kill(pid, SIGTERM);
            pid = 0;
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
} // namespace

bool ShowErrorBox(const char* caption, const char* text)
{
    std::snprintf(sChildrenList, sizeof(sChildrenList), "/proc/self/task/%d/children",
                  static_cast<int>(::gettid()));
    constexpr std::array stopSignals = {SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, stopSignals.size()> previous{};
    struct sigaction action = {};
    action.sa_handler = StopWithChildren;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < stopSignals.size(); ++i)
        ::sigaction(stopSignals[i], &action, &previous[i]);
    const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
    for (size_t i = 0; i < stopSignals.size(); ++i)
        ::sigaction(stopSignals[i], &previous[i], nullptr);
    if (!shown)
        VN_LOG(u"%s: %s (no message box: %s)\n", base::FromUtf8(caption), base::FromUtf8(text),
               base::FromUtf8(SDL_GetError()));
    return shown;
}
} // namespace app
