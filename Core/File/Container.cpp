/*
 * Routes a container's file queries either to its own *In methods or into a pack archive mounted
 * under one of the FileManager's alias prefixes. ResolveArchive matches the path against each
 * prefix. On first use it opens the named archive through this container's OpenFile and caches it
 * in mArchives, then hands back the path with the prefix removed. The public query methods try it
 * first and fall back to the container's own lookup. Containers marked as inside an archive skip
 * resolution, so no archive is looked for inside another.
 */
#include "Core/File/Container.h"

#include "Core/Base/Log.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file
{
std::unique_ptr<base::Stream> FileInfo::Open() const
{
    return mContainer ? mContainer->OpenFile(mPath) : nullptr;
}

FileContainer::FileContainer(bool inArchive) : mInArchive(inArchive) {}

FileContainer::~FileContainer() = default;

Archiver* FileContainer::ResolveArchive(WStringView path, WString& inner)
{
    if (mInArchive)
        return nullptr;
    for (const auto& [prefix, archiveName] : FileManager::Instance().Aliases())
    {
        // An alias applies only when the path starts with its prefix and its archive file exists
        // here. Otherwise the next alias is tried, and the first match in Aliases order wins.
        if (!path.starts_with(prefix) || !FileExistsIn(archiveName, nullptr, 0, nullptr))
            continue;
        auto cached = mArchives.find(archiveName);
        if (cached == mArchives.end())
        {
            std::unique_ptr<base::Stream> stream = OpenFile(archiveName);
            if (!stream)
                VN_LOG(u"Archive %s exists but cannot be opened; files under %s read as missing\n",
                       archiveName, prefix);
            // The Archiver is built and cached even without a stream. It then has no entries, so
            // later calls find no files and do not try to open it again.
            auto archive = std::make_unique<Archiver>(this, prefix, archiveName, std::move(stream));
            cached = mArchives.emplace(archiveName, std::move(archive)).first;
        }
        // The prefix is dropped: with prefix "td/", "td/a.png" becomes "a.png" inside the archive.
        inner = WString(path.substr(prefix.size()));
        return cached->second.get();
    }
    return nullptr;
}

std::unique_ptr<FileInfo> FileContainer::GetFileInfo(WStringView path, const WString* extensions,
                                                     int32_t extensionCount, int32_t* foundIndex)
{
    if (foundIndex)
        *foundIndex = -1;
    const WString wanted = ToForwardSlashes(path);
    WString inner;
    if (Archiver* archive = ResolveArchive(wanted, inner))
        return archive->GetFileInfo(inner, extensions, extensionCount, foundIndex);

    int32_t index = -1;
    // index receives which extension matched, so mPath names the file that actually exists.
    if (!FileExistsIn(wanted, extensions, extensionCount, &index))
        return nullptr;
    auto info = std::make_unique<FileInfo>();
    info->mName = GetFileName(wanted);
    info->mPath = extensionCount > 0 ? wanted + extensions[index] : wanted;
    info->mContainer = this;
    info->mInArchive = mInArchive;
    if (foundIndex)
        *foundIndex = index;
    return info;
}

VNResultEnum FileContainer::ListFiles(WStringView folder, std::vector<WString>& names, bool recursive,
                                      bool relative)
{
    const WString wanted = NormalizeFolder(folder);
    WString inner;
    if (Archiver* archive = ResolveArchive(wanted, inner))
        return archive->ListFiles(inner, names, recursive, relative);
    return ListFilesIn(wanted, names, recursive, relative);
}

VNResultEnum FileContainer::ListFolders(WStringView folder, std::vector<WString>& names, bool relative)
{
    const WString wanted = NormalizeFolder(folder);
    WString inner;
    if (Archiver* archive = ResolveArchive(wanted, inner))
        return archive->ListFolders(inner, names, relative);
    return ListFoldersIn(wanted, names, relative);
}

bool FileContainer::FileExists(WStringView path, const WString* extensions, int32_t extensionCount,
                               int32_t* foundIndex)
{
    if (foundIndex)
        *foundIndex = -1;
    const WString wanted = ToForwardSlashes(path);
    WString inner;
    if (Archiver* archive = ResolveArchive(wanted, inner))
        return archive->FileExists(inner, extensions, extensionCount, foundIndex);
    return FileExistsIn(wanted, extensions, extensionCount, foundIndex);
}

bool FileContainer::FolderExists(WStringView path)
{
    // Resolved in folder form, so that "td" finds the archive mounted at "td/".
    const WString wanted = NormalizeFolder(path);
    WString inner;
    if (Archiver* archive = ResolveArchive(wanted, inner))
        return archive->FolderExists(inner);
    // The own lookup takes the folder without trailing separators, as FolderExistsIn expects.
    return FolderExistsIn(StripTrailingSeparators(wanted));
}

std::string ReadTextFile(WStringView path, bool* hadBom)
{
    if (hadBom)
        *hadBom = false;
    std::unique_ptr<FileInfo> info = FileManager::Instance().GetFileInfo(path);
    std::unique_ptr<base::Stream> stream = info ? info->Open() : nullptr;
    if (!stream)
        return std::string();
    const uint32_t size = stream->GetSize();
    // The size is checked before the string is allocated, so an oversized file never gets a buffer
    // of that size.
    if (size > MAX_TEXT_FILE_SIZE)
    {
        VN_LOG(u"The file '%s' is too large to be read as text (%u bytes).\n", path, size);
        return std::string();
    }
    std::string text(size, '\0');
    // An empty file skips the read and yields an empty string.
    if (size > 0 && stream->Read(text.data(), size) != size)
        return std::string();
    // size > 2 guards the three-byte compare. A leading BOM is removed and reported through
    // hadBom.
    if (size > 2 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    {
        text.erase(0, 3);
        if (hadBom)
            *hadBom = true;
    }
    return text;
}
} // namespace file
