#include "Core/App/SDL/ApplicationSDL.h"

#include "Core/App/TimerLocal.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"
#include "Core/File/PlatformFolders.h"

#include <csignal>
#include <memory>

namespace app
{
ApplicationSDL::ApplicationSDL() : Thread(false, true, true, true)
{
    sRegistering = this;
    ThreadBase::SetRegistrar(&ApplicationSDL::RegisterThread);
}

ApplicationSDL::~ApplicationSDL()
{
    if (sRegistering == this)
    {
        sRegistering = nullptr;
        ThreadBase::SetRegistrar(nullptr);
    }
}

VNResultEnum ApplicationSDL::InitPlatform()
{
    mModuleFolder = file::PlatformFolders::ProgramFolder();
    if (mModuleFolder.empty())
        return VN_FAIL;
    base::MainLog::Instance().AddTextOutput(std::make_unique<base::LogDebugOutput>());
    WString folder = file::PlatformFolders::AppDataFolder();
    if (folder.empty())
        folder = file::PlatformFolders::DocumentsFolder();
    if (folder.empty())
    {
        VN_LOG(u"No application-data or home folder: set HOME or XDG_DATA_HOME\n");
        return VN_FAIL;
    }
    mAppDataFolder = file::NormalizeFolder(folder);
    return VN_OK;
}

VNResultEnum ApplicationSDL::InitLogFile(WStringView folder)
{
    mUserDataFolder = WString(folder);
    WString path = mUserDataFolder + u"log.html";
    VN_LOG(u"%s(0): Html log file\n", path);
    base::MainLog::Instance().AddHtmlOutput(std::make_unique<base::LogUtf8File>(base::ToUtf8(path)));
    return VN_OK;
}

void ApplicationSDL::SetArguments(int argc, const char* const* argv)
{
    mArguments.clear();
    for (int i = 1; i < argc; ++i)
        mArguments.push_back(base::FromUtf8(argv[i]));
}

namespace
{
volatile std::sig_atomic_t sStopSignal = 0;

void OnStopSignal(int signal)
{
    sStopSignal = signal;
}
} // namespace

void ApplicationSDL::Run()
{
    // SIGTERM, SIGINT and SIGHUP end the game the ordinary way, which saves on the way out, whatever
    // the window or the display is doing (SDL only queues a quit event that a stuck loop never reads).
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    sStopSignal = 0;

    Start(); // a failed start leaves no window task, so the loop ends after its first pass
    TimerLocal timer;
    timer.Start();
    double stopping = -1.0; // seconds since the signal, once one came
    while (!(IsFinished() && !HasChildren()))
    {
        timer.Tick();
        ++mPasses;
        if (sStopSignal != 0 && stopping < 0.0)
        {
            VN_LOG(u"Signal %d: quitting\n", static_cast<int32_t>(sStopSignal));
            stopping = 0.0;
            Stop();
        }
        if (stopping >= 0.0)
        {
            stopping += timer.GetDelta();
            // A task that never finishes must not keep the process alive: leave the loop; the
            // singletons (the profiles among them) are still saved at exit.
            if (stopping > STOP_GRACE_SECONDS)
            {
                VN_LOG(u"The tasks did not end within %d seconds of the signal; leaving the main loop\n",
                       static_cast<int32_t>(STOP_GRACE_SECONDS));
                break;
            }
        }
        if (!IsPaused())
            Update(timer.GetDelta());
    }
    timer.Tick();
    VN_LOG(u"Main loop ended after %u passes\n", static_cast<uint32_t>(mPasses));
}

void ApplicationSDL::RegisterThread(ThreadBase* thread)
{
    if (sRegistering)
        sRegistering->mThreads.push_back(thread);
}

VNResultEnum ApplicationSDL::OnUpdate(float)
{
    for (auto it = mThreads.begin(); it != mThreads.end();)
    {
        ThreadBase* thread = *it;
        if (thread->IsFinished() && !thread->HasChildren())
        {
            it = mThreads.erase(it);
            if (thread->IsAutoDelete())
                delete thread;
        }
        else
            ++it;
    }
    if (mThreads.empty())
    {
        if (mStopWhenNoThreads && !IsStopping())
            Stop();
        SetFinished(true);
    }
    return VN_OK;
}
} // namespace app
