/*
 * Maps user-data paths onto FileManager under a root folder. SetRoot normalizes the root and
 * creates it; every other call concatenates mRoot with its argument and forwards to the
 * FileManager singleton. The other calls use mRoot as it stands, so SetRoot should come first.
 */
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file
{
UserDataFileContainer::UserDataFileContainer()
{
    FileManager::Instance(); // every primitive goes through it, so it must outlive this container
}

UserDataFileContainer::~UserDataFileContainer() = default;

VNResultEnum UserDataFileContainer::SetRoot(WStringView folder)
{
    mRoot = NormalizeFolder(folder);
    // mRoot is kept even when creating the folders fails; only the result reports the failure.
    return CreateFolders(mRoot);
}

std::unique_ptr<base::Stream> UserDataFileContainer::OpenFile(WStringView path)
{
    // Plain concatenation, so the path is taken relative to the root in whatever form
    // NormalizeFolder gave it.
    return FileManager::Instance().OpenFile(mRoot + WString(path));
}

VNResultEnum UserDataFileContainer::ListFilesIn(WStringView folder, std::vector<WString>& names,
                                                bool recursive, bool relative)
{
    return FileManager::Instance().ListFiles(mRoot + WString(folder), names, recursive, relative);
}

VNResultEnum UserDataFileContainer::ListFoldersIn(WStringView folder, std::vector<WString>& names,
                                                  bool relative)
{
    return FileManager::Instance().ListFolders(mRoot + WString(folder), names, relative);
}

bool UserDataFileContainer::FileExistsIn(WStringView path, const WString* extensions, int32_t extensionCount,
                                         int32_t* foundIndex)
{
    return FileManager::Instance().FileExists(mRoot + WString(path), extensions, extensionCount, foundIndex);
}

bool UserDataFileContainer::FolderExistsIn(WStringView path)
{
    return FileManager::Instance().FolderExists(mRoot + WString(path));
}

void UserDataFileContainer::GetDependencies(std::vector<base::SingletoneBase*>& out) const
{
    // Peek may return null, and then no dependency is listed.
    if (FileManager* manager = FileManager::Peek())
        out.push_back(manager);
}
} // namespace file
