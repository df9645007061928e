/*
 * Runs a task tree on its own SDL thread. Start registers the object and creates the thread, whose
 * entry calls Run; Run updates the tree each pass until it is finished with no children. The
 * wanted priority is stored atomically and applied by the thread itself. Wait joins the thread,
 * and the destructor calls it so the object outlives its loop.
 */
#include "Core/App/SDL/ThreadSDL.h"

#include "Core/App/TimerLocal.h"
#include "Core/Base/Log.h"

#include <SDL.h>

namespace app
{
ThreadSDL::~ThreadSDL()
{
    Wait();
}

bool ThreadSDL::Start(int32_t priority)
{
    // Only while a handle is kept; after Wait clears it, Start may run again.
    if (mThread)
        return false;
    mPriority = priority;
    Register(this);
    mThread = SDL_CreateThread(&ThreadSDL::Entry, "gemhold task", this);
    if (!mThread)
    {
        VN_LOG(u"Cannot create a thread: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

int ThreadSDL::Entry(void* self)
{
    static_cast<ThreadSDL*>(self)->Run();
    return 0;
}

void ThreadSDL::Run()
{
    // Matches mPriority's initial -1, so a priority that was never set is never applied, while any
    // set value is applied on the first pass.
    int32_t applied = -1;
    TimerLocal timer;
    timer.Start();
    while (!(IsFinished() && !HasChildren()))
    {
        // mPriority is read once, so a change from another thread during the pass is applied at
        // the next one.
        if (const int32_t wanted = mPriority; wanted != applied)
        {
            ApplyPriority(wanted);
            applied = wanted;
        }
        timer.Tick();
        // A failing update ends only that pass; the loop goes on.
        if (!mPaused)
            Update(timer.GetDelta());
    }
    timer.Tick();
}

VNResultEnum ThreadSDL::SetPriority(int32_t priority)
{
    mPriority = priority;
    // From another thread this returns VN_OK at once; Run applies the value later and ignores
    // ApplyPriority's result.
    if (mThread && SDL_ThreadID() == SDL_GetThreadID(mThread))
        return ApplyPriority(priority);
    return VN_OK;
}

VNResultEnum ThreadSDL::ApplyPriority(int32_t priority)
{
    // Five task priorities fold onto SDL's levels: IDLE and BELOW_NORMAL give LOW, ABOVE_NORMAL
    // and HIGH give HIGH, REALTIME gives TIME_CRITICAL, and any other value stays NORMAL.
    SDL_ThreadPriority level = SDL_THREAD_PRIORITY_NORMAL;
    switch (priority)
    {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_BELOW_NORMAL:
        level = SDL_THREAD_PRIORITY_LOW;
        break;
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGH:
        level = SDL_THREAD_PRIORITY_HIGH;
        break;
    case THREAD_PRIORITY_REALTIME:
        level = SDL_THREAD_PRIORITY_TIME_CRITICAL;
        break;
    default:
        break;
    }
    return SDL_SetThreadPriority(level) == 0 ? VN_OK : VN_FAIL;
}

bool ThreadSDL::Wait()
{
    if (!mThread)
        return false;
    // Deleted from its own run loop: waiting for itself would never end, so let it go.
    if (SDL_ThreadID() == SDL_GetThreadID(mThread))
    {
        SDL_DetachThread(mThread);
        mThread = nullptr;
        return false;
    }
    // Blocks until Run returns; clearing the handle then lets Start be called again.
    SDL_WaitThread(mThread, nullptr);
    mThread = nullptr;
    return true;
}
} // namespace app
