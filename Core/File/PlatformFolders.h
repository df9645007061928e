#pragma once
// Where the program and its user data live on this platform. Every folder is returned with '/'
// separators and a trailing '/', or empty when it cannot be found.

#include "Core/Base/Types.h"

namespace file
{
class PlatformFolders
{
public:
    // The folder of the running executable (the application makes it the current directory).
    static WString ProgramFolder();
    // $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute (as the XDG rules ask).
    static WString AppDataFolder();
    // The home folder, which stands in for a documents folder.
    static WString DocumentsFolder();
    // AppDataFolder() + "Game/QM/": profiles and the log live here.
    static WString UserDataFolder();
    // Where the game's data lies: `programFolder` when `marker` is beside the program (a build
    // folder), else `installedData` (relative to the program folder, or absolute) when the marker is
    // there (an installed copy). Neither: `programFolder`, so the caller's own check of the marker
    // reports what is missing.
    static WString DataFolder(WStringView programFolder, WStringView installedData, WStringView marker);
};
} // namespace file
