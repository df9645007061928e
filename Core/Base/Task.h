#pragma once
// base::Task: a node of the per-frame task tree. A parent updates its children, then itself; children
// added during an update join the list only after the existing children ran, and finished, childless
// children are taken out (and deleted when auto-delete) in one walk afterwards, so the list is never
// changed under the code that walks it.

#include "Core/Base/Types.h"

#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace base
{
class Task : NoCopy
{
public:
    // Examples: the application task is (false, true, true, true), a window task (false, false, true, true).
    // threadSafe creates a lock that guards AddTask and the stop check against other threads.
    explicit Task(bool autoDelete = false, bool stopWhenChildrenDone = false, bool blocking = true,
                  bool threadSafe = false);
    // Deletes the auto-delete children still held; the others belong to someone else.
    virtual ~Task();

    // Runs once, before the first update; a failure is not retried.
    virtual VNResultEnum OnStart() { return VN_OK; }
    // The task's own per-frame work, after its children.
    virtual VNResultEnum OnUpdate(float dt) { return VN_OK; }
    // Called by Stop; the default ends the task at once, a task may instead finish later by itself.
    virtual void OnStop() { mFinished = true; }

    // Drives this task and its subtree for one frame; the first failure is returned and ends the pass.
    VNResultEnum Update(float dt);
    // Queues `child` to join the children at this task's next update; always true. `child` must not be
    // null and must not be in a tree already.
    bool AddTask(Task* child);
    // Stops the subtree depth first; removal is left to the parent's next update.
    void Stop();

    bool IsFinished() const { return mFinished; }
    // Queued children count: a task with a child still waiting to join is not done.
    bool HasChildren() const;
    bool IsStopping() const { return mStopping; }
    bool IsStarted() const { return mStarted; }
    bool IsAutoDelete() const { return mAutoDelete; }
    bool IsBlocking() const { return mBlocking; }
    bool IsStopWhenChildrenDone() const { return mStopWhenChildrenDone; }
    const std::list<Task*>& Children() const { return mChildren; }

protected:
    void SetFinished(bool finished) { mFinished = finished; }

private:
    bool HasPending() const;

    bool mStopping = false;
    bool mFinished = false;
    std::list<Task*> mChildren;
    std::vector<Task*> mPending;
    bool mStopWhenChildrenDone;
    bool mAutoDelete;
    bool mBlocking;
    bool mStarted = false;
    // Recursive, like the platform critical section: Stop() may run while the stop check holds it.
    std::unique_ptr<std::recursive_mutex> mLock;
};
} // namespace base
