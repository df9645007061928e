#pragma once
// app::ThreadBase: a task tree with its own run loop, run either on the calling thread (Run, as the
// application does) or on a new operating-system thread (Start).

#include "Core/Base/Task.h"

namespace app
{
// Priority levels of Start and SetPriority; any other value counts as normal.
enum ThreadPriority : int32_t
{
    THREAD_PRIORITY_IDLE = 0,
    THREAD_PRIORITY_BELOW_NORMAL = 1,
    THREAD_PRIORITY_NORMAL = 2,
    THREAD_PRIORITY_ABOVE_NORMAL = 3,
    THREAD_PRIORITY_HIGH = 4,
    THREAD_PRIORITY_REALTIME = 5,
};

class ThreadBase : public base::Task
{
public:
    using base::Task::Task;

    // Registers the thread (see SetRegistrar) and runs Run on a new operating-system thread.
    virtual bool Start(int32_t priority) = 0;
    // The run loop: ticks a frame timer and updates the task tree until it is finished and childless.
    virtual void Run() = 0;
    virtual VNResultEnum SetPriority(int32_t priority) = 0;

    // Who keeps the list of started threads (the application sets itself here). Without one a started
    // thread is simply not listed anywhere.
    using Registrar = void (*)(ThreadBase* thread);
    static void SetRegistrar(Registrar registrar) { sRegistrar = registrar; }

protected:
    static void Register(ThreadBase* thread)
    {
        if (sRegistrar)
            sRegistrar(thread);
    }

private:
    static inline Registrar sRegistrar = nullptr;
};
} // namespace app
