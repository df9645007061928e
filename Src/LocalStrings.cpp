#include "LocalStrings.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/Container.h"

#include <cstdio>

namespace
{
std::string_view Trim(std::string_view s)
{
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}
} // namespace

LocalStrings::LocalStrings()
{
    Load(FILE_NAME);
}

void LocalStrings::Load(WStringView path)
{
    mPath = WString(path);
    mTable.clear();
    std::string text = file::ReadTextFile(path);
    if (text.empty())
        VN_LOG(u"LocalStrings: '%s' is missing or empty\n", mPath);
    Parse(text);
}

void LocalStrings::Parse(std::string_view bytes)
{
    std::string_view rest = Trim(bytes);
    while (!rest.empty())
    {
        size_t end = rest.find('\n');
        std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty())
            continue;
        size_t sep = line.find(';');
        std::string_view key = line.substr(0, sep);
        std::string_view value;
        if (sep != std::string_view::npos)
        {
            value = line.substr(sep + 1);
            value = value.substr(0, value.find(';')); // a text ends at the next separator
        }
        if (!value.empty() && value.back() == '\r')
            value.remove_suffix(1);
        mTable.insert_or_assign(base::FromUtf8(key), base::FromUtf8(value));
    }
}

bool LocalStrings::Has(WStringView key) const
{
    return mTable.find(key) != mTable.end();
}

const WString& LocalStrings::Get(WStringView key)
{
    auto it = mTable.find(key);
    if (it != mTable.end())
        return it->second;
    AppendMissing(key);
    return mTable.emplace(WString(key), u"???").first->second;
}

void LocalStrings::AppendMissing(WStringView key) const
{
    // A key that holds a separator or a line break would corrupt the table for the next start.
    if (key.find_first_of(u";\r\n") != WStringView::npos)
    {
        VN_LOG(u"LocalStrings: missing key '%s' not written: it holds a separator\n", key);
        return;
    }
    // Written straight to the file system; when the data folder is read-only the append is skipped.
    std::FILE* f = std::fopen(base::ToUtf8(mPath).c_str(), "ab");
    if (!f)
        return;
    std::string line = base::ToUtf8(key) + ";???\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}
