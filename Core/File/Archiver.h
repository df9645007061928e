#pragma once
// The pack archive: a read-only container over one flat file. Layout (little-endian): tag length
// (6), "vnpack", entry count, then per entry name length (UTF-16 units), name (UTF-16, '/' as
// separator), size, offset, a flag byte and a 32-bit value; the directory is in ascending order of
// name and the file contents follow it back to back. An archive tagged "vnpak2" is checked: every
// entry has flag 1 and the CRC-32 of its contents as its value, and the directory is followed by the
// CRC-32 of every byte before it. Older "vnpack" archives carry no checksums and are read unchecked.

#include "Core/File/Container.h"

namespace file
{
class Archiver : public FileContainer
{
public:
    struct Entry
    {
        uint32_t size = 0;
        uint32_t offset = 0; // from the start of the archive file
        uint8_t flag = 0;    // reserved
        uint32_t value = 0;  // reserved
    };

    static constexpr char TAG[] = "vnpak2";
    static constexpr char UNCHECKED_TAG[] = "vnpack";
    static constexpr uint32_t TAG_LENGTH = 6;
    static constexpr uint8_t FLAG_CHECKED = 1;
    static constexpr uint32_t ENTRY_FIXED_BYTES = 4 + 13; // name length + size, offset, flag, value
    // Streams seek with a signed 32-bit offset, so no entry may reach past 2 GiB.
    static constexpr uint32_t MAX_ARCHIVE_BYTES = 0x7FFFFFFFu;

    // Reads the whole directory at once and, for a checked archive, verifies every checksum. A missing
    // stream, a wrong tag, a directory that is truncated or points outside the file, or a checksum
    // that does not match is logged with `archiveName` and leaves the archive mounted with no
    // entries, so the files under its prefix read as missing.
    Archiver(Container* parent, WStringView mountPath, WStringView archiveName,
             std::unique_ptr<base::Stream> stream);

    bool IsValid() const { return mValid; }
    bool IsChecked() const { return mChecked; }
    // CRC-32 (the common polynomial 0xEDB88320) of `size` bytes, continuing from `crc`.
    static uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);
    const std::map<WString, Entry>& Entries() const { return mEntries; }

    // A frame stream over the entry of exactly that name; the archive must outlive it.
    std::unique_ptr<base::Stream> OpenFile(WStringView name) override;
    WString GetRootPath() const override; // the parent's root + the mount path
    VNResultEnum ListFilesIn(WStringView folder, std::vector<WString>& names, bool recursive,
                             bool relative) override;
    // Sub-folders are the distinct first components after the folder, in ascending order.
    VNResultEnum ListFoldersIn(WStringView folder, std::vector<WString>& names, bool relative) override;
    bool FileExistsIn(WStringView name, const WString* extensions, int32_t extensionCount,
                      int32_t* foundIndex) override;
    // The archive's root always exists; another folder exists when an entry lies under it.
    bool FolderExistsIn(WStringView folder) override;

private:
    const char* ReadDirectory(); // null on success, otherwise what is wrong
    const char* VerifyContents();

    Container* mParent; // not owned; may be null for an archive opened on its own
    WString mMountPath;
    std::unique_ptr<base::Stream> mStream; // every entry stream reads through it
    std::map<WString, Entry> mEntries;
    bool mValid = false;
    bool mChecked = false;
};

// Packs every file under `folder` (listed recursively through the file manager, names relative to
// it) into a checked archive `archiveName`, replacing an existing file. A missing folder, a source file that
// cannot be read whole, an archive over 2 GiB or a failed write, copy or close is logged and returned as a
// failure; an archive cut short by a failure stays on disk unfinished.
VNResultEnum BuildPack(WStringView folder, WStringView archiveName);
} // namespace file
