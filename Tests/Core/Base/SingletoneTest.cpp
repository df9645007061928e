/*
 * Tests base::Singletone. Instance creates and registers the object on the first call, Peek
 * returns it without creating it, and Destroy deletes and unregisters it. singletons::DestroyAll
 * deletes every registered singleton, each one before anything it depends on. Every test singleton
 * derives from Named, whose destructor appends the class's kName to the shared Deleted list, so
 * Position can read back the order of deletion. Dependencies come from GetDependencies overrides
 * and from explicit AddDependency pairs.
 */
#include "Core/Base/Singletone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The list is a function-local static, so it is built on first use and can still be used by
// destructors run from DestroyAll.
std::vector<std::string>& Deleted()
{
    static std::vector<std::string> names;
    return names;
}

template <class Self> struct Named : base::Singletone<Self>
{
    // kName is looked up in the derived class given as Self.
    ~Named() override { Deleted().push_back(Self::kName); }
};

struct Store : Named<Store>
{
    static constexpr const char* kName = "store";
};
struct Cache : Named<Cache>
{
    static constexpr const char* kName = "cache";
    void GetDependencies(std::vector<base::SingletoneBase*>& out) const override
    {
        // Calling Instance here also creates Store if it does not exist yet.
        out.push_back(&Store::Instance());
    }
};
struct Sound : Named<Sound>
{
    static constexpr const char* kName = "sound";
    void GetDependencies(std::vector<base::SingletoneBase*>& out) const override
    {
        out.push_back(&Store::Instance());
        out.push_back(&Cache::Instance());
    }
};
struct App : Named<App>
{
    static constexpr const char* kName = "app";
};
struct Loop1 : Named<Loop1>
{
    static constexpr const char* kName = "loop1";
};
struct Loop2 : Named<Loop2>
{
    static constexpr const char* kName = "loop2";
};

// Returns the list size when the name is missing, so Position(x) < size means x was deleted.
size_t Position(const std::string& name)
{
    auto& d = Deleted();
    return static_cast<size_t>(std::find(d.begin(), d.end(), name) - d.begin());
}

TEST(Singletone, InstanceIsCreatedOnceAndDestroyMakesAFreshOne)
{
    Store& s = Store::Instance();
    EXPECT_EQ(&s, &Store::Instance());
    EXPECT_EQ(Store::Peek(), &s);
    auto live = base::singletons::Registered();
    EXPECT_NE(std::find(live.begin(), live.end(), &s), live.end());
    Store::Destroy();
    EXPECT_EQ(Store::Peek(), nullptr);
    live = base::singletons::Registered();
    EXPECT_EQ(std::find(live.begin(), live.end(), static_cast<base::SingletoneBase*>(&s)), live.end());
}

TEST(Singletone, DestroyAllDeletesDependentsFirst)
{
    // Created in the worst order: every dependency before its user, the pair reversed.
    Store::Instance();
    App::Instance(); // made before the cache, deleted after it by an explicit pair
    Sound::Instance();
    Cache::Instance();
    // Per the checks below, AddDependency(a, b) makes a be deleted before b. Here the cache goes
    // before app, and app before the store.
    base::singletons::AddDependency(&Cache::Instance(), &App::Instance());
    base::singletons::AddDependency(&App::Instance(), &Store::Instance());
    // A cycle must not hang the exit.
    base::singletons::AddDependency(&Loop1::Instance(), &Loop2::Instance());
    base::singletons::AddDependency(&Loop2::Instance(), &Loop1::Instance());

    // Clearing the list drops names recorded by earlier Destroy calls, so only this DestroyAll is
    // measured.
    Deleted().clear();
    base::singletons::DestroyAll();
    EXPECT_TRUE(base::singletons::Registered().empty());
    EXPECT_EQ(Store::Peek(), nullptr);
    EXPECT_LT(Position("sound"), Position("cache")); // sound uses cache, though created before it
    EXPECT_LT(Position("sound"), Position("store"));
    EXPECT_LT(Position("cache"), Position("store"));
    EXPECT_LT(Position("cache"), Position("app")); // explicit pairs
    EXPECT_LT(Position("app"), Position("store"));
    // The two loop singletons only have to be deleted. Their order is not fixed.
    EXPECT_LT(Position("loop2"), Deleted().size());
    EXPECT_LT(Position("loop1"), Deleted().size());
}
} // namespace
