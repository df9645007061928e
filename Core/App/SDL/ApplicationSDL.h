#pragma once
// The platform part of the application: folders, the log file, and the main loop on the calling thread.

#include "Core/App/Thread.h"
#include "Core/Base/Types.h"

#include <vector>

namespace app
{
class ApplicationSDL : public Thread
{
public:
    ApplicationSDL();
    ~ApplicationSDL() override;

    // Finds the program folder and the user's application-data folder and attaches the standard-error
    // log sink. Fails (1) when either folder cannot be found.
    VNResultEnum InitPlatform();
    // Remembers the user data folder and starts the HTML log "log.html" in it. A log file that cannot
    // be written loses its entries; start-up goes on.
    VNResultEnum InitLogFile(WStringView folder);

    // Engine and game start-up; the platform's own hook does nothing.
    virtual VNResultEnum Start() { return VN_OK; }
    // Runs Start, then the main loop until the application task is finished and has no children.
    // There is no frame cap: the loop runs as fast as the frames allow. SIGTERM, SIGINT and SIGHUP
    // stop the application; when its tasks have not ended STOP_GRACE_SECONDS later, the loop is left.
    void Run() override;
    static constexpr double STOP_GRACE_SECONDS = 3.0;

    // The command line without the program's own name.
    void SetArguments(int argc, const char* const* argv);
    const std::vector<WString>& GetArguments() const { return mArguments; }
    const WString& GetAppDataFolder() const { return mAppDataFolder; }
    const WString& GetModuleFolder() const { return mModuleFolder; }
    const WString& GetUserDataFolder() const { return mUserDataFolder; }
    int32_t GetExitCode() const { return mExitCode; }
    // Number of main-loop passes run so far (diagnostics and tests).
    uint64_t GetPassCount() const { return mPasses; }

protected:
    // The application's own update after its children: drops the started threads that have ended; with
    // none left (the program starts none) it is finished and lives on through its children.
    VNResultEnum OnUpdate(float dt) override;

    WString mAppDataFolder;
    WString mModuleFolder;
    WString mUserDataFolder;
    std::vector<WString> mArguments;
    int32_t mExitCode = 0;
    bool mStopWhenNoThreads = true;
    uint64_t mPasses = 0;
    std::vector<ThreadBase*>
        mThreads; // threads started while this application runs; not owned unless auto-delete

private:
    static void RegisterThread(ThreadBase* thread);
    static inline ApplicationSDL* sRegistering = nullptr;
};
} // namespace app
