/*
 * Resolves simulation data paths against an optional root folder and reads them as text through
 * the engine's file manager. The root is a function-local static, shared by the whole process and
 * empty until SetRoot. A missing file is logged once and reads as empty.
 */
#include "TDDataFiles.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Container.h"
#include "Core/File/FileManager.h"
#include "TDLog.h"

#include <set>

namespace
{
std::string& RootFolder()
{
    static std::string root;
    return root;
}

WString Resolve(const std::string& path)
{
    // With root "data", "td/x.csv" becomes "data/td/x.csv". The result is converted from UTF-8 to
    // the engine's wide string.
    return base::FromUtf8(RootFolder().empty() ? path : RootFolder() + "/" + path);
}
} // namespace

void TDDataFiles::SetRoot(const std::string& folder)
{
    RootFolder() = folder;
}
const std::string& TDDataFiles::Root()
{
    return RootFolder();
}

bool TDDataFiles::ReadText(const std::string& path, std::string& out)
{
    out.clear();
    WString full = Resolve(path);
    if (!file::FileManager::Instance().FileExists(full))
    {
        // Once per file: sheets are read again at every level start.
        static std::set<std::string> reported;
        // insert().second is true only the first time a path is seen.
        if (reported.insert(base::ToUtf8(full)).second)
            TDLog("td data: '" + base::ToUtf8(full) + "' is missing; it reads as empty");
        return false;
    }
    out = file::ReadTextFile(full);
    return true;
}

bool TDDataFiles::Exists(const std::string& path)
{
    return file::FileManager::Instance().FileExists(Resolve(path));
}
