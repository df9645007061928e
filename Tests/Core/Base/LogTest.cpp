#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using base::Log;
using base::LogOutput;

// Records every write so the tests can see exactly what a sink receives.
class RecordingOutput : public LogOutput
{
public:
    explicit RecordingOutput(std::vector<WString>* writes, bool* deleted = nullptr)
        : mWrites(writes), mDeleted(deleted)
    {
    }
    ~RecordingOutput() override
    {
        if (mDeleted)
            *mDeleted = true;
    }
    void Write(WStringView text) override { mWrites->emplace_back(text); }

private:
    std::vector<WString>* mWrites;
    bool* mDeleted;
};

const WString kHead =
    u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\"><meta "
    u"http-equiv=Content-Language content=ru><style>\nbody {font-family:verdana;}\nhr { "
    u"size:1px;color:000000 "
    u"}\ndiv.error { border-width:0 0 0 "
    u"0px;border-style:solid;border-color:FF0000;color:AA0000;background:#CCCCCC;font-weight:bold;padding-"
    u"bottom:0px; }\nspan.info { color:000000; }\ndiv.block { "
    u"border-width:1px;border-style:solid;border-color:000000;padding:3px;margin-bottom:5px; "
    u"}\ndiv.blockhead { "
    u"border-width:0px;padding:3px; font-weight:bold "
    u";color:000000;background:#DDDDDD;}\n</style></head>\n<body>\n";

class MainLogTest : public ::testing::Test
{
protected:
    void SetUp() override { base::MainLog::Instance().CloseOutputs(); }
    void TearDown() override { base::MainLog::Instance().CloseOutputs(); }
};

TEST_F(MainLogTest, SinksReceiveHeadEntriesAndClosingLines)
{
    std::vector<WString> html, text;
    bool htmlDeleted = false, textDeleted = false;

    VN_LOG(u"before any sink %d\n", 1); // reaches nobody
    auto& log = base::MainLog::Instance();
    log.AddTextOutput(std::make_unique<RecordingOutput>(&text, &textDeleted));
    VN_LOG(u"%s(0): Html log file\n", u"/tmp/log.html"); // only the text sink exists yet
    log.AddHtmlOutput(std::make_unique<RecordingOutput>(&html, &htmlDeleted));
    VN_LOG(u"Layers count: %d\n", 12);
    VN_LOG_BLOCK(u"Trying to Load already loaded resource '%s'.\n", u"td/data/x");

    ASSERT_EQ(kHead.size(), 589u);
    EXPECT_EQ(html, (std::vector<WString>{kHead, u"<div class=\"\">Layers count: 12\n</div>",
                                          u"<div class=\"block\">Trying to Load already loaded resource "
                                          u"'td/data/x'.\n</div>"}));
    EXPECT_EQ(text, (std::vector<WString>{u"log initialized\n", u"/tmp/log.html(0): Html log file\n",
                                          u"Layers count: 12\n",
                                          u"Trying to Load already loaded resource 'td/data/x'.\n"}));

    log.CloseOutputs();
    EXPECT_TRUE(htmlDeleted);
    EXPECT_TRUE(textDeleted);
    EXPECT_EQ(html.back(), u"</body></html>");
    EXPECT_EQ(text.back(), u"log terminated\n");
    EXPECT_FALSE(log.HasOutputs());
}

TEST(LogEntry, DecorationsNestOnHtmlOnly)
{
    std::vector<WString> html, text; // outlive the log, which writes to them when it closes
    Log log;
    log.AddHtmlOutput(std::make_unique<RecordingOutput>(&html));
    log.AddTextOutput(std::make_unique<RecordingOutput>(&text));
    {
        base::LogEntry entry(log, u"v=%d");
        entry.Decorate(base::LogDecoration::Class(u"outer")).Decorate(base::LogDecoration::Block());
        entry.Add(5);
    }
    EXPECT_EQ(html.back(), u"<div class=\"outer\"><div class=\"block\">v=5</div></div>");
    EXPECT_EQ(text.back(), u"v=5");
}

TEST(LogEntry, EntryIsWrittenOnceAndSinksGetOneFormatEach)
{
    std::vector<WString> a, b;
    Log log;
    log.AddTextOutput(std::make_unique<RecordingOutput>(&a));
    log.AddTextOutput(std::make_unique<RecordingOutput>(&b));
    {
        base::LogEntry entry(log, u"%d,%d");
        entry.Add(1).Add(2);
        entry.Close();
    } // the destructor must not write a second time
    EXPECT_EQ(a, (std::vector<WString>{u"log initialized\n", u"1,2"}));
    EXPECT_EQ(b, a);
}

TEST(LogUtf8File, WritesUtf8WithCrLfAndEndsWithBodyClose)
{
    const auto path = std::filesystem::temp_directory_path() / "gemhold_log_test.html";
    {
        std::ofstream old(path);
        old << "old content that must be truncated";
    }
    {
        Log log;
        log.AddHtmlOutput(std::make_unique<base::LogUtf8File>(path.string()));
        base::LogEntry entry(log, u"caf\u00e9 %d\n");
        entry.Decorate(base::LogDecoration::Class());
        entry.Add(1);
        entry.Close();

        // Flushed after every entry: the file is complete while the log is still open.
        std::ifstream in(path, std::ios::binary);
        std::stringstream now;
        now << in.rdbuf();
        EXPECT_NE(now.str().find("<div class=\"\">caf\xC3\xA9 1\r\n</div>"), std::string::npos);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    EXPECT_EQ(bytes.rfind("<html><head>", 0), 0u); // no byte-order mark, old content gone
    EXPECT_NE(bytes.find("\r\nbody {font-family:verdana;}\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    const std::string tail = "</body></html>";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    std::filesystem::remove(path);
}

TEST(LogUtf8File, UnopenableFileLosesWritesSilently)
{
    Log log;
    log.AddHtmlOutput(std::make_unique<base::LogUtf8File>("/nonexistent-dir/sub/log.html"));
    base::LogEntry entry(log, u"lost %d");
    entry.Add(1);
    entry.Close();
    EXPECT_TRUE(log.HasOutputs());
}
} // namespace
