#include "Core/File/Profiles.h"
#include "Tests/Support/LogCapture.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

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

TEST_F(ProfilesTest, FailedSaveLeavesTheOldFileWholeAndIsLogged)
{
    const std::string old = "<Profiles currentProfile=\"Anna\"><Profile name=\"Anna\"/></Profiles>";
    WriteBytes(mFile, old);
    Profiles& store = Store();
    ASSERT_EQ(store.Load(), VN_OK);
    store.Select(u"Bob");

    // The temporary file cannot be written (a folder is in its way, which stops root too).
    fs::create_directory(mFolder / "profiles.xml.tmp");
    EXPECT_EQ(store.Save(), VN_FAIL);
    EXPECT_EQ(ReadBytes(mFile), old);
    EXPECT_NE(mLog.find("Could not save the profiles"), std::string::npos) << mLog;
    EXPECT_EQ(store.GetCurrentName(), u"Bob"); // the document in memory is kept

    // The folder itself is gone: nothing can be written at all.
    store.SetPath(base::FromUtf8((mFolder / "missing" / "profiles.xml").string()));
    EXPECT_EQ(store.Save(), VN_FAIL);

    // The next save with the way clear writes everything.
    fs::remove(mFolder / "profiles.xml.tmp");
    store.SetPath(base::FromUtf8(mFile.string()));
    ASSERT_EQ(store.Save(), VN_OK);
    EXPECT_NE(ReadBytes(mFile).find("name=\"Bob\""), std::string::npos);
    EXPECT_FALSE(fs::exists(mFolder / "profiles.xml.tmp"));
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
        Profiles::Destroy(); // saves the fresh store
        EXPECT_TRUE(fs::exists(mFile));
    }
}
