#include "Core/Base/DeferredDeleteManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Tracked : base::DeferredDeletable
{
    Tracked(std::vector<int>& log, int id, base::DeferredDeleteManager* requeue = nullptr)
        : mLog(log), mId(id), mRequeue(requeue)
    {
    }
    ~Tracked() override
    {
        mLog.push_back(mId);
        if (mRequeue) // a destructor asking for another deletion
            mRequeue->DeferredDelete(new Tracked(mLog, mId * 10));
    }
    std::vector<int>& mLog;
    int mId;
    base::DeferredDeleteManager* mRequeue;
};

TEST(DeferredDeleteManager, FlushDeletesInQueueOrderOnce)
{
    std::vector<int> log;
    base::DeferredDeleteManager m;
    auto* first = new Tracked(log, 1);
    m.DeferredDelete(first);
    m.DeferredDelete(new Tracked(log, 2, &m));
    m.DeferredDelete(first); // queued twice: still deleted once
    m.DeferredDelete(nullptr);
    EXPECT_TRUE(log.empty()); // nothing goes before the flush
    EXPECT_EQ(m.QueuedCount(), 2u);

    m.Flush();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.QueuedCount(), 1u); // queued by a destructor during the flush: waits for the next one
    m.Flush();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 20}));
    m.Flush(); // an empty queue is fine
    EXPECT_EQ(m.QueuedCount(), 0u);
}

TEST(DeferredDeleteManager, DestructorDeletesWhatIsLeft)
{
    std::vector<int> log;
    {
        base::DeferredDeleteManager m;
        m.DeferredDelete(new Tracked(log, 3, &m));
    }
    EXPECT_EQ(log, (std::vector<int>{3, 30}));
}
} // namespace
