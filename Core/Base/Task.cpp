/*
 * Drives the task tree. Each Update runs OnStart once, updates the existing children, merges the
 * children queued by AddTask, removes finished ones, then runs OnUpdate and the auto-stop check.
 * Only the queue and the stop check take the optional lock, so AddTask may come from another
 * thread. The children list itself is changed only by Update, Stop and the destructor.
 */
#include "Core/Base/Task.h"

#include <algorithm>

namespace base
{
namespace
{
// Locks when the task was made thread-safe, otherwise does nothing.
class OptionalLock
{
public:
    explicit OptionalLock(std::recursive_mutex* mutex) : mMutex(mutex)
    {
        if (mMutex)
            mMutex->lock();
    }
    ~OptionalLock()
    {
        if (mMutex)
            mMutex->unlock();
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    std::recursive_mutex* mMutex;
};
} // namespace

Task::Task(bool autoDelete, bool stopWhenChildrenDone, bool blocking, bool threadSafe)
    : mStopWhenChildrenDone(stopWhenChildrenDone), mAutoDelete(autoDelete), mBlocking(blocking)
{
    if (threadSafe)
        mLock = std::make_unique<std::recursive_mutex>();
}

Task::~Task()
{
    std::vector<Task*> pending;
    {
        OptionalLock lock(mLock.get());
        // The queue is taken out under the lock, so the children are deleted without holding it.
        pending.swap(mPending);
    }
    for (Task* child : mChildren)
        if (child->mAutoDelete)
            delete child;
    for (Task* child : pending)
        if (child->mAutoDelete)
            delete child;
}

bool Task::HasPending() const
{
    OptionalLock lock(mLock.get());
    return !mPending.empty();
}

bool Task::HasChildren() const
{
    return !mChildren.empty() || HasPending();
}

bool Task::AddTask(Task* child)
{
    OptionalLock lock(mLock.get());
    mPending.push_back(child);
    return true;
}

VNResultEnum Task::Update(float dt)
{
    if (mFinished && !HasChildren())
        return VN_OK;

    if (!mStarted)
    {
        // Set before OnStart, so a failed start is not run again on the next update.
        mStarted = true;
        if (VNResultEnum r = OnStart(); r != VN_OK)
            return r;
    }

    for (Task* child : mChildren)
        if (VNResultEnum r = child->Update(dt); r != VN_OK)
            return r;

    {
        OptionalLock lock(mLock.get());
        if (!mPending.empty())
        {
            // Children queued during this frame's child updates join here, after the walk above
            // has ended.
            mChildren.insert(mChildren.end(), mPending.begin(), mPending.end());
            mPending.clear();
        }
    }

    for (auto it = mChildren.begin(); it != mChildren.end();)
    {
        Task* child = *it;
        if (child->mFinished && !child->HasChildren())
        {
            it = mChildren.erase(it);
            if (child->mAutoDelete)
                delete child;
        }
        else
            ++it;
    }

    if (VNResultEnum r = OnUpdate(dt); r != VN_OK)
        return r;

    {
        OptionalLock lock(mLock.get());
        // An empty child list also passes, so a stopWhenChildrenDone task with no children stops
        // on its first update. Stop re-locks mLock while this lock is held, which the recursive
        // mutex allows.
        if (!mStopping && mPending.empty() && mStopWhenChildrenDone &&
            std::none_of(mChildren.begin(), mChildren.end(), [](const Task* c) { return c->mBlocking; }))
            Stop();
    }
    return VN_OK;
}

void Task::Stop()
{
    for (Task* child : mChildren)
        child->Stop();
    // Children still waiting to join are part of the subtree too: left running they would keep a
    // stopped parent alive.
    std::vector<Task*> pending;
    {
        OptionalLock lock(mLock.get());
        // Copied under the lock and stopped outside it, so AddTask from another thread is not held
        // up while subtrees stop.
        pending = mPending;
    }
    for (Task* child : pending)
        child->Stop();
    mStopping = true;
    OnStop();
}
} // namespace base
