#pragma once
// The process-wide log: every entry goes to all HTML sinks (wrapped in a div) and all text sinks.
// Write entries with VN_LOG(u"format %d\n", args...) (class decoration) or VN_LOG_BLOCK(...)
// (block decoration, for resource warnings and shader reports).

#include "Core/Base/Format.h"
#include "Core/Base/Singletone.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace base
{
class LogOutput
{
public:
    virtual ~LogOutput() = default;
    virtual void Write(WStringView text) = 0;
};

// The debugger-output sink; on this platform it writes UTF-8 to standard error.
class LogDebugOutput : public LogOutput
{
public:
    void Write(WStringView text) override;
};

// A UTF-8 file, written unbuffered entry by entry. Line feeds are stored as CR LF. The file starts
// afresh beside the old one, which it replaces once the first entry is written; a path that is not a
// regular file (a link, a folder) or that cannot be written loses the writes, with a line on stderr.
class LogUtf8File : public LogOutput
{
public:
    explicit LogUtf8File(const std::string& pathUtf8);
    ~LogUtf8File() override;
    void Write(WStringView text) override;

private:
    std::string mPath;
    std::string mFresh;
    int mFd = -1;
    bool mReplaced = false;
};

// The text with <, > and & written as entities: what the log quotes from files must not become markup.
WString EscapeHtml(WStringView text);

struct LogDecoration
{
    WString prefix;
    WString suffix;

    static LogDecoration Class(WStringView className = u"");
    static LogDecoration Block();
};

class Log : NoCopy
{
public:
    ~Log();
    void AddHtmlOutput(std::unique_ptr<LogOutput> sink);
    void AddTextOutput(std::unique_ptr<LogOutput> sink);
    // Takes a text sink back out (a tool that listens for a while); null when it is not there.
    std::unique_ptr<LogOutput> RemoveTextOutput(const LogOutput* sink);
    bool HasOutputs() const { return !mHtmlOutputs.empty() || !mTextOutputs.empty(); }

    const std::vector<std::unique_ptr<LogOutput>>& HtmlOutputs() const { return mHtmlOutputs; }
    const std::vector<std::unique_ptr<LogOutput>>& TextOutputs() const { return mTextOutputs; }

    // Drops every sink the same way the destructor does (tests reuse the process-wide log).
    void CloseOutputs();

private:
    std::vector<std::unique_ptr<LogOutput>> mHtmlOutputs;
    std::vector<std::unique_ptr<LogOutput>> mTextOutputs;
};

class MainLog : public Singletone<MainLog>, public Log
{
};

// One statement in progress: one formatter per sink; written to every sink on Close() or destruction.
class LogEntry : NoCopy
{
public:
    LogEntry(Log& log, WStringView format);
    ~LogEntry();
    LogEntry& Decorate(const LogDecoration& decoration);
    template <class T> LogEntry& Add(const T& value)
    {
        for (auto& part : mParts)
            part.format.Add(value);
        return *this;
    }
    void Close();

private:
    struct Part
    {
        Format format;
        LogOutput* sink;
        bool html;
        WString prefix;
        WString suffix;
    };
    std::vector<Part> mParts;
    bool mClosed = false;
};

template <class... Args>
void LogWrite(const LogDecoration& decoration, WStringView format, const Args&... args)
{
    LogEntry entry(MainLog::Instance(), format);
    entry.Decorate(decoration);
    (entry.Add(args), ...);
}
} // namespace base

#define VN_LOG(...) ::base::LogWrite(::base::LogDecoration::Class(), __VA_ARGS__)
#define VN_LOG_BLOCK(...) ::base::LogWrite(::base::LogDecoration::Block(), __VA_ARGS__)
