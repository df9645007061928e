/*
 * Implements the operating-system folder container and the file manager's platform calls on
 * std::filesystem. Every engine path passes through NativePath. The listing primitives read one
 * folder at a time with ReadFolder, which sorts entries by name, and ListFilesUnder recurses while
 * keeping a chain of resolved folder paths so that a link back to an ancestor is not walked. The
 * FileManager operations each wrap one std::filesystem call, using the error_code overloads so
 * nothing throws, and turn the outcome into VN_OK or a logged VN_FAIL through Report.
 */
#include "Core/File/FileManager.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace file
{
namespace
{
// An engine path as a native one: '\' read as a separator, the empty path as the current folder.
fs::path NativePath(WStringView path)
{
    if (path.empty())
        return fs::path(".");
    // Backslashes become '/' before conversion, so "img\a.png" and "img/a.png" name the same file.
    return fs::path(base::ToUtf8(ToForwardSlashes(path)));
}

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    // The error_code overload gives false, not an exception, for a missing or unreadable path.
    return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path)
{
    std::error_code error;
    // Only regular files: a FIFO or device would block or never end when read.
    return fs::is_regular_file(fs::status(path, error)) && !error;
}

struct FolderItem
{
    WString name;
    bool folder;
};

// The items of one folder sorted by name; false when the folder cannot be read.
bool ReadFolder(const fs::path& folder, std::vector<FolderItem>& items)
{
    std::error_code error;
    // A folder that cannot be opened returns false with `items` untouched.
    fs::directory_iterator it(folder, error);
    if (error)
        return false;
    // An increment error lands in `error`, so the function returns false but keeps the entries
    // read before it.
    for (; it != fs::directory_iterator(); it.increment(error))
    {
        std::error_code typeError;
        // `typeError` is ignored: an entry whose type cannot be read counts as a file, because
        // is_directory returns false on error.
        items.push_back({base::FromUtf8(it->path().filename().string()), it->is_directory(typeError)});
    }
    // Ordering is by UTF-16 code unit, so "B.png" sorts before "a.png".
    std::sort(items.begin(), items.end(),
              [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
    return !error;
}

// `chain` holds the real paths of the folders being walked, so that a link back to one of them is
// listed once instead of recursing until the stack runs out.
void ListFilesUnder(const WString& folder, const WString& subPath, std::vector<WString>& names,
                    bool recursive, bool relative, std::vector<fs::path>& chain)
{
    // The root and the subpath are joined, e.g. "data/" + "img/" gives "data/img/".
    const fs::path here = NativePath(folder + subPath);
    std::error_code error;
    // Resolving links lets a symlink and the folder it points to compare equal in `chain`.
    chain.push_back(fs::weakly_canonical(here, error));
    std::vector<FolderItem> items;
    // The result is ignored: an unreadable subfolder adds whatever entries were read and the walk
    // goes on.
    ReadFolder(here, items);
    for (const FolderItem& item : items)
    {
        // With root "data/" and subPath "img/", the relative name is "img/a.png" and the full one
        // is "data/img/a.png".
        if (!item.folder)
            names.push_back(relative ? subPath + item.name : folder + subPath + item.name);
        else if (recursive)
        {
            // The trailing '/' keeps `sub` usable as a prefix for the next level's names.
            const WString sub = subPath + item.name + u"/";
            fs::path real = fs::weakly_canonical(NativePath(folder + sub), error);
            // Only the folders on the current path are checked, so a link to a folder that is not
            // an ancestor is walked again and its files are listed twice.
            if (std::find(chain.begin(), chain.end(), real) != chain.end())
                VN_LOG(u"Listing %s: %s leads back to a folder above it and is skipped\n", folder, sub);
            else
                ListFilesUnder(folder, sub, names, recursive, relative, chain);
        }
    }
    // Popping keeps sibling folders from being treated as ancestors of one another.
    chain.pop_back();
}

VNResultEnum Report(const char* what, WStringView path, const std::error_code& error)
{
    if (!error)
        return VN_OK;
    // Only failures are logged; `what` starts the message, e.g. "Deleting the file x failed: ...".
    VN_LOG(u"%s %s failed: %s\n", what, WString(path), error.message());
    return VN_FAIL;
}
} // namespace

FileManagerSDL::~FileManagerSDL() = default;

std::unique_ptr<base::Stream> FileManagerSDL::OpenFile(WStringView path)
{
    const fs::path native = NativePath(path);
    // Checking first means folders and special files give null instead of a stream.
    if (!IsFile(native))
        return nullptr;
    auto stream = std::make_unique<base::FileStream>();
    if (stream->Open(native.string(), base::FileStream::READ, base::FileStream::OPEN_EXISTING) != VN_OK)
        return nullptr;
    return stream;
}

VNResultEnum FileManagerSDL::ListFilesIn(WStringView folder, std::vector<WString>& names, bool recursive,
                                         bool relative)
{
    // An empty folder stays empty, and NativePath reads it as ".", so listing "" lists the current
    // directory.
    const WString root = NormalizeFolder(folder);
    // Only a missing root fails; unreadable subfolders further down do not.
    if (!IsFolder(NativePath(root)))
        return VN_FAIL;
    std::vector<fs::path> chain;
    ListFilesUnder(root, WString(), names, recursive, relative, chain);
    return VN_OK;
}

VNResultEnum FileManagerSDL::ListFoldersIn(WStringView folder, std::vector<WString>& names, bool relative)
{
    const WString root = NormalizeFolder(folder);
    std::vector<FolderItem> items;
    // Unlike ListFilesIn, a read error anywhere fails the call, and `names` is left unchanged.
    if (!ReadFolder(NativePath(root), items))
        return VN_FAIL;
    for (const FolderItem& item : items)
        if (item.folder)
            names.push_back(relative ? item.name : root + item.name);
    return VN_OK;
}

bool FileManagerSDL::FileExistsIn(WStringView path, const WString* extensions, int32_t extensionCount,
                                  int32_t* foundIndex)
{
    if (foundIndex)
        *foundIndex = -1;
    // With no suffixes the bare path is tested; an empty path is false, since NativePath would
    // turn it into ".".
    if (extensionCount <= 0 || !extensions)
        return !path.empty() && IsFile(NativePath(path));
    // The first suffix that matches wins: with {".psd", ""} and both "a.psd" and "a" present, the
    // index is 0.
    for (int32_t i = 0; i < extensionCount; ++i)
    {
        WString candidate = WString(path) + extensions[i];
        if (!candidate.empty() && IsFile(NativePath(candidate)))
        {
            if (foundIndex)
                *foundIndex = i;
            return true;
        }
    }
    return false;
}

bool FileManagerSDL::FolderExistsIn(WStringView path)
{
    return IsFolder(NativePath(path));
}

FileManager::~FileManager() = default;

void FileManager::SetAlias(WStringView prefix, WStringView archive)
{
    // operator[] overwrites, so the last archive set for a prefix is the one used.
    mAliases[WString(prefix)] = WString(archive);
}

void FileManager::ClearAliases()
{
    mAliases.clear();
}

VNResultEnum FileManager::SetCurrentDirectory(WStringView folder)
{
    std::error_code error;
    // This changes the folder for the whole process, and every relative path in this file depends
    // on it.
    fs::current_path(NativePath(folder), error);
    return Report("Changing the current folder to", folder, error);
}

VNResultEnum FileManager::DeleteFile(WStringView path)
{
    const fs::path native = NativePath(path);
    if (IsFolder(native))
        return Report("Deleting the file", path, std::make_error_code(std::errc::is_a_directory));
    std::error_code error;
    // fs::remove returns false without an error when nothing was there, so a missing file is
    // turned into a failure.
    if (!fs::remove(native, error) && !error)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    return Report("Deleting the file", path, error);
}

VNResultEnum FileManager::CreateDirectory(WStringView path)
{
    std::error_code error;
    // An existing folder makes create_directory return false without an error, and that case is
    // reported as file_exists.
    if (!fs::create_directory(NativePath(path), error) && !error)
        error = std::make_error_code(std::errc::file_exists);
    return Report("Creating the folder", path, error);
}

VNResultEnum FileManager::RenameFile(WStringView from, WStringView to)
{
    // rename() replaces the target atomically on POSIX file systems.
    std::error_code error;
    fs::rename(NativePath(from), NativePath(to), error);
    // Only the source path appears in the log message.
    return Report("Renaming", from, error);
}

VNResultEnum CreateFolders(WStringView path)
{
    // Stripping lets GetDirectory return the parent: "a/b/c/" becomes "a/b/c", whose parent is
    // "a/b/".
    const WString folder = StripTrailingSeparators(NormalizeFolder(path));
    // The check uses the file manager's public FolderExists, so an empty path or an existing
    // folder succeeds at once.
    if (folder.empty() || FileManager::Instance().FolderExists(folder))
        return VN_OK;
    const WString parent = GetDirectory(folder);
    if (!parent.empty())
    {
        // Recursion climbs until a folder exists or no separator is left: for "a/b" it reaches
        // "a", creates it, then creates "a/b".
        VNResultEnum result = CreateFolders(parent);
        if (result != VN_OK)
            return result;
    }
    return FileManager::Instance().CreateDirectory(folder);
}
} // namespace file
