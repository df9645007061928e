/*
 * Checks that PackScreen's OnActivate packs the folder behind each file alias into its archive, in
 * prefix order, counts the archives built and stops at the first failure. ReadFromArchive reads a
 * built archive into memory and returns one entry's text.
 */
#include "../File/FileTestSupport.h"

#include "Core/File/Archiver.h"
#include "Core/Widget/PackScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class PackScreenTest : public filetest::ScratchFolderTest
{
};

std::string ReadFromArchive(const char* archive, WStringView name)
{
    std::string bytes = filetest::Read(archive);
    file::Archiver pack(
        nullptr, u"", base::FromUtf8(archive),
        std::make_unique<base::MemoryStream>(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    std::unique_ptr<base::Stream> stream = pack.OpenFile(name);
    // A marker string, so a missing entry shows up in the failed check's output.
    if (!stream)
        return "<missing>";
    std::vector<uint8_t> data = stream->ReadAll();
    return std::string(data.begin(), data.end());
}
} // namespace

TEST_F(PackScreenTest, ActivationPacksEveryAliasFromItsFolderAndStopsAtTheFirstFailure)
{
    filetest::Write("alpha/a.txt", "first");
    filetest::Write("beta/deep/b.txt", "second");
    file::FileManager::Instance().SetAlias(u"beta/", u"beta.dat");
    file::FileManager::Instance().SetAlias(u"alpha/", u"alpha.dat");

    gui::PackScreen screen(u"td");
    EXPECT_EQ(screen.GetPackName(), u"td");
    ASSERT_EQ(screen.OnActivate(), VN_OK);
    EXPECT_EQ(screen.GetBuiltCount(), 2);
    EXPECT_EQ(ReadFromArchive("alpha.dat", u"a.txt"), "first");
    EXPECT_EQ(ReadFromArchive("beta.dat", u"deep/b.txt"), "second");
    // In prefix order, whatever order the aliases were set in.
    EXPECT_LT(mLog.find(u"alpha.dat"), mLog.find(u"beta.dat"));

    // A prefix whose folder is gone fails, and the aliases after it are not packed.
    file::FileManager::Instance().SetAlias(u"aaa/", u"aaa.dat");
    // Deleted so the check below can see that alpha, sorted after "aaa/", is not built again once
    // "aaa/" fails.
    std::filesystem::remove("alpha.dat");
    EXPECT_NE(screen.OnActivate(), VN_OK);
    // The count restarts each activation, so one early failure leaves it at 0.
    EXPECT_EQ(screen.GetBuiltCount(), 0);
    EXPECT_FALSE(std::filesystem::exists("alpha.dat"));
}
