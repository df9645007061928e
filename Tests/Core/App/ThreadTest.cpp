#include "Core/App/Thread.h"
#include "Core/App/CriticalSectionLock.h"
#include "Core/App/SDL/ApplicationSDL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Counts its updates and stops itself after `limit` of them.
class Countdown : public base::Task
{
public:
    Countdown(int limit, std::atomic<int>& updates, float& time)
        : Task(true), mLimit(limit), mUpdates(updates), mTime(time)
    {
    }
    VNResultEnum OnUpdate(float dt) override
    {
        mTime += dt;
        if (++mUpdates == mLimit)
            Stop();
        return VN_OK;
    }

private:
    int mLimit;
    std::atomic<int>& mUpdates;
    float& mTime;
};

std::vector<app::ThreadBase*>& Started()
{
    static std::vector<app::ThreadBase*> threads;
    return threads;
}

TEST(Thread, RunEndsWhenTheTreeIsDone)
{
    std::atomic<int> updates{0};
    float time = 0.0f;
    app::Thread thread(false, true, true, true); // like the application: stop when the children are done
    thread.AddTask(new Countdown(5, updates, time));
    thread.Run();
    EXPECT_EQ(updates, 5);
    EXPECT_GE(time, 0.0f);
    EXPECT_TRUE(thread.IsFinished());
    EXPECT_FALSE(thread.HasChildren());
}

TEST(Thread, StartRunsTheTreeOnItsOwnThreadAndRegisters)
{
    app::ThreadBase::SetRegistrar([](app::ThreadBase* t) { Started().push_back(t); });
    std::atomic<int> updates{0};
    float time = 0.0f;
    app::Thread thread(false, true, true, true);
    thread.AddTask(new Countdown(3, updates, time));
    ASSERT_TRUE(thread.Start(app::THREAD_PRIORITY_NORMAL));
    EXPECT_FALSE(thread.Start(app::THREAD_PRIORITY_NORMAL)); // one operating-system thread per object
    EXPECT_TRUE(thread.Wait());
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(thread.IsFinished());
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_EQ(Started().front(), &thread);
    EXPECT_FALSE(thread.Wait()); // already joined
    app::ThreadBase::SetRegistrar(nullptr);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    app::CriticalSection section;
    int shared = 0;
    {
        app::CriticalSectionLock outer(section);
        app::CriticalSectionLock inner(section); // the same thread enters again without blocking
        shared = 1;
    }
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    app::CriticalSectionLock lock(section);
                    ++shared;
                }
            });
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(shared, 40001);
}
} // namespace

namespace
{
// Raises a signal at its third update; when `stubborn`, it never ends, not even when stopped.
class SignalRaiser : public base::Task
{
public:
    SignalRaiser(int signal, bool stubborn) : Task(true), mSignal(signal), mStubborn(stubborn) {}
    VNResultEnum OnUpdate(float) override
    {
        if (++mUpdates == 3)
            std::raise(mSignal);
        return VN_OK;
    }
    void OnStop() override
    {
        if (!mStubborn)
            Task::OnStop();
    }

private:
    int mSignal;
    bool mStubborn;
    int mUpdates = 0;
};

class SignalledApplication : public app::ApplicationSDL
{
public:
    SignalledApplication(int signal, bool stubborn) : mSignal(signal), mStubborn(stubborn)
    {
        mStopWhenNoThreads = false; // like a game whose window never closes: only the signal ends it
    }
    VNResultEnum Start() override
    {
        AddTask(new SignalRaiser(mSignal, mStubborn));
        return VN_OK;
    }

private:
    int mSignal;
    bool mStubborn;
};
} // namespace

// A termination request ends the main loop the ordinary way (so the exit path saves), even when a
// task would keep it running for ever.
TEST(ApplicationSDL, TerminationSignalsEndTheMainLoop)
{
    struct sigaction previous[3] = {};
    const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ::sigaction(signals[i], nullptr, &previous[i]);
    for (int signal : signals)
        for (bool stubborn : {false, true})
        {
            if (stubborn && signal != SIGTERM)
                continue;
            SCOPED_TRACE(std::to_string(signal) + (stubborn ? " stubborn" : ""));
            SignalledApplication application(signal, stubborn);
            application.Run(); // would never return before
            EXPECT_GE(application.GetPassCount(), 3u);
        }
    for (int i = 0; i < 3; ++i)
        ::sigaction(signals[i], &previous[i], nullptr);
}
