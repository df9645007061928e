// tdpack FOLDER ARCHIVE   packs every file under FOLDER into ARCHIVE (replacing it)
// tdpack --list ARCHIVE   prints "name<TAB>size<TAB>offset" per entry, in directory order; control
//                         characters and backslashes in names are escaped (\n, \t, \\, \xHH)
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// One entry a line, whatever a name holds.
std::string Escaped(const std::string& name)
{
    std::string out;
    for (unsigned char c : name)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

int Usage()
{
    std::fputs("usage: tdpack FOLDER ARCHIVE\n       tdpack --list ARCHIVE\n", stderr);
    return 2;
}

int List(const char* archivePath)
{
    auto stream = std::make_unique<base::FileStream>();
    if (stream->Open(archivePath, base::FileStream::READ, base::FileStream::OPEN_EXISTING) != VN_OK)
    {
        std::fprintf(stderr, "tdpack: cannot open %s\n", archivePath);
        return 1;
    }
    file::Archiver archive(nullptr, u"", base::FromUtf8(archivePath), std::move(stream));
    if (!archive.IsValid())
    {
        std::fprintf(stderr, "tdpack: %s is not a valid pack archive\n", archivePath);
        return 1;
    }
    for (const auto& [name, entry] : archive.Entries())
        std::printf("%s\t%u\t%u\n", Escaped(base::ToUtf8(name)).c_str(), entry.size, entry.offset);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Pack(const char* folder, const char* archivePath)
{
    if (file::BuildPack(base::FromUtf8(folder), base::FromUtf8(archivePath)) != VN_OK)
    {
        std::fprintf(stderr, "tdpack: could not pack %s into %s\n", folder, archivePath);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The engine's own messages (which file failed and why) go to standard error.
    base::MainLog::Instance().AddTextOutput(std::make_unique<base::LogDebugOutput>());
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0)
        return List(argv[2]);
    if (argc == 3 && argv[1][0] != '-')
        return Pack(argv[1], argv[2]);
    return Usage();
}
