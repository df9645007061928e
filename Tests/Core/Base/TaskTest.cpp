#include "Core/Base/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using base::Task;

// A task that records what happens to it and can be told to act during its update.
class Probe : public Task
{
public:
    Probe(std::vector<std::string>& events, std::string name, bool autoDelete = false,
          bool stopWhenChildrenDone = false, bool blocking = true)
        : Task(autoDelete, stopWhenChildrenDone, blocking, true), mEvents(events), mName(std::move(name))
    {
    }
    ~Probe() override { mEvents.push_back(mName + ":deleted"); }

    VNResultEnum OnStart() override
    {
        mEvents.push_back(mName + ":start");
        return startResult;
    }
    VNResultEnum OnUpdate(float) override
    {
        ++updates;
        mEvents.push_back(mName + ":update");
        if (onUpdate)
            onUpdate(*this);
        return updateResult;
    }
    void OnStop() override
    {
        ++stops;
        mEvents.push_back(mName + ":stop");
        if (finishOnStop)
            Task::OnStop();
    }
    void Finish() { SetFinished(true); }

    VNResultEnum startResult = VN_OK;
    VNResultEnum updateResult = VN_OK;
    bool finishOnStop = true;
    std::function<void(Probe&)> onUpdate;
    int updates = 0;
    int stops = 0;

private:
    std::vector<std::string>& mEvents;
    std::string mName;
};

using Events = std::vector<std::string>;

TEST(Task, ChildrenRunBeforeParentAndAddedChildJoinsNextPass)
{
    Events ev;
    Probe root(ev, "root");
    auto* a = new Probe(ev, "a", true);
    auto* late = new Probe(ev, "late", true);
    root.AddTask(a);
    a->onUpdate = [&](Probe& self)
    {
        if (self.updates == 1)
            root.AddTask(late);
    };

    // Added before the first pass: joins at its end, after the existing (no) children ran.
    ASSERT_EQ(root.Update(0.1f), VN_OK);
    EXPECT_EQ(ev, (Events{"root:start", "root:update"}));
    ASSERT_EQ(root.Children().size(), 1u);

    ev.clear();
    ASSERT_EQ(root.Update(0.1f), VN_OK);
    EXPECT_EQ(ev, (Events{"a:start", "a:update", "root:update"}));
    EXPECT_EQ(late->updates, 0); // added during the pass: not run in it
    ASSERT_EQ(root.Children().size(), 2u);

    ev.clear();
    ASSERT_EQ(root.Update(0.1f), VN_OK);
    EXPECT_EQ(ev, (Events{"a:update", "late:start", "late:update", "root:update"}));
}

TEST(Task, SelfStoppingChildIsRemovedInTheSamePass)
{
    Events ev;
    Probe root(ev, "root");
    auto* quitter = new Probe(ev, "quitter", true);
    auto* keeper = new Probe(ev, "keeper", false);
    Probe* owner = new Probe(ev, "owner", true); // finished but still has a child: must stay
    auto* grandchild = new Probe(ev, "grandchild", true);
    root.AddTask(quitter);
    root.AddTask(keeper);
    root.AddTask(owner);
    owner->AddTask(grandchild);
    root.Update(0.0f); // merge

    quitter->onUpdate = [](Probe& self) { self.Stop(); };
    owner->onUpdate = [](Probe& self) { self.Finish(); };
    keeper->onUpdate = [](Probe& self) { self.Finish(); };
    ev.clear();
    root.Update(0.0f);
    // quitter (auto-delete) deleted, keeper (not auto-delete) only removed, owner kept for its child.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "quitter:deleted"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "keeper:deleted"), 0);
    ASSERT_EQ(root.Children().size(), 1u);
    EXPECT_EQ(root.Children().front(), owner);

    // A finished task with children keeps updating them; once the child is gone it is removed.
    grandchild->onUpdate = [](Probe& self) { self.Stop(); };
    ev.clear();
    root.Update(0.0f);
    // The child goes in owner's sweep, so owner is childless by root's sweep in the same pass.
    EXPECT_EQ(ev, (Events{"grandchild:start", "grandchild:update", "grandchild:stop", "grandchild:deleted",
                          "owner:update", "owner:deleted", "root:update"}));
    EXPECT_TRUE(root.Children().empty());
    delete keeper;
}

TEST(Task, StopWhenChildrenDone)
{
    Events ev;
    {
        // Only non-blocking children: stops in its first update.
        Probe parent(ev, "parent", false, true);
        parent.AddTask(new Probe(ev, "bg", true, false, false));
        parent.Update(0.0f);
        EXPECT_TRUE(parent.IsStopping());
        EXPECT_TRUE(parent.IsFinished());
        EXPECT_TRUE(parent.HasChildren()); // the stopped child goes at the next update
        parent.Update(0.0f);
        EXPECT_FALSE(parent.HasChildren());
    }
    {
        // One blocking child: stops in the pass that removes it, not before.
        Probe parent(ev, "parent", false, true);
        auto* worker = new Probe(ev, "worker", true, false, true);
        parent.AddTask(worker);
        worker->onUpdate = [](Probe& self)
        {
            if (self.updates == 3)
                self.Stop();
        };
        for (int pass = 0; pass < 3; ++pass) // the first pass only merges the worker
            parent.Update(0.0f);
        EXPECT_FALSE(parent.IsStopping());
        parent.Update(0.0f); // the worker's third update stops it; it is removed and the parent stops
        EXPECT_TRUE(parent.IsStopping());
        EXPECT_FALSE(parent.HasChildren());
        EXPECT_EQ(parent.stops, 1);
    }
    {
        // A child waiting to join also holds the parent.
        Probe parent(ev, "parent", false, true);
        parent.onUpdate = [&](Probe& self)
        {
            if (self.updates == 1)
                self.AddTask(new Probe(ev, "queued", true));
        };
        parent.Update(0.0f);
        EXPECT_FALSE(parent.IsStopping());
    }
}

TEST(Task, FailuresEndThePassAndStartIsNotRetried)
{
    Events ev;
    Probe root(ev, "root");
    auto* bad = new Probe(ev, "bad", true);
    auto* after = new Probe(ev, "after", true);
    root.AddTask(bad);
    root.AddTask(after);
    root.Update(0.0f);
    root.Update(0.0f);

    bad->updateResult = VN_BAD_NUMBER;
    ev.clear();
    EXPECT_EQ(root.Update(0.0f), VN_BAD_NUMBER); // passed up unchanged
    EXPECT_EQ(ev, (Events{"bad:update"}));       // later children and the parent skipped

    Probe failing(ev, "failing");
    failing.startResult = VN_FAIL;
    ev.clear();
    EXPECT_EQ(failing.Update(0.0f), VN_FAIL);
    EXPECT_EQ(ev, (Events{"failing:start"}));
    ev.clear();
    EXPECT_EQ(failing.Update(0.0f), VN_OK);
    EXPECT_EQ(ev, (Events{"failing:update"}));
}

TEST(Task, StopIsDepthFirstAndRepeatable)
{
    Events ev;
    Probe root(ev, "root");
    auto* a = new Probe(ev, "a", true);
    auto* a1 = new Probe(ev, "a1", true);
    auto* b = new Probe(ev, "b", true);
    root.AddTask(a);
    root.AddTask(b);
    a->AddTask(a1);
    root.Update(0.0f);
    a->Update(0.0f); // merge a1
    auto* queued = new Probe(ev, "queued", true);
    root.AddTask(queued);

    ev.clear();
    root.Stop();
    EXPECT_EQ(ev, (Events{"a1:stop", "a:stop", "b:stop", "queued:stop", "root:stop"}));
    root.Stop();
    EXPECT_EQ(root.stops, 2);
    EXPECT_TRUE(root.IsFinished());

    // A task that finishes later by itself (like a window) is kept until it says so.
    Probe slow(ev, "slow");
    auto* closing = new Probe(ev, "closing", true);
    closing->finishOnStop = false;
    slow.AddTask(closing);
    slow.Update(0.0f);
    slow.Stop();
    slow.Update(0.0f);
    EXPECT_TRUE(slow.HasChildren());
    closing->Finish();
    slow.Update(0.0f);
    EXPECT_FALSE(slow.HasChildren());

    // A finished, childless task does nothing at all.
    ev.clear();
    EXPECT_EQ(slow.Update(0.0f), VN_OK);
    EXPECT_TRUE(ev.empty());
}

TEST(Task, DestructorDeletesOnlyAutoDeleteChildren)
{
    Events ev;
    Probe kept(ev, "kept");
    {
        Probe root(ev, "root");
        root.AddTask(new Probe(ev, "owned", true));
        root.Update(0.0f);
        root.AddTask(&kept);
        root.AddTask(new Probe(ev, "pending", true));
    }
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "owned:deleted"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "pending:deleted"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "kept:deleted"), 0);
}
} // namespace
