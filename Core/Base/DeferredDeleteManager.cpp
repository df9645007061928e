#include "Core/Base/DeferredDeleteManager.h"

#include <algorithm>

namespace base
{
DeferredDeleteManager::~DeferredDeleteManager()
{
    // Destructors may queue more; keep going until nothing is left.
    while (!mQueue.empty())
        Flush();
}

void DeferredDeleteManager::DeferredDelete(DeferredDeletable* object)
{
    // A second entry for the same object would delete it twice.
    if (object && !IsQueued(object))
        mQueue.push_back(object);
}

void DeferredDeleteManager::Flush()
{
    std::vector<DeferredDeletable*> batch;
    batch.swap(mQueue);
    for (DeferredDeletable* object : batch)
        delete object;
}

bool DeferredDeleteManager::IsQueued(const DeferredDeletable* object) const
{
    return std::find(mQueue.begin(), mQueue.end(), object) != mQueue.end();
}
} // namespace base
