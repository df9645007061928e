#include "Core/File/Profiles.h"
#include "Tests/Support/LogCapture.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

using file::Profiles;
namespace fs = std::filesystem;

namespace
{
using testsupport::CaptureOutput;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test works on its own folder; the store is loaded from (and saved to) the file in it.
class ProfilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "gemhold-profiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mFile = mFolder / "profiles.xml";
        base::MainLog::Instance().AddTextOutput(std::make_unique<CaptureOutput>(&mLog));
    }
    void TearDown() override
    {
        Profiles::Destroy();
        base::MainLog::Instance().CloseOutputs();
        fs::remove_all(mFolder);
    }

    Profiles& Store()
    {
        Profiles& profiles = Profiles::Instance();
        profiles.SetPath(base::FromUtf8(mFile.string()));
        return profiles;
    }

    fs::path mFolder;
    fs::path mFile;
    std::string mLog;
};
} // namespace

TEST_F(ProfilesTest, MissingFileStartsWithTheDefaultProfileAndSavesIt)
{
    Profiles& store = Store();
    ASSERT_EQ(store.Load(), VN_OK);
    EXPECT_EQ(store.GetCurrentName(), Profiles::DEFAULT_NAME);
    EXPECT_EQ(store.List(), std::vector<WString>{WString(Profiles::DEFAULT_NAME)});
    EXPECT_FALSE(fs::exists(mFile)); // written at the first save only

    ASSERT_EQ(store.Save(), VN_OK);
    EXPECT_FALSE(fs::exists(mFolder / "profiles.xml.tmp"));
    tinyxml2::XMLDocument saved;
    ASSERT_EQ(saved.LoadFile(mFile.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = saved.FirstChildElement("Profiles");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Attribute("currentProfile"), "Player01234567890123456789");
    ASSERT_NE(root->FirstChildElement("Profile"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("Profile")->Attribute("name"), "Player01234567890123456789");
    EXPECT_EQ(root->FirstChildElement("Profile")->NextSiblingElement(), nullptr);
}

TEST_F(ProfilesTest, SelectRenameAndDeleteKeepTheCurrentProfileConsistent)
{
    Profiles& store = Store();
    store.Select(u"Anna");
    store.Select(u"anna"); // names are case-sensitive
    store.Select(u"Zoë");
    EXPECT_EQ(store.List(),
              (std::vector<WString>{WString(Profiles::DEFAULT_NAME), u"Anna", u"anna", u"Zoë"}));
    EXPECT_EQ(store.GetCurrentName(), u"Zoë");

    store.Rename(u"Zoë K");
    EXPECT_STREQ(store.GetRoot()->Attribute("currentProfile"), "Zoë K");

    store.Delete(u"anna"); // not current: the current one stays
    EXPECT_EQ(store.GetCurrentName(), u"Zoë K");
    store.Delete(u"Zoë K"); // current: the first remaining one takes over
    EXPECT_EQ(store.GetCurrentName(), Profiles::DEFAULT_NAME);
    store.Delete(Profiles::DEFAULT_NAME);
    store.Delete(u"Anna"); // the last one: a new default profile
    EXPECT_EQ(store.List(), std::vector<WString>{WString(Profiles::DEFAULT_NAME)});
    EXPECT_EQ(store.GetCurrentName(), Profiles::DEFAULT_NAME);

    // What is saved is what is loaded.
    store.Select(u"Zoë");
    ASSERT_EQ(store.Save(), VN_OK);
    Profiles::Destroy();
    Profiles& again = Store();
    ASSERT_EQ(again.Load(), VN_OK);
    EXPECT_EQ(again.GetCurrentName(), u"Zoë");
    EXPECT_EQ(again.List().size(), 2u);
}

TEST_F(ProfilesTest, FailedSaveLeavesTheOldFileWholeAndIsWarnedOnce)
{
    const std::string old = "<Profiles currentProfile=\"Anna\"><Profile name=\"Anna\"/></Profiles>";
    WriteBytes(mFile, old);
    Profiles& store = Store();
    ASSERT_EQ(store.Load(), VN_OK);
    EXPECT_EQ(store.TakeWarning().kind, Profiles::Warning::None);
    store.Select(u"Bob");

    // The store's name is taken by a folder with content: the rename cannot replace it (not even as root).
    fs::rename(mFile, mFolder / "old.xml");
    fs::create_directories(mFile / "inside");
    EXPECT_EQ(store.Save(), VN_FAIL);
    EXPECT_NE(mLog.find("Could not save the profiles"), std::string::npos) << mLog;
    EXPECT_EQ(store.GetCurrentName(), u"Bob"); // the document in memory is kept
    // The player is told once, not at every later failure.
    Profiles::PendingWarning warning = store.TakeWarning();
    EXPECT_EQ(warning.kind, Profiles::Warning::SaveFailed);
    EXPECT_FALSE(warning.detail.empty());
    EXPECT_EQ(store.Save(), VN_FAIL);
    EXPECT_EQ(store.TakeWarning().kind, Profiles::Warning::None);
    EXPECT_FALSE(fs::exists(mFolder / "profiles.xml.tmp"));

    // With the way clear the next save writes everything; a later failure is told again.
    fs::remove_all(mFile);
    ASSERT_EQ(store.Save(), VN_OK);
    EXPECT_NE(ReadBytes(mFile).find("name=\"Bob\""), std::string::npos);
    store.SetPath(base::FromUtf8((mFolder / "missing" / "profiles.xml").string()));
    EXPECT_EQ(store.Save(), VN_FAIL);
    EXPECT_EQ(store.TakeWarning().kind, Profiles::Warning::SaveFailed);
}

TEST_F(ProfilesTest, StaleTemporaryInTheWayIsSetAsideAndTheSaveRecovers)
{
    const std::string old = "<Profiles currentProfile=\"Anna\"><Profile name=\"Anna\"/></Profiles>";
    const fs::path temporary = mFolder / "profiles.xml.tmp";
    const fs::path outside = mFolder / "outside.txt";
    WriteBytes(outside, "not ours");
    const struct
    {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"folder", [&] { fs::create_directories(temporary / "x"); }},
        {"link", [&] { fs::create_symlink(outside, temporary); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(mFile, old);
        Profiles::Destroy();
        Profiles& store = Store();
        ASSERT_EQ(store.Load(), VN_OK);
        c.make();
        store.Select(u"Bob");
        ASSERT_EQ(store.Save(), VN_OK);
        EXPECT_NE(ReadBytes(mFile).find("name=\"Bob\""), std::string::npos);
        EXPECT_EQ(ReadBytes(outside), "not ours"); // never written through the link
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        EXPECT_EQ(store.TakeWarning().kind, Profiles::Warning::None);
        for (const auto& entry : fs::directory_iterator(mFolder)) // the set-aside one goes for the next case
            if (entry.path().filename().string().rfind("profiles.xml.tmp.bad", 0) == 0)
                fs::remove_all(entry.path());
    }
}

// Killed at any moment of a save, the store on disk is the old one or the new one, always whole.
TEST_F(ProfilesTest, WriterKilledMidSaveLeavesAWholeFile)
{
    Profiles& store = Store();
    ASSERT_EQ(store.Load(), VN_OK);
    for (int i = 0; i < 2000; ++i) // large enough that a save takes a while
        store.Select(base::FromUtf8("player " + std::to_string(i)));
    ASSERT_EQ(store.Save(), VN_OK);
    const std::string first = ReadBytes(mFile);
    Profiles::Destroy();

    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves without end, each time with a different current profile.
            Profiles& writer = Store();
            writer.Load();
            for (int i = 0;; ++i)
            {
                writer.Select(base::FromUtf8("player " + std::to_string(i % 2000)));
                writer.Save();
            }
        }
        ::usleep(20000 + 7000 * round);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = ReadBytes(mFile);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(now.data(), now.size()), tinyxml2::XML_SUCCESS);
        Profiles::Destroy();
        Profiles& reader = Store();
        ASSERT_EQ(reader.Load(), VN_OK);
        EXPECT_EQ(reader.List().size(), 2001u);
        EXPECT_EQ(reader.TakeWarning().kind, Profiles::Warning::None);
        Profiles::Destroy();
    }
}

TEST_F(ProfilesTest, UnreadableFileIsKeptAsABackupAndTheGameStartsAfresh)
{
    struct Case
    {
        const char* bytes;
        const char* keptAs;
    };
    // A truncated file, then a valid XML file that is not a profile store; the second backup is numbered.
    const Case cases[] = {{"<Profiles currentProfile=\"Anna\"><Profile name=", "profiles.xml.bad"},
                          {"<Options/>", "profiles.xml.bad1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        mLog.clear();
        WriteBytes(mFile, c.bytes);
        Profiles::Destroy(); // a fresh start of the game
        Profiles& store = Store();
        ASSERT_EQ(store.Load(), VN_OK);
        EXPECT_EQ(ReadBytes(mFolder / c.keptAs), c.bytes);
        EXPECT_FALSE(fs::exists(mFile));
        EXPECT_EQ(store.List(), std::vector<WString>{WString(Profiles::DEFAULT_NAME)});
        EXPECT_NE(mLog.find(c.keptAs), std::string::npos) << mLog;
        Profiles::PendingWarning warning = store.TakeWarning(); // the player is told, not only the log
        EXPECT_EQ(warning.kind, Profiles::Warning::FileSetAside);
        EXPECT_NE(base::ToUtf8(warning.detail).find(c.keptAs), std::string::npos);
        Profiles::Destroy(); // saves the fresh store
        EXPECT_TRUE(fs::exists(mFile));
    }
}

// A folder or a FIFO named like the store is neither read (no 4 GiB buffer, no blocking) nor lost.
TEST_F(ProfilesTest, StoreThatIsNoRegularFileIsSetAsideWithoutReadingIt)
{
    const struct
    {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"folder", [&] { fs::create_directories(mFile / "inside"); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(mFile.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.make();
        Profiles& store = Store();
        ASSERT_EQ(store.Load(), VN_OK);
        EXPECT_EQ(store.List(), std::vector<WString>{WString(Profiles::DEFAULT_NAME)});
        EXPECT_NE(mLog.find("not a regular file"), std::string::npos) << mLog;
        EXPECT_EQ(store.TakeWarning().kind, Profiles::Warning::FileSetAside);
        ASSERT_EQ(store.Save(), VN_OK); // the new store takes the name; the old one is kept aside
        EXPECT_TRUE(fs::is_regular_file(mFile));
        Profiles::Destroy(); // its last save goes before the folder is cleared for the next case
        for (const auto& entry : fs::directory_iterator(mFolder))
            fs::remove_all(entry.path());
    }
}

// A store the player linked to another folder is saved there; the link stays a link.
TEST_F(ProfilesTest, LinkedStoreIsSavedWhereTheLinkLeadsAndStaysALink)
{
    const fs::path elsewhere = mFolder / "synced";
    fs::create_directories(elsewhere);
    {
        Profiles& store = Store();
        ASSERT_EQ(store.Load(), VN_OK);
        ASSERT_EQ(store.Save(), VN_OK);
        Profiles::Destroy();
    }
    fs::rename(mFile, elsewhere / "profiles.xml");
    fs::create_symlink(fs::path("synced") / "profiles.xml", mFile); // relative, as a player might
    Profiles& store = Store();
    ASSERT_EQ(store.Load(), VN_OK);
    store.Select(u"Ann"); // a new profile
    ASSERT_EQ(store.Save(), VN_OK);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(mFile)));
    EXPECT_NE(ReadBytes(elsewhere / "profiles.xml").find("Ann"), std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere / "profiles.xml.tmp"));
    EXPECT_FALSE(fs::exists(mFolder / "profiles.xml.tmp"));
}
