/*
 * Checks the FileManager singleton on a scratch folder: a path prefix aliased to an archive,
 * suffix lookups that skip folders, text reading with a byte order mark, sorted listings, folder
 * and file operations, and the user data container rooted elsewhere. ReadThrough goes through
 * GetFileInfo and the info's own Open, and mLog holds the logged text that the tests search for
 * expected names.
 */
#include "Core/File/FileManager.h"
#include "Core/File/Archiver.h"
#include "Core/File/Path.h"

#include "FileTestSupport.h"

#include <gmock/gmock.h>

using file::FileManager;
using filetest::Write;
using testing::ElementsAre;

namespace
{
class FileManagerTest : public filetest::ScratchFolderTest
{
};

std::string ReadThrough(file::Container& container, WStringView path)
{
    auto info = container.GetFileInfo(path);
    // Opening through the info checks that a found FileInfo can open its file again.
    auto stream = info ? info->Open() : nullptr;
    if (!stream)
        return "<missing>";
    std::vector<uint8_t> bytes = stream->ReadAll();
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST_F(FileManagerTest, AliasedPrefixIsReadFromTheArchiveWhileItExists)
{
    Write("td/units_sheet.csv", "loose");
    Write("td/only_loose.csv", "loose");
    Write("x/td/units_sheet.csv", "middle");
    Write("pack/units_sheet.csv", "packed");
    Write("pack/fonts/a.fnt", "font");
    ASSERT_EQ(file::BuildPack(u"pack", u"data.dat"), VN_OK);

    FileManager& files = FileManager::Instance();
    // While "data.dat" exists, every path starting with "td/" is looked up in it with the prefix
    // removed, which is why mPath is "units_sheet.csv".
    files.SetAlias(u"td/", u"data.dat");
    EXPECT_EQ(file::ReadTextFile(u"td/units_sheet.csv"), "packed");
    // Backslashes in the request are turned into '/' before the archive lookup.
    EXPECT_EQ(file::ReadTextFile(u"td\\fonts\\a.fnt"), "font");
    auto info = files.GetFileInfo(u"td/units_sheet.csv");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->mInArchive);
    EXPECT_EQ(info->mPath, u"units_sheet.csv");
    // Loose files under the prefix are not consulted while the archive exists.
    EXPECT_FALSE(files.FileExists(u"td/only_loose.csv"));
    // "td/" in the middle of a path is no prefix.
    EXPECT_EQ(file::ReadTextFile(u"x/td/units_sheet.csv"), "middle");

    EXPECT_TRUE(files.FolderExists(u"td"));
    EXPECT_TRUE(files.FolderExists(u"td/fonts"));
    EXPECT_FALSE(files.FolderExists(u"td/sounds"));
    std::vector<WString> names;
    // Recursive full-path listings put the "td/" prefix back, while relative folder listings leave
    // it off.
    EXPECT_EQ(files.ListFiles(u"td", names, true, false), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"td/fonts/a.fnt", u"td/units_sheet.csv"));
    names.clear();
    EXPECT_EQ(files.ListFolders(u"td/", names, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"fonts"));

    // After "data.dat" is removed before the next start, the same calls read the loose files.
    ResetFiles();
    std::filesystem::remove("data.dat");
    FileManager::Instance().SetAlias(u"td/", u"data.dat");
    EXPECT_EQ(file::ReadTextFile(u"td/units_sheet.csv"), "loose");
    info = FileManager::Instance().GetFileInfo(u"td/units_sheet.csv");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->mInArchive);
    // Without the archive, the path stays a plain relative file path, prefix included.
    EXPECT_EQ(info->mPath, u"td/units_sheet.csv");
}

TEST_F(FileManagerTest, DamagedArchiveHidesItsPrefixAndSaysSo)
{
    Write("td/a.csv", "loose");
    Write("data.dat", "this is no archive");
    FileManager::Instance().SetAlias(u"td/", u"data.dat");
    // The damaged archive still owns the prefix, so the loose "td/a.csv" reads as empty instead of
    // being used as a fallback.
    EXPECT_EQ(file::ReadTextFile(u"td/a.csv"), "");
    EXPECT_NE(mLog.find(u"data.dat"), WString::npos);
    // The archive is read once and kept: one log line, however often its prefix is used.
    const size_t logged = mLog.size();
    EXPECT_FALSE(FileManager::Instance().FileExists(u"td/a.csv"));
    EXPECT_EQ(mLog.size(), logged);
}

TEST_F(FileManagerTest, SuffixesAreTriedInOrderAndFoldersAreNoFiles)
{
    Write("layouts/menu.psd", "psd");
    Write("layouts/menu", "bare");
    Write("layouts/shop", "bare");
    Write("layouts/dlg.psd/layers.xml", "exported folder named like a document");
    Write("layouts/dlg", "bare");
    const WString suffixes[] = {u".psd", u""};
    const struct
    {
        const char16_t* path;
        int32_t index;
        const char16_t* found;
    } cases[] = {
        {u"layouts/menu", 0, u"layouts/menu.psd"},
        {u"layouts/shop", 1, u"layouts/shop"},
        {u"layouts/dlg", 1, u"layouts/dlg"}, // the folder "dlg.psd" is skipped
        {u"layouts\\menu", 0, u"layouts/menu.psd"},
        {u"layouts/none", -1, nullptr},
        {u"layouts", -1, nullptr},
    };
    FileManager& files = FileManager::Instance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(base::ToUtf8(c.path));
        int32_t index = 7;
        // The index starts at 7 so even a miss must set it; mName is the requested name's file
        // part, without the suffix that was found.
        auto info = files.GetFileInfo(c.path, suffixes, 2, &index);
        EXPECT_EQ(index, c.index);
        // FileExists with the same suffixes agrees with GetFileInfo in every case.
        EXPECT_EQ(files.FileExists(c.path, suffixes, 2), c.found != nullptr);
        if (!c.found)
        {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->mPath, c.found);
        EXPECT_EQ(info->mName, file::GetFileName(c.path));
        EXPECT_EQ(info->mContainer, &files);
    }
    // A folder neither exists as a file nor opens, and a file fails FolderExists.
    EXPECT_FALSE(files.FileExists(u"layouts/dlg.psd"));
    EXPECT_TRUE(files.FolderExists(u"layouts/dlg.psd"));
    EXPECT_FALSE(files.FolderExists(u"layouts/menu"));
    EXPECT_EQ(files.OpenFile(u"layouts/dlg.psd"), nullptr);
    // Without suffixes the bare "menu" is read, not "menu.psd".
    EXPECT_EQ(ReadThrough(files, u"layouts/menu"), "bare");
}

TEST_F(FileManagerTest, ReadTextFileDropsAByteOrderMarkOnlyFromLongerFiles)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::string text;
        bool bom;
    } cases[] = {
        {"mark only", "\xEF\xBB\xBF", "", true},
        {"mark and text", "\xEF\xBB\xBFid,name\n", "id,name\n", true},
        {"two bytes", "\xEF\xBB", "\xEF\xBB", false},
        {"no mark", "abc", "abc", false},
        {"empty", "", "", false},
        {"binary", std::string("a\0b", 3), std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write("text.csv", c.bytes);
        // The flag starts opposite to the expected value so each call must write it; a three-byte
        // file holding only the mark counts as marked, while two of its bytes are kept as text.
        bool bom = !c.bom;
        EXPECT_EQ(file::ReadTextFile(u"text.csv", &bom), c.text);
        EXPECT_EQ(bom, c.bom);
    }
    bool bom = true;
    // A missing file reads as empty and clears the flag.
    EXPECT_EQ(file::ReadTextFile(u"missing.csv", &bom), "");
    EXPECT_FALSE(bom);
}

TEST_F(FileManagerTest, ListingsAreSortedAndFollowTheirFlags)
{
    Write("data/b.txt", "");
    Write("data/A.txt", "");
    Write("data/fonts/main.fnt", "");
    Write("data/fonts/deep/x", "");
    std::filesystem::create_directories("data/empty");
    FileManager& files = FileManager::Instance();

    std::vector<WString> names;
    EXPECT_EQ(files.ListFiles(u"data", names, false, true), VN_OK);
    // Listings come back sorted and hold files only, so "fonts" and "empty" are left out.
    EXPECT_THAT(names, ElementsAre(u"A.txt", u"b.txt"));
    names.clear();
    // A link back up the tree is listed once instead of recursing forever.
    std::filesystem::create_directory_symlink("..", "data/fonts/up");
    // Doubled trailing backslashes on the folder are accepted, and recursive relative names keep
    // their sub-folder path.
    EXPECT_EQ(files.ListFiles(u"data\\\\", names, true, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"A.txt", u"b.txt", u"fonts/deep/x", u"fonts/main.fnt"));
    // The link's path appears in the log, and nothing reached through it appears in the names.
    EXPECT_NE(mLog.find(u"fonts/up/"), WString::npos);
    std::filesystem::remove("data/fonts/up");
    // ListFiles appends to the vector rather than clearing it, so "kept" stays first.
    names = {u"kept"};
    EXPECT_EQ(files.ListFiles(u"data/fonts", names, true, false), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"kept", u"data/fonts/deep/x", u"data/fonts/main.fnt"));

    names.clear();
    EXPECT_EQ(files.ListFolders(u"data", names, true), VN_OK);
    // Folder listings include empty folders and go one level deep, so "fonts/deep" is absent.
    EXPECT_THAT(names, ElementsAre(u"empty", u"fonts"));
    names.clear();
    EXPECT_EQ(files.ListFolders(u"data/", names, false), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"data/empty", u"data/fonts"));

    names.clear();
    // An empty folder name means the current folder, which holds no files at its top level here.
    EXPECT_EQ(files.ListFiles(u"", names, false, true), VN_OK); // the current folder
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(files.ListFiles(u"missing", names, true, true), VN_FAIL);
    // Listing the folders of a file fails just like listing a missing folder.
    EXPECT_EQ(files.ListFolders(u"data/b.txt", names, true), VN_FAIL);
}

TEST_F(FileManagerTest, FolderAndFileOperations)
{
    FileManager& files = FileManager::Instance();
    // Mixed separators and doubled trailing ones are accepted, and an absolute path works as well
    // as a relative one.
    EXPECT_EQ(file::CreateFolders(u"a\\b/c//"), VN_OK);
    EXPECT_TRUE(files.FolderExists(u"a/b/c"));
    EXPECT_EQ(file::CreateFolders(u"a/b/c"), VN_OK); // existing is success
    const WString absolute = base::FromUtf8(mRoot) + u"/abs/olute/";
    EXPECT_EQ(file::CreateFolders(absolute), VN_OK);
    EXPECT_TRUE(std::filesystem::is_directory(mRoot + "/abs/olute"));

    // A file in the way fails, as does creating a folder under it.
    Write("a/file", "x");
    EXPECT_EQ(file::CreateFolders(u"a/file"), VN_FAIL);
    EXPECT_EQ(file::CreateFolders(u"a/file/deeper"), VN_FAIL);
    // CreateDirectory, unlike CreateFolders, fails on an existing folder and logs its path.
    EXPECT_EQ(files.CreateDirectory(u"a/b"), VN_FAIL); // exists already
    EXPECT_NE(mLog.find(u"a/b"), WString::npos);

    Write("from", "new");
    Write("to", "old");
    // Renaming replaces an existing target; the second rename fails because the source is gone.
    EXPECT_EQ(files.RenameFile(u"from", u"to"), VN_OK);
    EXPECT_EQ(filetest::Read("to"), "new");
    EXPECT_FALSE(std::filesystem::exists("from"));
    EXPECT_EQ(files.RenameFile(u"from", u"to"), VN_FAIL);

    EXPECT_EQ(files.DeleteFile(u"to"), VN_OK);
    EXPECT_FALSE(std::filesystem::exists("to"));
    EXPECT_EQ(files.DeleteFile(u"to"), VN_FAIL);
    EXPECT_EQ(files.DeleteFile(u"a/b/c"), VN_FAIL); // a folder, even an empty one, stays
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));

    // Relative paths then resolve under "a/b", and a failed change leaves the current folder as it
    // was.
    EXPECT_EQ(files.SetCurrentDirectory(u"a/b"), VN_OK);
    EXPECT_TRUE(files.FolderExists(u"c"));
    EXPECT_EQ(files.SetCurrentDirectory(u"nowhere"), VN_FAIL);
    EXPECT_TRUE(files.FolderExists(u"c"));
}

TEST_F(FileManagerTest, UserDataContainerWorksUnderItsRoot)
{
    Write("program/td/a.csv", "program");
    ASSERT_EQ(FileManager::Instance().SetCurrentDirectory(u"program"), VN_OK);
    const WString root = base::FromUtf8(mRoot) + u"/home/Game/QM";

    file::UserDataFileContainer& user = file::UserDataFileContainer::Instance();
    // SetRoot creates the missing folders, and the root path is reported with a trailing '/'.
    ASSERT_EQ(user.SetRoot(root), VN_OK);
    EXPECT_EQ(user.GetRootPath(), root + u"/");
    ASSERT_TRUE(std::filesystem::is_directory(mRoot + "/home/Game/QM"));

    Write(mRoot + "/home/Game/QM/profiles.xml", "<profiles/>");
    Write(mRoot + "/home/Game/QM/saves/one.sav", "1");
    EXPECT_EQ(ReadThrough(user, u"profiles.xml"), "<profiles/>");
    EXPECT_TRUE(user.FileExists(u"saves/one.sav"));
    EXPECT_TRUE(user.FolderExists(u"saves"));
    // Relative names resolve under the user root, not the current folder that holds "td/a.csv".
    EXPECT_FALSE(user.FileExists(u"td/a.csv")); // the program folder is not the user folder
    auto info = user.GetFileInfo(u"saves/one.sav");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mPath, u"saves/one.sav");
    EXPECT_EQ(info->mContainer, &user);

    std::vector<WString> names;
    EXPECT_EQ(user.ListFiles(u"", names, true, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"profiles.xml", u"saves/one.sav"));
    names.clear();
    EXPECT_EQ(user.ListFiles(u"saves", names, false, false), VN_OK);
    // Listings that are not relative give the full path with the root in front.
    EXPECT_THAT(names, ElementsAre(root + u"/saves/one.sav"));
    names.clear();
    EXPECT_EQ(user.ListFolders(u"", names, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"saves"));
}
