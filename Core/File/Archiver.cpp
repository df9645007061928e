/*
 * Mounts a pack archive. The constructor parses the directory into a name-sorted map through
 * DirectoryReader, which bounds every read by the bytes left and keeps a running CRC-32. For
 * checked archives it then re-reads each entry's contents and compares their CRC-32s. Any problem
 * empties the map, so the archive serves no files and mValid stays false. After mounting, every
 * query is answered from the map alone, and OpenFile hands out FrameStreams that read through the
 * one shared mStream. Folders exist only as name prefixes, found with lower_bound plus a prefix
 * test.
 */
#include "Core/File/Archiver.h"

#include "Core/Base/Log.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace file
{
namespace
{
uint32_t LittleEndian32(const uint8_t* bytes)
{
    // Lowest address is the lowest byte: bytes 01 02 03 04 yield 0x04030201.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Reads the directory strictly in order; every read is bounded by the bytes the file still holds.
// It keeps the checksum of what it has read.
class DirectoryReader
{
public:
    explicit DirectoryReader(base::Stream& stream) : mStream(stream), mLeft(stream.GetSize()) {}

    uint64_t Left() const { return mLeft; }
    uint32_t Crc() const { return mCrc; }

    bool Bytes(void* out, uint32_t count)
    {
        // Testing count against mLeft first makes a huge length from a damaged directory fail
        // before the stream is asked for it.
        if (count > mLeft || mStream.Read(out, count) != count)
            return false;
        mLeft -= count;
        // Every byte read feeds the running CRC, so Crc() after the last entry covers the whole
        // directory, tag included.
        mCrc = Archiver::Crc32(out, count, mCrc);
        return true;
    }

    bool U32(uint32_t& out)
    {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4))
            return false;
        out = LittleEndian32(bytes);
        return true;
    }

private:
    base::Stream& mStream;
    uint64_t mLeft;
    uint32_t mCrc = 0;
};

std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
} // namespace

uint32_t Archiver::Crc32(const void* data, size_t size, uint32_t crc)
{
    // The table is built once, on first use; C++ guarantees that a function-local static is
    // initialised only once, even when threads race to it.
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Inverting on entry and exit lets a returned value be passed back as `crc` to continue over
    // the next chunk, as VerifyContents does.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

Archiver::Archiver(Container* parent, WStringView mountPath, WStringView archiveName,
                   std::unique_ptr<base::Stream> stream)
    : FileContainer(true), mParent(parent), mMountPath(mountPath), mStream(std::move(stream))
{
    // Without a stream the archive keeps no entries and mValid stays false.
    if (!mStream)
        return;
    const char* problem = ReadDirectory();
    if (!problem && mChecked)
        problem = VerifyContents();
    if (problem)
    {
        // Entries read before the problem are dropped too, so a damaged archive never exposes part
        // of its directory.
        mEntries.clear();
        VN_LOG(u"Archive %s is damaged (%s); it is mounted with no files\n", WString(archiveName), problem);
        return;
    }
    if (!mChecked)
        VN_LOG(u"Archive %s is an older one without checksums; it is read unchecked\n", WString(archiveName));
    mValid = true;
}

const char* Archiver::ReadDirectory()
{
    // The directory starts at byte 0; the seek makes that hold wherever the stream was left.
    mStream->Seek(0, base::SEEK_FROM_START);
    const uint64_t fileSize = mStream->GetSize();
    DirectoryReader in(*mStream);

    uint32_t tagLength = 0;
    char tag[TAG_LENGTH];
    if (!in.U32(tagLength) || tagLength != TAG_LENGTH || !in.Bytes(tag, TAG_LENGTH))
        return "not a pack archive: the tag \"vnpak2\" is missing";
    // The checked tag sets mChecked. The unchecked tag is also accepted but leaves mChecked false,
    // so flags and CRCs are not required. Any other tag fails.
    mChecked = std::memcmp(tag, TAG, TAG_LENGTH) == 0;
    if (!mChecked && std::memcmp(tag, UNCHECKED_TAG, TAG_LENGTH) != 0)
        return "not a pack archive: the tag \"vnpak2\" is missing";

    uint32_t count = 0;
    if (!in.U32(count))
        return "the entry count is cut off";
    // Each entry needs at least ENTRY_FIXED_BYTES (17), so with 170 bytes left a count above 10 is
    // rejected before the loop allocates anything.
    if (count > in.Left() / ENTRY_FIXED_BYTES)
        return "the entry count is larger than the file can hold";

    std::vector<uint8_t> nameBytes;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t nameLength = 0;
        if (!in.U32(nameLength))
            return "the directory is cut off";
        const uint64_t fixedBytes = ENTRY_FIXED_BYTES - 4;
        // The length prefix is already consumed, and the 13 fixed bytes must still fit after the
        // name at 2 bytes per unit. With 33 bytes left, a name may have at most 10 units.
        if (in.Left() < fixedBytes || nameLength > (in.Left() - fixedBytes) / 2)
            return "an entry name is longer than the file can hold";
        nameBytes.resize(static_cast<size_t>(nameLength) * 2);
        uint8_t fixed[13];
        if (!in.Bytes(nameBytes.data(), nameLength * 2) || !in.Bytes(fixed, sizeof fixed))
            return "the directory is cut off";

        WString name(nameLength, u'\0');
        // Each UTF-16 unit is assembled low byte first.
        for (uint32_t c = 0; c < nameLength; ++c)
            name[c] = static_cast<WChar>(nameBytes[2 * c] | nameBytes[2 * c + 1] << 8);
        Entry entry;
        entry.size = LittleEndian32(fixed);
        entry.offset = LittleEndian32(fixed + 4);
        entry.flag = fixed[8];
        entry.value = LittleEndian32(fixed + 9);
        // Summing in 64 bits keeps offset + size from wrapping: offset 0xFFFFFFF0 with size 0x20
        // is caught as lying past the end.
        const uint64_t end = static_cast<uint64_t>(entry.offset) + entry.size;
        if (end > fileSize)
            return "an entry's data lies past the end of the file";
        if (end > MAX_ARCHIVE_BYTES)
            return "an entry's data lies beyond 2 GiB";
        if (mChecked && entry.flag != FLAG_CHECKED)
            return "an entry has no checksum";
        // For a repeated name, emplace keeps the first entry and ignores later ones.
        mEntries.emplace(std::move(name), entry);
    }
    if (mChecked)
    {
        // The CRC is taken before the stored value is read, so the stored checksum is not part of
        // what it covers.
        const uint32_t computed = in.Crc();
        uint32_t stored = 0;
        if (!in.U32(stored))
            return "the directory's checksum is cut off";
        if (stored != computed)
            return "the directory does not match its checksum";
    }
    return nullptr;
}

const char* Archiver::VerifyContents()
{
    std::vector<uint8_t> buffer(64 * 1024);
    for (const auto& [name, entry] : mEntries)
    {
        // Each entry is read through its own frame over the shared stream, in name order and in 64
        // KiB chunks, so no whole file is held in memory.
        base::FrameStream data(*mStream, entry.offset, entry.size);
        uint32_t crc = 0;
        for (uint32_t left = entry.size; left > 0;)
        {
            const uint32_t chunk = std::min<uint32_t>(left, static_cast<uint32_t>(buffer.size()));
            if (data.Read(buffer.data(), chunk) != chunk)
                return "an entry cannot be read";
            crc = Crc32(buffer.data(), chunk, crc);
            left -= chunk;
        }
        if (crc != entry.value)
            return "a file does not match its checksum";
    }
    return nullptr;
}

std::unique_ptr<base::Stream> Archiver::OpenFile(WStringView name)
{
    // Lookup is an exact match on the ToForwardSlashes form of the name; no extensions are tried.
    auto it = mEntries.find(ToForwardSlashes(name));
    if (it == mEntries.end() || !mStream)
        return nullptr;
    return std::make_unique<base::FrameStream>(*mStream, it->second.offset, it->second.size);
}

WString Archiver::GetRootPath() const
{
    return (mParent ? mParent->GetRootPath() : WString()) + mMountPath;
}

VNResultEnum Archiver::ListFilesIn(WStringView folder, std::vector<WString>& names, bool recursive,
                                   bool relative)
{
    // lower_bound gives the first name that could start with root. The loop ends at the first name
    // that does not, because names sharing a prefix are contiguous in the sorted map.
    const WString root = NormalizeFolder(folder);
    if (!FolderExistsIn(StripTrailingSeparators(root)))
        return VN_FAIL;
    // Absolute results are the root path plus the folder; relative ones begin after the folder.
    const WString prefix = relative ? WString() : GetRootPath() + root;
    for (auto it = mEntries.lower_bound(root); it != mEntries.end() && it->first.starts_with(root); ++it)
    {
        WStringView rest = WStringView(it->first).substr(root.size());
        // Without recursion, a '/' left in the remainder means the file lies in a sub-folder, so
        // it is skipped.
        if (!recursive && rest.find(u'/') != WStringView::npos)
            continue;
        names.push_back(prefix + WString(rest));
    }
    return VN_OK;
}

VNResultEnum Archiver::ListFoldersIn(WStringView folder, std::vector<WString>& names, bool relative)
{
    const WString root = NormalizeFolder(folder);
    if (!FolderExistsIn(StripTrailingSeparators(root)))
        return VN_FAIL;
    const WString prefix = relative ? WString() : GetRootPath() + root;
    std::set<WString> folders; // "a.b/x" sorts before "a/x", so entry order is not folder order
    for (auto it = mEntries.lower_bound(root); it != mEntries.end() && it->first.starts_with(root); ++it)
    {
        WStringView rest = WStringView(it->first).substr(root.size());
        size_t slash = rest.find(u'/');
        // A remainder without '/' is a file directly in this folder. slash > 0 rules out an empty
        // folder name.
        if (slash != WStringView::npos && slash > 0)
            folders.emplace(rest.substr(0, slash));
    }
    for (const WString& sub : folders)
        names.push_back(prefix + sub);
    return VN_OK;
}

bool Archiver::FileExistsIn(WStringView name, const WString* extensions, int32_t extensionCount,
                            int32_t* foundIndex)
{
    if (foundIndex)
        *foundIndex = -1;
    const WString wanted = ToForwardSlashes(name);
    // With no extensions the bare name must match. Otherwise only name plus extension is tried, in
    // order, and the index of the first hit is reported.
    if (extensionCount <= 0 || !extensions)
        return mEntries.contains(wanted);
    for (int32_t i = 0; i < extensionCount; ++i)
    {
        if (mEntries.contains(wanted + extensions[i]))
        {
            if (foundIndex)
                *foundIndex = i;
            return true;
        }
    }
    return false;
}

bool Archiver::FolderExistsIn(WStringView folder)
{
    if (folder.empty())
        return true;
    // The appended '/' keeps "td" from matching "tdx/a". The empty root was answered above, since
    // it has no prefix to test.
    const WString root = ToForwardSlashes(folder) + u"/";
    auto it = mEntries.lower_bound(root);
    return it != mEntries.end() && it->first.starts_with(root);
}
} // namespace file
