/*
 * Writes a checked pack archive from a folder in two passes over the source files. The first pass
 * reads every kept file to record its size and CRC-32 and to total the header length. Offsets are
 * then assigned after the header, and the header with its trailing checksum is built in memory.
 * The second pass re-reads each file, checks that it still matches what was measured, and appends
 * it. The map keyed by relative name fixes the ascending order that the offsets, the header and
 * the copy all follow.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

#include <filesystem>

namespace file
{
namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Writes the low byte first, so 0x01020304 becomes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Only the folder's own regular files go into a pack: nothing reached through a link (which could
// lead anywhere on the disk) and no FIFO or device (which would block or never end).
bool IsOwnRegularFile(const WString& folder, const WString& name)
{
    std::error_code error;
    // Each parent folder inside the name is tested, not only the file, so a linked folder on the
    // way excludes the file. A status that cannot be read counts as neither a link nor a regular
    // file, so the file is rejected at the final check.
    for (size_t slash = name.find(u'/'); slash != WString::npos; slash = name.find(u'/', slash + 1))
        if (std::filesystem::is_symlink(
                std::filesystem::symlink_status(base::ToUtf8(folder + name.substr(0, slash)), error)))
            return false;
    return std::filesystem::is_regular_file(
        std::filesystem::symlink_status(base::ToUtf8(folder + name), error));
}

VNResultEnum Fail(WStringView archiveName, WStringView what, WStringView path = u"")
{
    VN_LOG(u"Packing %s failed: %s %s\n", WString(archiveName), WString(what), WString(path));
    return VN_FAIL;
}
} // namespace

VNResultEnum BuildPack(WStringView folderPath, WStringView archiveName)
{
    FileManager& files = FileManager::Instance();

    // Deleted first, so that the listing below sees the loose folder and not the old archive.
    if (files.FileExistsIn(archiveName, nullptr, 0, nullptr) && files.DeleteFile(archiveName) != VN_OK)
        return Fail(archiveName, u"the old archive cannot be deleted");

    const WString folder = NormalizeFolder(folderPath);
    std::vector<WString> names;
    if (files.ListFiles(folder, names, true, true) != VN_OK)
        return Fail(archiveName, u"cannot list the folder", folder);

    std::map<WString, Archiver::Entry> directory;
    // The header length is 4 for the tag length, 6 for the tag, 4 for the entry count and 4 for
    // the closing checksum; each entry adds its bytes below.
    uint64_t headerLength = 4 + Archiver::TAG_LENGTH + 4 + 4; // the directory's checksum last
    std::erase_if(names,
                  [&](const WString& name)
                  {
                      if (IsOwnRegularFile(folder, name))
                          return false;
                      VN_LOG(u"Packing %s: %s is a link or not a regular file; it is left out\n",
                             WString(archiveName), folder + name);
                      return true;
                  });
    for (const WString& name : names)
    {
        std::unique_ptr<base::Stream> source = files.OpenFile(folder + name);
        if (!source)
            return Fail(archiveName, u"cannot open", folder + name);
        // Keying by relative name puts the header in ascending name order, whatever order
        // ListFiles returned.
        Archiver::Entry& entry = directory[name];
        entry.size = source->GetSize();
        entry.flag = Archiver::FLAG_CHECKED;
        std::vector<uint8_t> bytes(entry.size);
        if (source->Read(bytes.data(), entry.size) != entry.size)
            return Fail(archiveName, u"could not read all of", folder + name);
        entry.value = Archiver::Crc32(bytes.data(), bytes.size());
        // Each entry adds 17 fixed bytes plus 2 per name unit, so a 5-unit name adds 27.
        headerLength += Archiver::ENTRY_FIXED_BYTES + 2 * static_cast<uint64_t>(name.size());
    }

    // Past the limit the offsets could not be reached (or even stored) and entries would read wrong bytes.
    uint64_t offset = headerLength;
    for (auto& [name, entry] : directory)
    {
        // Stopping once over the limit keeps the uint32 cast from truncating, and the check below
        // reports it. A 100-byte header followed by entries of 0x7FFFFF00 and 0x200 bytes ends
        // past 0x7FFFFFFF.
        if (offset > Archiver::MAX_ARCHIVE_BYTES)
            break;
        entry.offset = static_cast<uint32_t>(offset);
        offset += entry.size;
    }
    if (offset > Archiver::MAX_ARCHIVE_BYTES)
        return Fail(archiveName, u"the archive would be larger than 2 GiB");

    std::vector<uint8_t> header;
    header.reserve(static_cast<size_t>(headerLength));
    PutU32(header, Archiver::TAG_LENGTH);
    header.insert(header.end(), Archiver::TAG, Archiver::TAG + Archiver::TAG_LENGTH);
    PutU32(header, static_cast<uint32_t>(directory.size()));
    for (const auto& [name, entry] : directory)
    {
        PutU32(header, static_cast<uint32_t>(name.size()));
        for (WChar c : name)
        {
            header.push_back(static_cast<uint8_t>(c));
            header.push_back(static_cast<uint8_t>(c >> 8));
        }
        PutU32(header, entry.size);
        PutU32(header, entry.offset);
        header.push_back(entry.flag);
        PutU32(header, entry.value);
    }
    // The checksum covers every header byte written so far, which matches the running CRC the
    // reader keeps.
    PutU32(header, Archiver::Crc32(header.data(), header.size()));

    base::FileStream archive;
    if (archive.Open(base::ToUtf8(ToForwardSlashes(archiveName)), base::FileStream::WRITE,
                     base::FileStream::CREATE_ALWAYS) != VN_OK)
        return Fail(archiveName, u"cannot create the archive");
    if (archive.Write(header.data(), static_cast<uint32_t>(header.size())) != header.size())
        return Fail(archiveName, u"cannot write the header");

    for (const auto& [name, entry] : directory)
    {
        std::unique_ptr<base::Stream> source = files.OpenFile(folder + name);
        if (!source)
            return Fail(archiveName, u"cannot open", folder + name);
        // A file that changed since it was measured would shift every later entry or fail its check.
        std::vector<uint8_t> bytes(entry.size);
        // The read count, GetSize and the first-pass CRC must all agree, so the bytes written
        // match the size, offset and checksum already in the header.
        if (source->Read(bytes.data(), entry.size) != entry.size || source->GetSize() != entry.size ||
            Archiver::Crc32(bytes.data(), bytes.size()) != entry.value ||
            archive.Write(bytes.data(), entry.size) != entry.size)
            return Fail(archiveName, u"could not copy all of", folder + name);
    }

    // Close can still fail after every Write succeeded, and that is reported as a failure.
    if (archive.Close() != VN_OK)
        return Fail(archiveName, u"cannot finish writing the archive");
    return VN_OK;
}
} // namespace file
