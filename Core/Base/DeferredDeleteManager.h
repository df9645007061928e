#pragma once
// base::DeferredDeleteManager: objects queued here are deleted at the next Flush, which the frame runs
// after all updates, so an object that asks for its own deletion is never deleted under its own code.

#include "Core/Base/DeferredDeletable.h"
#include "Core/Base/Types.h"

#include <vector>

namespace base
{
class DeferredDeleteManager
{
public:
    DeferredDeleteManager() = default;
    DeferredDeleteManager(const DeferredDeleteManager&) = delete;
    DeferredDeleteManager& operator=(const DeferredDeleteManager&) = delete;
    // Deletes whatever is still queued.
    virtual ~DeferredDeleteManager();

    // Takes ownership of `object` until the next Flush. Null and an object already queued are ignored.
    void DeferredDelete(DeferredDeletable* object);
    // Deletes the queued objects in the order they were queued. Objects queued by those destructors
    // wait for the next Flush.
    void Flush();
    bool IsQueued(const DeferredDeletable* object) const;
    size_t QueuedCount() const { return mQueue.size(); }

private:
    std::vector<DeferredDeletable*> mQueue;
};
} // namespace base
