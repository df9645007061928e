#include "TDDataFiles.h"

#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string& RootFolder()
{
    static std::string root;
    return root;
}

std::filesystem::path Resolve(const std::string& path)
{
    if (RootFolder().empty())
        return std::filesystem::path(path);
    return std::filesystem::path(RootFolder()) / path;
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
    if (RootFolder().empty())
    {
        WString wide = base::FromUtf8(path);
        if (!file::FileManager::Instance().FileExists(wide))
            return false;
        out = file::ReadTextFile(wide);
        return true;
    }
    std::error_code ec;
    auto full = Resolve(path);
    if (!std::filesystem::is_regular_file(full, ec))
        return false;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    if (out.size() >= 3 && static_cast<unsigned char>(out[0]) == 0xEF &&
        static_cast<unsigned char>(out[1]) == 0xBB && static_cast<unsigned char>(out[2]) == 0xBF)
        out.erase(0, 3);
    return true;
}

bool TDDataFiles::Exists(const std::string& path)
{
    if (RootFolder().empty())
        return file::FileManager::Instance().FileExists(base::FromUtf8(path));
    std::error_code ec;
    return std::filesystem::exists(Resolve(path), ec);
}
