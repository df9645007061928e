#include "Core/Base/Log.h"

#include "Core/Base/StringConv.h"

namespace base
{
namespace
{
constexpr WStringView kHtmlHead =
    u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
    u"<meta http-equiv=Content-Language content=ru><style>\n"
    u"body {font-family:verdana;}\n"
    u"hr { size:1px;color:000000 }\n"
    u"div.error { border-width:0 0 0 0px;border-style:solid;border-color:FF0000;color:AA0000;"
    u"background:#CCCCCC;font-weight:bold;padding-bottom:0px; }\n"
    u"span.info { color:000000; }\n"
    u"div.block { border-width:1px;border-style:solid;border-color:000000;padding:3px;margin-bottom:5px; }\n"
    u"div.blockhead { border-width:0px;padding:3px; font-weight:bold ;color:000000;background:#DDDDDD;}\n"
    u"</style></head>\n<body>\n";
} // namespace

void LogDebugOutput::Write(WStringView text)
{
    const std::string bytes = ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

LogUtf8File::LogUtf8File(const std::string& pathUtf8)
{
    // Binary mode: the line-feed conversion is ours, so the file looks the same on every platform.
    mFile = std::fopen(pathUtf8.c_str(), "wb");
}

LogUtf8File::~LogUtf8File()
{
    if (mFile)
        std::fclose(mFile);
}

void LogUtf8File::Write(WStringView text)
{
    if (!mFile)
        return;
    std::string bytes;
    const std::string utf8 = ToUtf8(text);
    bytes.reserve(utf8.size() + 16);
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        // A line feed already behind a carriage return is left alone rather than doubled.
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            bytes += '\r';
        bytes += utf8[i];
    }
    std::fwrite(bytes.data(), 1, bytes.size(), mFile);
    std::fflush(mFile);
}

LogDecoration LogDecoration::Class(WStringView className)
{
    return {FormatText(u"<div class=\"%s\">", className), u"</div>"};
}

LogDecoration LogDecoration::Block()
{
    return {u"<div class=\"block\">", u"</div>"};
}

Log::~Log()
{
    CloseOutputs();
}

void Log::AddHtmlOutput(std::unique_ptr<LogOutput> sink)
{
    if (!sink)
        return;
    sink->Write(kHtmlHead);
    mHtmlOutputs.push_back(std::move(sink));
}

void Log::AddTextOutput(std::unique_ptr<LogOutput> sink)
{
    if (!sink)
        return;
    sink->Write(u"log initialized\n");
    mTextOutputs.push_back(std::move(sink));
}

std::unique_ptr<LogOutput> Log::RemoveTextOutput(const LogOutput* sink)
{
    for (auto it = mTextOutputs.begin(); it != mTextOutputs.end(); ++it)
        if (it->get() == sink)
        {
            std::unique_ptr<LogOutput> taken = std::move(*it);
            mTextOutputs.erase(it);
            return taken;
        }
    return nullptr;
}

void Log::CloseOutputs()
{
    // Taken out first so that a sink's last write cannot reach a half-closed list.
    auto html = std::move(mHtmlOutputs);
    auto text = std::move(mTextOutputs);
    mHtmlOutputs.clear();
    mTextOutputs.clear();
    for (auto& sink : html)
    {
        sink->Write(u"</body></html>");
        sink.reset();
    }
    for (auto& sink : text)
    {
        sink->Write(u"log terminated\n");
        sink.reset();
    }
}

LogEntry::LogEntry(Log& log, WStringView format)
{
    mParts.reserve(log.HtmlOutputs().size() + log.TextOutputs().size());
    for (const auto& sink : log.HtmlOutputs())
        mParts.push_back({Format(format), sink.get(), true, {}, {}});
    for (const auto& sink : log.TextOutputs())
        mParts.push_back({Format(format), sink.get(), false, {}, {}});
}

LogEntry::~LogEntry()
{
    Close();
}

LogEntry& LogEntry::Decorate(const LogDecoration& decoration)
{
    for (auto& part : mParts)
    {
        if (!part.html)
            continue;
        part.prefix = part.prefix + decoration.prefix;
        part.suffix = decoration.suffix + part.suffix;
    }
    return *this;
}

void LogEntry::Close()
{
    if (mClosed)
        return;
    mClosed = true;
    for (auto& part : mParts)
        part.sink->Write(part.prefix + part.format.Text() + part.suffix);
}
} // namespace base
