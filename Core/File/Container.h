#pragma once
// The virtual file system: a container is a folder tree that finds, lists and opens files.
// Paths are UTF-16; '/' is written, '\' accepted on reading. Listings name files relative to the
// listed folder, or (not relative) as GetRootPath() + folder + name, so a name from a listing can be
// opened again through the container that listed it.

#include "Core/Base/Stream.h"
#include "Core/Base/Types.h"

#include <map>
#include <memory>
#include <vector>

namespace file
{
class Container;
class Archiver;

class FileInfo
{
public:
    virtual ~FileInfo() = default;
    // Opens the file for reading through its container (null when it cannot be opened).
    std::unique_ptr<base::Stream> Open() const;

    WString mName;                   // the file name part of the requested path
    WString mPath;                   // full path within the container, with the extension found
    Container* mContainer = nullptr; // not owned
    bool mInArchive = false;
};

class Container
{
public:
    virtual ~Container() = default;
    // `extensions` are suffixes tried in order; with none the path is taken as it is. `foundIndex`
    // receives the index of the suffix that matched (-1 on a miss or with no suffixes).
    virtual std::unique_ptr<FileInfo> GetFileInfo(WStringView path, const WString* extensions = nullptr,
                                                  int32_t extensionCount = 0,
                                                  int32_t* foundIndex = nullptr) = 0;
    virtual std::unique_ptr<base::Stream> OpenFile(WStringView path) = 0;
    virtual WString GetRootPath() const = 0;
    // Both listings append to `names`; a missing folder is a failure.
    virtual VNResultEnum ListFiles(WStringView folder, std::vector<WString>& names, bool recursive,
                                   bool relative) = 0;
    virtual VNResultEnum ListFolders(WStringView folder, std::vector<WString>& names, bool relative) = 0;
    virtual bool FileExists(WStringView path, const WString* extensions = nullptr, int32_t extensionCount = 0,
                            int32_t* foundIndex = nullptr) = 0;
    virtual bool FolderExists(WStringView path) = 0;

    // Platform primitives: work on this container alone, with no alias resolution.
    virtual VNResultEnum ListFilesIn(WStringView folder, std::vector<WString>& names, bool recursive,
                                     bool relative) = 0;
    virtual VNResultEnum ListFoldersIn(WStringView folder, std::vector<WString>& names, bool relative) = 0;
    virtual bool FileExistsIn(WStringView path, const WString* extensions, int32_t extensionCount,
                              int32_t* foundIndex) = 0;
    virtual bool FolderExistsIn(WStringView path) = 0;
};

// The shared implementation of the seven public operations, with archive resolution through the
// file manager's aliases and a cache of the archives opened from this container: a path under an
// aliased prefix is served by the archive while the archive file exists in this container.
// Archives themselves resolve no aliases (an archive inside an archive cannot be opened).
class FileContainer : public Container
{
public:
    explicit FileContainer(bool inArchive = false);
    ~FileContainer() override;

    std::unique_ptr<FileInfo> GetFileInfo(WStringView path, const WString* extensions = nullptr,
                                          int32_t extensionCount = 0, int32_t* foundIndex = nullptr) override;
    VNResultEnum ListFiles(WStringView folder, std::vector<WString>& names, bool recursive,
                           bool relative) override;
    VNResultEnum ListFolders(WStringView folder, std::vector<WString>& names, bool relative) override;
    bool FileExists(WStringView path, const WString* extensions = nullptr, int32_t extensionCount = 0,
                    int32_t* foundIndex = nullptr) override;
    bool FolderExists(WStringView path) override;

protected:
    // The archive that serves `path` (with '/' separators) and the path inside it, or null when no
    // alias applies. The archive is opened through this container on first use and then cached.
    Archiver* ResolveArchive(WStringView path, WString& inner);

    bool mInArchive;
    std::map<WString, std::unique_ptr<Archiver>> mArchives;
};

// Text files of the game are kilobytes; anything beyond this is damaged or not ours.
constexpr uint32_t MAX_TEXT_FILE_SIZE = 64u << 20;

// Reads a whole file found through the file manager as UTF-8 text; a leading byte-order mark
// (on files longer than two bytes) is dropped and reported. Missing, unreadable or larger than
// MAX_TEXT_FILE_SIZE (logged): empty string.
std::string ReadTextFile(WStringView path, bool* hadBom = nullptr);
} // namespace file
