/*
 * Implements the log's sinks and entries. A LogEntry holds one Format per sink of its Log and
 * feeds the same arguments to each. On Close or destruction it writes the HTML parts escaped and
 * wrapped in their decorations, and the text parts plain. LogUtf8File writes UTF-8 with CR LF line
 * ends into a fresh file beside the target and renames it over the target after its first
 * successful write; failures are reported on stderr and the sink then drops its writes. The Log
 * owns its sinks, greets each one as it is added and sends each a closing line when closing.
 */
#include "Core/Base/Log.h"

#include "Core/Base/StringConv.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base
{
namespace
{
constexpr WStringView kHtmlHead =
    u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
    u"<style>\n"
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
    // Flushed after each text so nothing waits in the stream's buffer.
    const std::string bytes = ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

namespace
{
void Complain(const std::string& what, const std::string& path)
{
    // The system reason is added only when errno is set. The constructor clears errno first, so a
    // path rejected after a successful lstat carries no stale reason.
    const std::string line = "log: " + what + " '" + path + "'" +
                             (errno ? std::string(" (") + std::strerror(errno) + ")" : "") +
                             "; the log is not written to a file\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();)
    {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted call is retried, and a short write continues where it stopped. A
        // zero-byte write counts as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

LogUtf8File::LogUtf8File(const std::string& pathUtf8) : mPath(pathUtf8), mFresh(pathUtf8 + ".new")
{
    // Only a regular file is replaced: a link placed there must not lead the log onto another file.
    struct stat st = {};
    errno = 0;
    if (::lstat(pathUtf8.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    {
        Complain("not a regular file:", pathUtf8);
        return;
    }
    // The new log is written beside the old one and replaces it only once its first entry is on disk,
    // so a full disk keeps the last run's log rather than leaving an empty one.
    ::unlink(mFresh.c_str());
    // O_EXCL and O_NOFOLLOW refuse any existing file or link at that name. On failure mFd stays -1
    // and every Write returns at once.
    mFd = ::open(mFresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (mFd < 0)
        Complain("cannot create", mFresh);
}

LogUtf8File::~LogUtf8File()
{
    if (mFd < 0)
        return;
    ::close(mFd);
    if (!mPath.empty() && !mReplaced)
        ::unlink(mFresh.c_str()); // nothing reached it: the old log stays
}

void LogUtf8File::Write(WStringView text)
{
    if (mFd < 0)
        return;
    std::string bytes;
    const std::string utf8 = ToUtf8(text);
    bytes.reserve(utf8.size() + 16);
    // Example: "a\nb\r\n" becomes "a\r\nb\r\n". A text that starts with a line feed always gets a
    // carriage return, since earlier writes are not looked at.
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        // A line feed already behind a carriage return is left alone rather than doubled.
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            bytes += '\r';
        bytes += utf8[i];
    }
    if (!WriteAll(mFd, bytes))
    {
        // Before the rename the file is only a candidate and is abandoned; after it, the file is
        // the log and stays open.
        if (!mReplaced)
        {
            Complain("cannot write", mFresh);
            ::close(mFd);
            ::unlink(mFresh.c_str());
            mFd = -1;
        }
        return; // a later entry may fit again
    }
    if (!mReplaced)
    {
        // The first successful write, normally the HTML head or "log initialized" sent when the
        // sink is added, triggers the rename, which replaces the old log in one step.
        mReplaced = ::rename(mFresh.c_str(), mPath.c_str()) == 0;
        if (!mReplaced)
        {
            Complain("cannot replace", mPath);
            ::close(mFd);
            ::unlink(mFresh.c_str());
            mFd = -1;
        }
    }
}

// Only these three characters are replaced; everything else, quotes included, is copied as is.
WString EscapeHtml(WStringView text)
{
    WString out;
    out.reserve(text.size());
    for (char16_t c : text)
    {
        if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else if (c == u'&')
            out += u"&amp;";
        else
            out += c;
    }
    return out;
}

LogDecoration LogDecoration::Class(WStringView className)
{
    // The default empty name gives <div class="">.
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
    // Each HTML sink gets the document head and style sheet before its first entry.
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
            // Ownership goes back to the caller, and the sink gets no closing line.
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
    // clear() after the move makes the members certainly empty, since a moved-from vector is only
    // guaranteed to be valid.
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
    // The sinks are captured now, one Format each, because a Format consumes arguments as they are
    // added. Sinks added later do not see this entry.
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
        // Later decorations nest inside earlier ones: Decorate(A) then Decorate(B) gives A.prefix,
        // B.prefix, the text, B.suffix, A.suffix. Text parts are not decorated.
        part.prefix = part.prefix + decoration.prefix;
        part.suffix = decoration.suffix + part.suffix;
    }
    return *this;
}

void LogEntry::Close()
{
    // Keeps the destructor from writing a second time after an explicit Close.
    if (mClosed)
        return;
    mClosed = true;
    for (auto& part : mParts)
        part.sink->Write(part.html ? part.prefix + EscapeHtml(part.format.Text()) + part.suffix
                                   : part.format.Text());
}
} // namespace base
