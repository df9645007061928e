/*
 * Keeps one running copy by opening or creating a regular lock file, taking an exclusive
 * non-blocking flock on it and writing this process's id into it. The descriptor stays in mFd for
 * the object's lifetime, so the lock lasts exactly as long as the object. A start that finds the
 * lock held reads the stored id and sends that process SIGUSR1. The holder's handler sets a flag,
 * and TakeFrontRequest reads and clears it.
 */
#include "Core/App/InstanceLock.h"

#include "Core/Base/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app
{
namespace
{
// Written by the signal handler and by Acquire, and read by TakeFrontRequest; volatile
// sig_atomic_t is the type a handler may write.
volatile std::sig_atomic_t sFrontRequested = 0;

void OnFrontRequest(int)
{
    sFrontRequested = 1;
}
} // namespace

InstanceLock::~InstanceLock()
{
    if (mFd >= 0)
        ::close(mFd); // closing drops the lock; the file stays for the next start
}

bool InstanceLock::Acquire(const std::string& pathUtf8)
{
    // Never through a link, and only a regular file: the lock is truncated and written below.
    int fd = ::open(pathUtf8.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st = {};
    // A directory or device opened here is closed and reported as EINVAL, so the log line below
    // still names a reason.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)))
    {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0)
    {
        VN_LOG(u"InstanceLock: cannot open '%s' (%s); running without the single-instance check\n", pathUtf8,
               std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        bool held = errno == EWOULDBLOCK;
        char buffer[32] = {};
        // The buffer keeps its last byte zero, so strtol below always meets a terminator.
        ssize_t n = ::read(fd, buffer, sizeof(buffer) - 1);
        ::close(fd);
        if (!held)
        {
            VN_LOG(u"InstanceLock: cannot lock '%s' (%s)\n", pathUtf8, std::strerror(errno));
            return true;
        }
        // strtol stops at the newline written below ("4242\n" gives 4242); an empty file gives 0,
        // and then nobody is signalled.
        long pid = n > 0 ? std::strtol(buffer, nullptr, 10) : 0;
        // Our own id means this process already holds the lock through another descriptor, so the
        // request is set directly instead of by signal.
        if (pid > 0 && pid != ::getpid())
            ::kill(static_cast<pid_t>(pid), SIGUSR1);
        else if (pid == ::getpid())
            sFrontRequested = 1;
        return false;
    }

    // The handler goes in only once the lock is won, so only the holder answers SIGUSR1.
    struct sigaction action = {};
    action.sa_handler = OnFrontRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);

    std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first leaves only the current id in the file; a failed write is just logged,
    // since the lock itself is held.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        VN_LOG(u"InstanceLock: cannot write '%s'\n", pathUtf8);
    mFd = fd;
    return true;
}

bool InstanceLock::TakeFrontRequest()
{
    // Test and clear: requests that arrive before a call are reported once.
    if (!sFrontRequested)
        return false;
    sFrontRequested = 0;
    return true;
}
} // namespace app
