/*
 * Finds the program, user-data, documents and installed-data folders on Linux from the
 * environment, the password database and /proc. Each folder it finds is returned with one trailing
 * '/' through AsFolder, and an empty string means it could not be found.
 */
#include "Core/File/PlatformFolders.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace file
{
namespace
{
// An absolute folder from the environment, or empty when unset, empty or relative.
std::string AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // As the XDG rules require, unset, empty or relative values are ignored.
    if (!value || value[0] != '/')
        return std::string();
    return value;
}

std::string HomeFolder()
{
    std::string home = AbsoluteFromEnvironment("HOME");
    if (home.empty())
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
            home = entry->pw_dir;
    return home;
}

WString AsFolder(const std::string& path)
{
    return NormalizeFolder(base::FromUtf8(path));
}
} // namespace

WString PlatformFolders::ProgramFolder()
{
    std::error_code error;
    // The /proc link names the running executable; without procfs the result is empty.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return WString();
    return AsFolder(exe.parent_path().string());
}

WString PlatformFolders::AppDataFolder()
{
    std::string data = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (data.empty())
    {
        std::string home = HomeFolder();
        if (home.empty())
            return WString();
        // This is the XDG default when XDG_DATA_HOME is not usable.
        data = home + "/.local/share";
    }
    return AsFolder(data);
}

WString PlatformFolders::DocumentsFolder()
{
    return AsFolder(HomeFolder());
}

WString PlatformFolders::UserDataFolder()
{
    WString data = AppDataFolder();
    // For example, "/home/u/.local/share/" gives "/home/u/.local/share/Game/QM/".
    return data.empty() ? WString() : data + u"Game/QM/";
}
WString PlatformFolders::DataFolder(WStringView programFolder, WStringView installedData, WStringView marker)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = base::ToUtf8(programFolder);
    // A marker file beside the program, or no installed location, means the data is read from the
    // program folder as it was passed in.
    if (fs::is_regular_file(program / base::ToUtf8(marker), error) || installedData.empty())
        return WString(programFolder);
    // An absolute folder stays as it is; a relative one hangs off the program folder.
    const fs::path installed = (program / base::ToUtf8(installedData)).lexically_normal();
    // A relative installed path such as "../share/game" is resolved against the program folder and
    // normalised.
    if (fs::is_regular_file(installed / base::ToUtf8(marker), error))
        return AsFolder(installed.string());
    // When neither location holds the marker, the program folder is used.
    return WString(programFolder);
}
} // namespace file
