/*
 * Drives the resource manager through two test kinds whose hooks bump one global Counters, so each
 * test can count the objects made, loaded, unloaded and deleted. SetUp resets the counters and
 * sends the main log into a string that tests search for warnings. TearDown closes the log outputs
 * and destroys the manager singleton, so the next test's Instance starts with an empty table. The
 * tests cover sharing by kind and name, repeated and failing Load, UnLoad and Init, and an atlas
 * released from inside another resource's deletion. A last test checks SharedPtr counting on plain
 * objects adopted without the manager.
 */
#include "Core/Resource/ResourceKind.h"
#include "Tests/Support/LogCapture.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <string>

using resource::ResourceManager;

namespace
{
// What the test kinds did, so that tests can see loads, unloads and deletions.
struct Counters
{
    int made = 0;
    int deleted = 0;
    int loads = 0;
    int unloads = 0;
    // Results the hooks hand back; a test sets one to make Load, UnLoad or Init fail and sets it
    // back to VN_OK to retry.
    VNResultEnum loadResult = VN_OK;
    VNResultEnum unloadResult = VN_OK;
    VNResultEnum initResult = VN_OK;
};
// Global because the kinds take no constructor arguments, so the manager-made objects cannot be
// given a counter to write to.
Counters gCounters;

class TestFont : public resource::ResourceKind<TestFont>
{
public:
    // Counting construction and destruction lets tests tell a kept entry (deleted stays 0) from a
    // dropped one.
    TestFont() { ++gCounters.made; }
    ~TestFont() override { ++gCounters.deleted; }
    // Returning VN_FAIL here makes GetResource give back an empty handle and delete the new
    // object, as FailingInitEntersNothing checks.
    VNResultEnum Init() override { return gCounters.initResult; }

protected:
    // Counts only calls that reach the kind, so a Load on an already loaded resource, which the
    // manager skips, leaves loads unchanged.
    VNResultEnum DoLoad() override
    {
        ++gCounters.loads;
        return gCounters.loadResult;
    }
    VNResultEnum DoUnLoad() override
    {
        ++gCounters.unloads;
        return gCounters.unloadResult;
    }
};

// A second kind with its own table; it holds its atlas of the same kind the way textures do.
class TestImage : public resource::ResourceKind<TestImage>
{
public:
    // Dropping the atlas handle here gives up this image's use while the manager is still deleting
    // the image, which can delete the atlas from the same table.
    ~TestImage() override { mAtlas.Reset(); }
    SharedPtr<TestImage> mAtlas;
    // Set by DoUnLoad so a test can see whether the atlas was unloaded while it is still alive.
    bool mUnloaded = false;

protected:
    VNResultEnum DoLoad() override { return VN_OK; }
    VNResultEnum DoUnLoad() override
    {
        mUnloaded = true;
        return VN_OK;
    }
};

using testsupport::CaptureOutput;

class ResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh value each test, so counts and failure results cannot carry over from the
        // previous test.
        gCounters = Counters();
        base::MainLog::Instance().AddTextOutput(std::make_unique<CaptureOutput>(&mLog));
    }
    void TearDown() override
    {
        // Closed before the fixture goes, because the captured output writes into mLog, a member
        // destroyed with the fixture.
        base::MainLog::Instance().CloseOutputs();
        // Without this the singleton would keep earlier tests' entries and kinds, and counts such
        // as GetKindCount would depend on test order.
        ResourceManager::Destroy();
    }

    ResourceManager& Manager() { return ResourceManager::Instance(); }

    std::string mLog;
};
} // namespace

TEST_F(ResourceManagerTest, SameKindAndNameSharesOneObjectUntilTheLastHandleGoes)
{
    SharedPtr<TestFont> a = Manager().GetResource<TestFont>(u"td/data/fonts/main_80");
    SharedPtr<TestFont> b = Manager().GetResource<TestFont>(u"td/data/fonts/main_80");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    // Both handles count toward one object, so the use count is 2, not 1 each.
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_EQ(a->GetName(), u"td/data/fonts/main_80");
    EXPECT_FALSE(a->IsLoaded()); // the manager never loads by itself

    SharedPtr<TestFont> copy = a;
    EXPECT_EQ(b.UseCount(), 3);
    copy.Reset();
    b.Reset();
    EXPECT_EQ(a.UseCount(), 1);
    // Dropping to one handle deletes nothing and the entry stays findable.
    EXPECT_EQ(gCounters.deleted, 0);
    EXPECT_TRUE(Manager().Contains<TestFont>(u"td/data/fonts/main_80"));

    // Loaded first so the last release has to call DoUnLoad, which makes unloads 1.
    ASSERT_EQ(a->Load(), VN_OK);
    a.Reset(); // the last handle: unloaded, deleted, forgotten
    EXPECT_EQ(gCounters.unloads, 1);
    EXPECT_EQ(gCounters.deleted, 1);
    EXPECT_FALSE(Manager().Contains<TestFont>(u"td/data/fonts/main_80"));

    SharedPtr<TestFont> fresh = Manager().GetResource<TestFont>(u"td/data/fonts/main_80");
    // The name was forgotten, so the same name builds a second object (made 2) that starts
    // unloaded with one use.
    EXPECT_EQ(gCounters.made, 2);
    EXPECT_FALSE(fresh->IsLoaded());
    EXPECT_EQ(fresh.UseCount(), 1);
}

TEST_F(ResourceManagerTest, NamesAreCaseSensitiveAndKindsAreSeparate)
{
    SharedPtr<TestFont> lower = Manager().GetResource<TestFont>(u"td/data/a");
    SharedPtr<TestFont> upper = Manager().GetResource<TestFont>(u"td/data/A");
    // Backslashes are not turned into slashes, so this is a third, separate name.
    SharedPtr<TestFont> backslash = Manager().GetResource<TestFont>(u"td\\data\\a");
    SharedPtr<TestImage> image = Manager().GetResource<TestImage>(u"td/data/a");
    EXPECT_NE(lower.Get(), upper.Get());
    EXPECT_NE(lower.Get(), backslash.Get());
    // Cast to the common base so pointers of two different kinds can be compared.
    EXPECT_NE(static_cast<resource::Resource*>(lower.Get()), static_cast<resource::Resource*>(image.Get()));
    EXPECT_EQ(lower.UseCount(), 1);
    EXPECT_EQ(image.UseCount(), 1);
    // One table per kind: TestFont and TestImage give 2, however many names each holds.
    EXPECT_EQ(Manager().GetKindCount(), 2u);

    // Releasing one entry leaves the same name in the other kind and the other case untouched.
    lower.Reset();
    EXPECT_FALSE(Manager().Contains<TestFont>(u"td/data/a"));
    EXPECT_TRUE(Manager().Contains<TestImage>(u"td/data/a"));
    EXPECT_TRUE(Manager().Contains<TestFont>(u"td/data/A"));
}

TEST_F(ResourceManagerTest, RepeatedLoadAndUnLoadWarnAndDoNothing)
{
    SharedPtr<TestFont> font = Manager().GetResource<TestFont>(u"main_32_1");
    // UnLoad on an unloaded resource returns VN_OK, logs a warning and never reaches DoUnLoad.
    EXPECT_EQ(font->UnLoad(), VN_OK);
    EXPECT_NE(mLog.find("Trying to UnLoad already unloaded resource 'main_32_1'."), std::string::npos)
        << mLog;
    EXPECT_EQ(gCounters.unloads, 0);

    EXPECT_EQ(font->Load(), VN_OK);
    EXPECT_EQ(font->Load(), VN_OK);
    EXPECT_EQ(gCounters.loads, 1);
    EXPECT_NE(mLog.find("Trying to Load already loaded resource 'main_32_1'."), std::string::npos) << mLog;
    EXPECT_TRUE(font->IsLoaded());
}

TEST_F(ResourceManagerTest, FailingLoadLeavesTheResourceUnloadedAndRetryable)
{
    SharedPtr<TestFont> font = Manager().GetResource<TestFont>(u"broken");
    // Set after GetResource, since GetResource itself does not load.
    gCounters.loadResult = VN_BAD_NUMBER;
    EXPECT_EQ(font->Load(), VN_BAD_NUMBER); // the kind's code passes through
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_TRUE(Manager().Contains<TestFont>(u"broken"));

    gCounters.loadResult = VN_OK;
    EXPECT_EQ(font->Load(), VN_OK);
    EXPECT_TRUE(font->IsLoaded());
    // The failed attempt still reached DoLoad, so the retry makes 2.
    EXPECT_EQ(gCounters.loads, 2);
}

TEST_F(ResourceManagerTest, FailingUnLoadKeepsTheObjectAndItsEntry)
{
    SharedPtr<TestFont> font = Manager().GetResource<TestFont>(u"sticky");
    TestFont* object = font.Get();
    ASSERT_EQ(font->Load(), VN_OK);
    gCounters.unloadResult = VN_FAIL;
    // UnLoad reports the kind's failure and the resource stays loaded.
    EXPECT_EQ(object->UnLoad(), VN_FAIL);
    EXPECT_TRUE(object->IsLoaded());

    // The release tries to unload, which still fails, so the object is neither deleted nor
    // forgotten.
    font.Reset();
    EXPECT_EQ(gCounters.deleted, 0);
    EXPECT_TRUE(Manager().Contains<TestFont>(u"sticky"));

    // The kept entry is handed out again, counted from zero.
    SharedPtr<TestFont> again = Manager().GetResource<TestFont>(u"sticky");
    EXPECT_EQ(again.Get(), object);
    // The count starts again at 1 for the new handle although the object is the old one.
    EXPECT_EQ(again.UseCount(), 1);
    EXPECT_TRUE(again->IsLoaded());

    gCounters.unloadResult = VN_OK;
    // With unloading now succeeding, this last release deletes the object and removes its entry.
    again.Reset();
    EXPECT_EQ(gCounters.deleted, 1);
    EXPECT_FALSE(Manager().Contains<TestFont>(u"sticky"));
}

TEST_F(ResourceManagerTest, FailingInitEntersNothing)
{
    gCounters.initResult = VN_FAIL;
    SharedPtr<TestFont> font = Manager().GetResource<TestFont>(u"never");
    // An empty handle tests false and reports a use count of 0.
    EXPECT_FALSE(font);
    EXPECT_EQ(font.UseCount(), 0);
    EXPECT_FALSE(Manager().Contains<TestFont>(u"never"));
    EXPECT_EQ(gCounters.deleted, 1);
}

// Deleting one resource may release another of the same kind while the table is being changed.
TEST_F(ResourceManagerTest, SharedAtlasGoesOnlyWithItsLastImage)
{
    SharedPtr<TestImage> first = Manager().GetResource<TestImage>(u"menu/play");
    SharedPtr<TestImage> second = Manager().GetResource<TestImage>(u"menu/quit");
    first->mAtlas = Manager().GetResource<TestImage>(u"menu/atlas");
    // Both images hold the atlas, so its use count is 2 and only the second release can free it.
    second->mAtlas = Manager().GetResource<TestImage>(u"menu/atlas");
    TestImage* atlas = first->mAtlas.Get();
    ASSERT_EQ(atlas->Load(), VN_OK);
    EXPECT_EQ(atlas, second->mAtlas.Get());
    EXPECT_EQ(first->mAtlas.UseCount(), 2);

    // Deleting the play image drops one atlas use; the atlas keeps its entry and is not unloaded.
    first.Reset();
    EXPECT_FALSE(Manager().Contains<TestImage>(u"menu/play"));
    EXPECT_TRUE(Manager().Contains<TestImage>(u"menu/atlas"));
    // Read through the raw pointer, which is valid only because the atlas still has a use.
    EXPECT_FALSE(atlas->mUnloaded);

    // Deleting the quit image releases the atlas's last use from inside that deletion, so both
    // entries leave the TestImage table.
    second.Reset();
    EXPECT_FALSE(Manager().Contains<TestImage>(u"menu/quit"));
    EXPECT_FALSE(Manager().Contains<TestImage>(u"menu/atlas"));
}

namespace
{
struct Plain
{
    explicit Plain(int* deleted) : mDeleted(deleted) {}
    // Virtual, so deleting a Derived through a SharedPtr<Plain> runs this destructor and counts
    // once.
    virtual ~Plain() { ++*mDeleted; }
    int* mDeleted;
};
struct Derived : Plain
{
    using Plain::Plain;
};
} // namespace

TEST(SharedPtr, AdoptedObjectsWithoutReleaseAreDeletedByTheLastHandle)
{
    int deleted = 0;
    // Adopt takes the new object with a count of 1.
    SharedPtr<Derived> derived = SharedPtr<Derived>::Adopt(new Derived(&deleted));
    // Converting to a base handle shares one count, so it becomes 2.
    SharedPtr<Plain> base = derived; // a handle to a base shares the count
    EXPECT_EQ(base.UseCount(), 2);
    // A move hands over the use: the source is emptied and the count stays 2.
    SharedPtr<Plain> moved = std::move(base);
    EXPECT_TRUE(base.IsEmpty());
    EXPECT_EQ(moved.UseCount(), 2);

    derived.Reset();
    EXPECT_EQ(deleted, 0);
    SharedPtr<Plain>& alias = moved;
    // After derived.Reset the count is 1; assigning a handle to itself must keep it at 1 rather
    // than drop it to 0 and delete.
    moved = alias; // self-assignment keeps the use
    EXPECT_EQ(moved.UseCount(), 1);
    // Assigning nullptr drops the last use, which deletes the object.
    moved = nullptr;
    EXPECT_EQ(deleted, 1);
    // Adopting nullptr gives an empty handle.
    EXPECT_TRUE(SharedPtr<Plain>::Adopt(nullptr).IsEmpty());
}
