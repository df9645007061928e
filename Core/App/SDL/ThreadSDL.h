#pragma once
// app::ThreadSDL: the platform part of app::Thread, on SDL threads.

#include "Core/App/ThreadBase.h"

#include <atomic>

struct SDL_Thread;

namespace app
{
class ThreadSDL : public ThreadBase
{
public:
    using ThreadBase::ThreadBase;
    // Waits for a thread made by Start to leave its run loop: stop its tasks before deleting it.
    ~ThreadSDL() override;

    // Fails if this object already started a thread or the system cannot make one.
    bool Start(int32_t priority) override;
    void Run() override;
    // On the thread itself the priority changes at once; from elsewhere it is applied at the thread's
    // next pass. SDL sets priorities only for the calling thread.
    VNResultEnum SetPriority(int32_t priority) override;

    // Waits until the thread made by Start has ended; true when there was one.
    bool Wait();

    // While paused, the run loop keeps ticking its timer but does not update the task tree.
    void SetPaused(bool paused) { mPaused = paused; }
    bool IsPaused() const { return mPaused; }

private:
    static int Entry(void* self);
    static VNResultEnum ApplyPriority(int32_t priority);

    std::atomic<bool> mPaused{false};
    std::atomic<int32_t> mPriority{-1}; // -1: leave the thread's priority as it is
    SDL_Thread* mThread = nullptr;
};
} // namespace app
