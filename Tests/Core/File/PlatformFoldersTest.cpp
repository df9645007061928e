#include "Core/File/PlatformFolders.h"

#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using file::PlatformFolders;

namespace
{
// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    std::optional<std::string> mOld;
};
} // namespace

TEST(PlatformFolders, DataFolderFollowsXdgWithHomeAsFallback)
{
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
        EXPECT_EQ(PlatformFolders::AppDataFolder(), u"/data/xdg/");
        EXPECT_EQ(PlatformFolders::UserDataFolder(), u"/data/xdg/Game/QM/");
    }
    // Unset, empty or relative values are ignored, as the XDG rules ask.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/share"})
    {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(PlatformFolders::AppDataFolder(), u"/home/player/.local/share/");
        EXPECT_EQ(PlatformFolders::UserDataFolder(), u"/home/player/.local/share/Game/QM/");
    }
    EXPECT_EQ(PlatformFolders::DocumentsFolder(), u"/home/player/");
}

TEST(PlatformFolders, ProgramFolderHoldsTheRunningExecutable)
{
    const WString folder = PlatformFolders::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), u'/');
    EXPECT_EQ(folder.back(), u'/');
    // Test executables are built into the "tests" folder of the build tree.
    EXPECT_TRUE(std::filesystem::exists(base::ToUtf8(folder) + "test_core"));
}
