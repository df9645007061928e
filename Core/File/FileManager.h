#pragma once
// The program folder container (the current directory) and the alias map from path prefixes to
// pack archives: while "data.dat" exists, "td/..." is read from it.

#include "Core/Base/Singletone.h"
#include "Core/File/Container.h"

#include <map>

namespace file
{
// Folder container over the operating system's file system; paths relative to the current directory
// (absolute paths work too). Listings are sorted by name within each folder, so that they (and the
// archives built from them) do not depend on the order the file system happens to keep.
class FileManagerSDL : public FileContainer
{
public:
    ~FileManagerSDL() override;
    // Opens an existing file (not a folder) for reading.
    std::unique_ptr<base::Stream> OpenFile(WStringView path) override;
    WString GetRootPath() const override { return WString(); }
    VNResultEnum ListFilesIn(WStringView folder, std::vector<WString>& names, bool recursive,
                             bool relative) override;
    VNResultEnum ListFoldersIn(WStringView folder, std::vector<WString>& names, bool relative) override;
    bool FileExistsIn(WStringView path, const WString* extensions, int32_t extensionCount,
                      int32_t* foundIndex) override;
    bool FolderExistsIn(WStringView path) override;
};

class FileManager : public base::Singletone<FileManager>, public FileManagerSDL
{
public:
    ~FileManager() override;
    // Maps a path prefix to an archive file name; setting a prefix again replaces its archive.
    void SetAlias(WStringView prefix, WStringView archive);
    const std::map<WString, WString>& Aliases() const { return mAliases; }
    void ClearAliases(); // tests only: the game fills the map once

    // Each of these logs and returns VN_FAIL when the platform call fails.
    VNResultEnum SetCurrentDirectory(WStringView folder);
    VNResultEnum DeleteFile(WStringView path);      // files only, never folders
    VNResultEnum CreateDirectory(WStringView path); // fails when the folder already exists
    // Renames a file, replacing the target atomically where the platform allows.
    VNResultEnum RenameFile(WStringView from, WStringView to);

private:
    std::map<WString, WString> mAliases;
};

// Creates a folder and its missing parents; an existing folder is success.
VNResultEnum CreateFolders(WStringView path);

// The user data folder ($XDG_DATA_HOME/Game/QM/ on this platform) as a container.
// Its primitives go through the file manager's public operations on root + path.
class UserDataFileContainer : public base::Singletone<UserDataFileContainer>, public FileContainer
{
public:
    UserDataFileContainer();
    ~UserDataFileContainer() override;
    VNResultEnum SetRoot(WStringView folder); // stores the folder (with a trailing '/') and creates it
    std::unique_ptr<base::Stream> OpenFile(WStringView path) override;
    WString GetRootPath() const override { return mRoot; }
    VNResultEnum ListFilesIn(WStringView folder, std::vector<WString>& names, bool recursive,
                             bool relative) override;
    VNResultEnum ListFoldersIn(WStringView folder, std::vector<WString>& names, bool relative) override;
    bool FileExistsIn(WStringView path, const WString* extensions, int32_t extensionCount,
                      int32_t* foundIndex) override;
    bool FolderExistsIn(WStringView path) override;

    void GetDependencies(std::vector<base::SingletoneBase*>& out) const override;

private:
    WString mRoot;
};
} // namespace file
