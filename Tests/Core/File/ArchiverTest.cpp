/*
 * Checks the pack archive: MakeArchive writes the format on its own so BuildPack output can be
 * compared byte for byte, and MountBytes mounts bytes through an Archiver over a memory stream.
 * The tests then cover exact lookups and listings under a mount prefix, entry streams that share
 * one file, and damaged or truncated archives, which must mount empty and log the archive's name.
 * The checked format adds a CRC-32 for each entry and one over the whole directory.
 */
#include "Core/File/Archiver.h"

#include "FileTestSupport.h"

#include <gmock/gmock.h>

using file::Archiver;
using testing::ElementsAre;

namespace
{
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    // Little-endian, lowest byte first: 45 is written as 45, 0, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes an archive straight from the format, independently of BuildPack; `entries` must already be
// in directory order. Unchecked, it is an older archive without checksums.
std::vector<uint8_t> MakeArchive(const std::vector<std::pair<WString, std::string>>& entries,
                                 bool checked = true)
{
    // The first data offset is the header plus the directory: 4 for the tag length, 6 for the tag,
    // 4 for the count and, when checked, 4 for the directory checksum, then 17 plus 2 per name
    // unit for each entry; one entry "a.txt" gives 18 + 17 + 10 = 45.
    uint32_t offset = checked ? 18 : 14;
    for (const auto& [name, data] : entries)
        offset += 17 + 2 * static_cast<uint32_t>(name.size());
    std::vector<uint8_t> out;
    Put32(out, 6);
    if (checked)
        out.insert(out.end(), {'v', 'n', 'p', 'a', 'k', '2'});
    else
        out.insert(out.end(), {'v', 'n', 'p', 'a', 'c', 'k'});
    Put32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [name, data] : entries)
    {
        // Each entry is the name length in UTF-16 units, the name with each unit low byte first,
        // the data size, the data offset, a check flag and the data's CRC-32, with flag and CRC
        // both zero when unchecked.
        Put32(out, static_cast<uint32_t>(name.size()));
        for (WChar c : name)
            out.insert(out.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
        Put32(out, static_cast<uint32_t>(data.size()));
        Put32(out, offset);
        out.push_back(checked ? 1 : 0);
        Put32(out, checked ? Archiver::Crc32(data.data(), data.size()) : 0);
        offset += static_cast<uint32_t>(data.size());
    }
    if (checked)
        Put32(out, Archiver::Crc32(out.data(), out.size()));
    for (const auto& [name, data] : entries)
        out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Claims to be `size` bytes long: the given bytes, then zeros (a huge archive without the disk space).
class PaddedStream : public base::MemoryStream
{
public:
    PaddedStream(std::vector<uint8_t> bytes, uint32_t size) : MemoryStream(std::move(bytes)), mSize(size) {}
    // Only the reported size changes, so the archive's bounds checks see the claimed length while
    // the bytes themselves come from the memory stream.
    uint32_t GetSize() const override { return mSize; }

private:
    uint32_t mSize;
};

std::unique_ptr<Archiver> MountBytes(std::vector<uint8_t> bytes, WStringView mount = u"")
{
    // The mount prefix defaults to empty, and "test.dat" is the name the damage tests look for in
    // the log.
    return std::make_unique<Archiver>(nullptr, mount, u"test.dat",
                                      std::make_unique<base::MemoryStream>(std::move(bytes)));
}

std::string ReadEntry(file::Container& container, WStringView name)
{
    std::unique_ptr<base::Stream> stream = container.OpenFile(name);
    if (!stream)
        return "<missing>";
    std::vector<uint8_t> bytes = stream->ReadAll();
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::string text = filetest::Read(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

using filetest::Write;

class ArchiveTest : public filetest::ScratchFolderTest
{
};
} // namespace

TEST_F(ArchiveTest, BuildPackWritesTheFormatByteForByte)
{
    // The common CRC-32: its check value, and "hello" as zlib computes it.
    EXPECT_EQ(Archiver::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Archiver::Crc32("hello", 5), 0x3610A686u);
    // A third argument continues an earlier CRC, so checking "hel" and then "lo" equals checking
    // "hello" in one go.
    EXPECT_EQ(Archiver::Crc32("lo", 2, Archiver::Crc32("hel", 3)), 0x3610A686u);

    std::filesystem::create_directory("empty");
    // An empty folder still gives the tag, a zero entry count and a directory checksum over those
    // 14 bytes.
    ASSERT_EQ(file::BuildPack(u"empty", u"empty.dat"), VN_OK);
    std::vector<uint8_t> expected = {6, 0, 0, 0, 'v', 'n', 'p', 'a', 'k', '2', 0, 0, 0, 0};
    Put32(expected, Archiver::Crc32(expected.data(), expected.size()));
    EXPECT_EQ(ReadBytes("empty.dat"), expected);

    // One 5-byte file: its data starts at 6 + 8 + 4 + 10 + 13 + 4 = 45 and the archive is 50 bytes long.
    Write("one/a.txt", "hello");
    ASSERT_EQ(file::BuildPack(u"one", u"one.dat"), VN_OK);
    // The entry's CRC bytes 0x86, 0xA6, 0x10, 0x36 are the "hello" checksum above, least
    // significant byte first; 45 plus 5 bytes of data makes the 50.
    expected = {6, 0,   0, 0,   'v', 'n', 'p', 'a', 'k', '2', 1, 0,  0, 0, 5, 0, 0,    0,    'a',  0,   '.',
                0, 't', 0, 'x', 0,   't', 0,   5,   0,   0,   0, 45, 0, 0, 0, 1, 0x86, 0xA6, 0x10, 0x36};
    Put32(expected, Archiver::Crc32(expected.data(), expected.size()));
    expected.insert(expected.end(), {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(ReadBytes("one.dat"), expected);

    // Sub-folders are named with '/'; the order compares UTF-16 units, so upper case comes first and a
    // name that is a prefix of another precedes it. A trailing '\' on the folder is accepted.
    Write("many/b", "22");
    Write("many/B", "1");
    Write("many/b.x", "333");
    Write("many/sub/c", "4444");
    // The name is UTF-8 on disk and stored as the single unit U+00E9, which sorts after every
    // ASCII name.
    Write("many/\xC3\xA9", "5");
    ASSERT_EQ(file::BuildPack(u"many\\", u"many.dat"), VN_OK);
    EXPECT_EQ(
        ReadBytes("many.dat"),
        MakeArchive({{u"B", "1"}, {u"b", "22"}, {u"b.x", "333"}, {u"sub/c", "4444"}, {u"\u00e9", "5"}}));

    // Packing again replaces the old archive rather than writing into it.
    Write("many/sub/c", "");
    // The emptied file keeps its entry with size 0, and the result matches a fresh archive
    // exactly, so nothing of the longer old data remains.
    ASSERT_EQ(file::BuildPack(u"many", u"many.dat"), VN_OK);
    EXPECT_EQ(ReadBytes("many.dat"),
              MakeArchive({{u"B", "1"}, {u"b", "22"}, {u"b.x", "333"}, {u"sub/c", ""}, {u"\u00e9", "5"}}));
}

TEST_F(ArchiveTest, BuildPackFailsLoudlyAndLeavesNoArchiveBehindWhenTheFolderIsMissing)
{
    EXPECT_EQ(file::BuildPack(u"missing", u"out.dat"), VN_FAIL);
    EXPECT_FALSE(std::filesystem::exists("out.dat"));
    EXPECT_NE(mLog.find(u"out.dat"), WString::npos);

    // A link (here a dangling one) is not the folder's own file: it is left out, with a log line.
    Write("broken/a", "x");
    std::filesystem::create_symlink("nowhere", "broken/b");
    EXPECT_EQ(file::BuildPack(u"broken", u"broken.dat"), VN_OK);
    EXPECT_EQ(ReadBytes("broken.dat"), MakeArchive({{u"a", "x"}}));
    EXPECT_NE(mLog.find(u"broken/b"), WString::npos);

    // An archive that cannot be created.
    EXPECT_EQ(file::BuildPack(u"missing", u"no/such/folder/out.dat"), VN_FAIL);
    Write("ok/a", "x");
    EXPECT_EQ(file::BuildPack(u"ok", u"no/such/folder/out.dat"), VN_FAIL);
}

TEST_F(ArchiveTest, LookupsAreExactAndListingsFollowTheDirectory)
{
    // The mount prefix "td/" shows up only in full-path listings; lookups use names relative to
    // the archive.
    auto archive = MountBytes(MakeArchive({{u"Data/up", "U"},
                                           {u"data/fonts/a.fnt", "F"},
                                           {u"data/x", "X"},
                                           {u"data.b/z", "Z"},
                                           {u"database.bin", "D"}}),
                              u"td/");
    ASSERT_TRUE(archive->IsValid());

    EXPECT_EQ(ReadEntry(*archive, u"data/x"), "X");
    EXPECT_EQ(ReadEntry(*archive, u"data\\fonts\\a.fnt"), "F");
    EXPECT_EQ(ReadEntry(*archive, u"DATA/x"), "<missing>"); // names compare exactly
    EXPECT_EQ(ReadEntry(*archive, u"data"), "<missing>");

    EXPECT_TRUE(archive->FolderExistsIn(u"data"));
    EXPECT_TRUE(archive->FolderExistsIn(u"data/fonts"));
    // A folder exists only where some entry name continues past it with '/', so neither "data.b/z"
    // nor "database.bin" makes "datab" one, and an archive holding only "database.bin" has no
    // "data" folder either.
    EXPECT_FALSE(archive->FolderExistsIn(u"datab"));
    EXPECT_FALSE(archive->FolderExistsIn(u"data/x")); // a file, not a folder
    EXPECT_TRUE(archive->FolderExists(u""));          // the archive's root
    EXPECT_FALSE(MountBytes(MakeArchive({{u"database.bin", "D"}}))->FolderExistsIn(u"data"));

    const WString suffixes[] = {u".psd", u".fnt", u""};
    int32_t index = -1;
    // Suffixes are tried in order: ".psd" misses and ".fnt" hits, so the index is 1; mName is the
    // requested name's last part, without the suffix that was found.
    auto info = archive->GetFileInfo(u"data/fonts/a", suffixes, 3, &index);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(info->mPath, u"data/fonts/a.fnt");
    EXPECT_EQ(info->mName, u"a");
    EXPECT_TRUE(info->mInArchive);
    EXPECT_EQ(info->mContainer, archive.get());
    EXPECT_EQ(archive->GetFileInfo(u"data/fonts/b", suffixes, 3, &index), nullptr);
    EXPECT_EQ(index, -1);

    std::vector<WString> names;
    // The third flag recurses and the fourth asks for names relative to the folder; not recursing
    // leaves out the file under "fonts", and "Data/up" never matches because names compare
    // exactly.
    EXPECT_EQ(archive->ListFiles(u"data/", names, false, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"x"));
    names.clear();
    EXPECT_EQ(archive->ListFiles(u"data", names, true, false), VN_OK);
    // Full paths carry the mount prefix, and the folder matches with or without its trailing '/'.
    EXPECT_THAT(names, ElementsAre(u"td/data/fonts/a.fnt", u"td/data/x"));
    names.clear();
    EXPECT_EQ(archive->ListFiles(u"", names, false, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"database.bin"));
    EXPECT_EQ(archive->ListFiles(u"nothing", names, true, true), VN_FAIL);

    names.clear();
    // Folders come back in directory order and one level deep, so "data/fonts" is absent from the
    // root listing.
    EXPECT_EQ(archive->ListFolders(u"", names, true), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"Data", u"data", u"data.b"));
    names.clear();
    EXPECT_EQ(archive->ListFolders(u"data", names, false), VN_OK);
    EXPECT_THAT(names, ElementsAre(u"td/data/fonts"));
}

TEST_F(ArchiveTest, EntryStreamsShareTheFileAndMayBeReadAlternately)
{
    Write("pack/a", "abcdef");
    Write("pack/b", "uvwxyz");
    ASSERT_EQ(file::BuildPack(u"pack", u"p.dat"), VN_OK);
    file::FileManager& files = file::FileManager::Instance();
    Archiver archive(&files, u"td/", u"p.dat", files.OpenFile(u"p.dat"));
    auto a = archive.OpenFile(u"a");
    auto b = archive.OpenFile(u"b");
    ASSERT_TRUE(a && b);
    char chunk[4] = {};
    std::string got;
    for (int i = 0; i < 3; ++i)
    {
        // Each stream keeps its own position in the shared file, so two-byte reads can alternate
        // between the entries.
        got.append(chunk, a->Read(chunk, 2));
        got.append(chunk, b->Read(chunk, 2));
    }
    EXPECT_EQ(got, "abuvcdwxefyz");
    EXPECT_TRUE(a->IsEof());
    EXPECT_EQ(a->Read(chunk, 4), 0u);
    EXPECT_EQ(archive.GetRootPath(), u"td/");
}

TEST_F(ArchiveTest, DamagedArchivesMountEmptyWithALogLine)
{
    const std::vector<uint8_t> good = MakeArchive({{u"a.txt", "hello"}, {u"b", "xy"}});
    // For names "a.txt" and "b": 14 + 27 + 19 + 4 = 64 bytes come before the data, so "hello" sits
    // at 64 to 68 and "xy" at 69 and 70, 71 bytes in all.
    const uint32_t headerLength = 14 + (17 + 10) + (17 + 2) + 4;
    ASSERT_TRUE(MountBytes(good)->IsValid());
    ASSERT_TRUE(MountBytes(good)->IsChecked());

    // with overwrites bytes at an offset in a copy of the good archive, and cut keeps only its
    // first bytes.
    auto with = [&](size_t at, std::vector<uint8_t> bytes)
    {
        std::vector<uint8_t> out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        return out;
    };
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + length); };
    // Offsets used below: 0 is the tag length, 9 the tag's last byte, 10 the entry count, 14 the
    // first name length, 18 its first unit, 28 its size, 32 its offset and 36 its check flag.
    const struct
    {
        const char* what;
        // The second entry's fixed fields span 47 to 59 and the directory checksum 60 to 63;
        // offset 0xFFFFFFFE plus size 5 passes 2^32, and size 256 runs past the 71-byte file.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"wrong tag", with(9, {'x'})},
        {"tag length 7", with(0, {7})},
        {"huge tag length", with(0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"no entry count", cut(12)},
        {"absurd entry count", with(10, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"absurd name length", with(14, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"directory cut in a name", cut(20)},
        {"directory cut in the fixed fields", cut(headerLength - 7)},
        {"directory's checksum cut off", cut(headerLength - 2)},
        {"one wrong byte in a name", with(18, {'A'})},
        {"one wrong byte in the directory's checksum",
         with(headerLength - 1, {static_cast<uint8_t>(good[headerLength - 1] ^ 0x40)})},
        {"an entry's check turned off", with(14 + 4 + 10 + 8, {0})},
        {"one wrong byte in a file", with(headerLength + 1, {'E'})},
        {"one wrong byte in the last file", with(good.size() - 1, {'Y'})},
        {"last entry's data cut short", cut(good.size() - 1)},
        {"offset wraps past 4 GiB", with(14 + 4 + 10 + 4, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"size past the end", with(14 + 4 + 10, {0x00, 0x01, 0x00, 0x00})},
    };
    // Each damaged archive must mount invalid with no entries, open nothing and leave a log line
    // naming "test.dat".
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mLog.clear();
        auto archive = MountBytes(c.bytes);
        EXPECT_FALSE(archive->IsValid());
        EXPECT_TRUE(archive->Entries().empty());
        EXPECT_EQ(archive->OpenFile(u"a.txt"), nullptr);
        EXPECT_NE(mLog.find(u"test.dat"), WString::npos) << base::ToUtf8(mLog);
    }

    // Frame streams seek with signed 32-bit offsets, so data beyond 2 GiB could not be read back.
    const std::vector<uint8_t> far = with(14 + 4 + 10 + 4, {0xFF, 0xFF, 0xFF, 0x7F});
    Archiver huge(nullptr, u"", u"huge.dat", std::make_unique<PaddedStream>(far, 0x90000000u));
    EXPECT_FALSE(huge.IsValid());
    EXPECT_NE(mLog.find(u"2 GiB"), WString::npos);

    // An older archive without checksums is still read, and the log says it is unchecked.
    mLog.clear();
    auto old = MountBytes(MakeArchive({{u"a.txt", "hello"}}, false));
    EXPECT_TRUE(old->IsValid());
    EXPECT_FALSE(old->IsChecked());
    EXPECT_EQ(ReadEntry(*old, u"a.txt"), "hello");
    EXPECT_NE(mLog.find(u"without checksums"), WString::npos);

    // No stream at all (the archive file vanished between the check and the open).
    Archiver none(nullptr, u"", u"gone.dat", nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.OpenFile(u"a.txt"), nullptr);
}
