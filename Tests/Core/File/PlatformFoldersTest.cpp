/*
 * Checks how PlatformFolders picks the folders the game reads from and writes to, using changed
 * environment variables and throwaway folder trees under the temp directory. ScopedEnv swaps HOME
 * and XDG_DATA_HOME for one scope and restores them on exit, so each test leaves the process
 * environment as it found it. The data-folder test builds marker files under a root named after
 * the process for each case. It expects DataFolder to choose between the program's folder and an
 * installed folder, given either relative to the program folder or as an absolute path.
 */
#include "Core/File/PlatformFolders.h"

#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using file::PlatformFolders;

namespace
{
// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    // Saves the previous value before changing it; a null value unsets the variable, which is how
    // the test covers the unset case.
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back what the constructor found: the old value if there was one, otherwise the variable
    // is removed again.
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    // Empty only when the variable did not exist; an existing but empty value is kept as an empty
    // string, so it is restored rather than unset.
    std::optional<std::string> mOld;
};
} // namespace

TEST(PlatformFolders, DataFolderFollowsXdgWithHomeAsFallback)
{
    // HOME is set outside the inner scopes so the fallback checks and the DocumentsFolder check
    // all see the same home.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
        EXPECT_EQ(PlatformFolders::AppDataFolder(), u"/data/xdg/");
        // The user folder is the app data folder with Game/QM/ appended after the XDG value's
        // trailing slash.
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

TEST(PlatformFolders, DataFolderIsBesideTheProgramOrWhereTheInstallPutIt)
{
    namespace fs = std::filesystem;
    // The process id keeps parallel runs of the test binary from sharing one tree.
    const fs::path root = fs::temp_directory_path() / ("gemhold_datafolder_" + std::to_string(::getpid()));
    const auto folder = [](const fs::path& p) { return base::FromUtf8(p.string() + "/"); };
    const WString program = folder(root / "usr/games");
    const WString installed = folder(root / "usr/share/games/gemhold");
    struct Case
    {
        const char* name;
        std::vector<const char*> markers; // files "play.url" made under root
        const char* installedData;
        WString expected;
    };
    // Each case gives the markers to create, the installed-data setting and the expected folder;
    // with no marker, or with an empty setting, the program folder is expected even when the
    // installed folder holds a marker.
    const Case cases[] = {
        {"build folder", {"usr/games/play.url"}, "../share/games/gemhold/", program},
        {"installed", {"usr/share/games/gemhold/play.url"}, "../share/games/gemhold/", installed},
        {"both: the program's own wins",
         {"usr/games/play.url", "usr/share/games/gemhold/play.url"},
         "../share/games/gemhold",
         program},
        {"neither", {}, "../share/games/gemhold/", program},
        {"no installed folder configured", {"usr/share/games/gemhold/play.url"}, "", program},
        {"absolute installed folder", {"opt/gemhold/play.url"}, nullptr, folder(root / "opt/gemhold")},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an empty tree holding only the program folder, so markers from an
        // earlier case cannot leak into the next.
        fs::remove_all(root);
        fs::create_directories(root / "usr/games");
        for (const char* marker : c.markers)
        {
            fs::create_directories((root / marker).parent_path());
            std::ofstream(root / marker) << "[InternetShortcut]\n";
        }
        // A null installedData means the installed folder is passed as the absolute path
        // root/opt/gemhold/ instead of a path relative to the program folder.
        const WString data = c.installedData ? base::FromUtf8(c.installedData) : folder(root / "opt/gemhold");
        EXPECT_EQ(PlatformFolders::DataFolder(program, data, u"play.url"), c.expected) << c.name;
    }
    // A folder named like the marker is not the marker.
    fs::remove_all(root);
    // The program folder gets a directory called play.url, so only the installed folder holds a
    // real marker file and must be chosen.
    fs::create_directories(root / "usr/games/play.url");
    fs::create_directories(root / "usr/share/games/gemhold");
    std::ofstream(root / "usr/share/games/gemhold/play.url") << "[InternetShortcut]\n";
    EXPECT_EQ(PlatformFolders::DataFolder(program, u"../share/games/gemhold/", u"play.url"), installed);
    fs::remove_all(root);
}
