/*
 * Tests the logging system. MainLog and standalone Log objects pass each entry to every HTML and
 * text sink. A LogEntry gathers a format, its arguments and its decorations, and writes once, on
 * Close or on destruction. LogUtf8File is the sink that writes to disk. RecordingOutput stands in
 * for a sink, appending each write to a vector the test owns and flagging when it is deleted. When
 * a sink is added it receives a greeting (kHead for HTML, "log initialized" for text), and it
 * receives a closing line when the outputs are closed. The file tests use a temporary folder,
 * symlinks and a file size limit.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace
{
using base::Log;
using base::LogOutput;

// Records every write so the tests can see exactly what a sink receives.
class RecordingOutput : public LogOutput
{
public:
    // Both pointers must outlive the output, because the log writes the closing line to it and
    // deletes it when the outputs close.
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

// The exact head an HTML sink receives as its first write when it is added.
const WString kHead =
    u"<html><head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"><style>\nbody "
    u"{font-family:verdana;}\nhr { "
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
    // Closing the outputs before and after each test keeps sinks left by other tests out of these
    // checks.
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

    // The HTML sink holds only its head and the entries logged after it was added. A plain entry
    // gets a div with an empty class, and a block entry gets class "block".
    EXPECT_EQ(html, (std::vector<WString>{kHead, u"<div class=\"\">Layers count: 12\n</div>",
                                          u"<div class=\"block\">Trying to Load already loaded resource "
                                          u"'td/data/x'.\n</div>"}));
    EXPECT_EQ(text, (std::vector<WString>{u"log initialized\n", u"/tmp/log.html(0): Html log file\n",
                                          u"Layers count: 12\n",
                                          u"Trying to Load already loaded resource 'td/data/x'.\n"}));

    // Closing sends each sink its final line and then deletes it.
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
        // Decorations nest in the order they are added, so the first one becomes the outer div.
        entry.Decorate(base::LogDecoration::Class(u"outer")).Decorate(base::LogDecoration::Block());
        entry.Add(5);
    }
    EXPECT_EQ(html.back(), u"<div class=\"outer\"><div class=\"block\">v=5</div></div>");
    EXPECT_EQ(text.back(), u"v=5");
}

// Texts quoted from data files must not turn into markup in the HTML log; the text sinks keep them.
TEST(LogEntry, HtmlSinksGetMarkupCharactersEscaped)
{
    std::vector<WString> html, text;
    Log log;
    log.AddHtmlOutput(std::make_unique<RecordingOutput>(&html));
    log.AddTextOutput(std::make_unique<RecordingOutput>(&text));
    {
        base::LogEntry entry(log, u"name '%s' & more\n");
        entry.Decorate(base::LogDecoration::Class(u"c"));
        entry.Add(u"<script>a&amp;b</div>");
    }
    // The format text and the argument are both escaped. An entity that is already there is
    // escaped again, so &amp; becomes &amp;amp;.
    EXPECT_EQ(html.back(),
              u"<div class=\"c\">name '&lt;script&gt;a&amp;amp;b&lt;/div&gt;' &amp; more\n</div>");
    EXPECT_EQ(text.back(), u"name '<script>a&amp;b</div>' & more\n");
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
        // After an explicit Close, the destructor at the end of the block must not write the entry
        // a second time.
        entry.Close();
    } // the destructor must not write a second time
    // Each text sink sees its greeting and then the entry exactly once.
    EXPECT_EQ(a, (std::vector<WString>{u"log initialized\n", u"1,2"}));
    EXPECT_EQ(b, a);
}

TEST(LogUtf8File, WritesUtf8WithCrLfAndEndsWithBodyClose)
{
    const auto path = std::filesystem::temp_directory_path() / "gemhold_log_test.html";
    {
        // Old content is written first so the test can show that opening the log truncates the
        // file.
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
        // The newline in the entry is written as CR LF, and the accented letter is written as
        // UTF-8.
        EXPECT_NE(now.str().find("<div class=\"\">caf\xC3\xA9 1\r\n</div>"), std::string::npos);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    // rfind with position 0 tests for a prefix. The file must begin directly with the HTML head.
    EXPECT_EQ(bytes.rfind("<html><head>", 0), 0u); // no byte-order mark, old content gone
    EXPECT_NE(bytes.find("\r\nbody {font-family:verdana;}\r\n"), std::string::npos);
    // No doubled CR shows that each line end is converted only once.
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    const std::string tail = "</body></html>";
    ASSERT_GE(bytes.size(), tail.size());
    // The closing tag must be the very last bytes of the file.
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    std::filesystem::remove(path);
}

// Reads the whole file in binary mode so the bytes are compared exactly as they are on disk.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A link or a folder where the log goes is left as it is, and nothing is written through the link.
TEST(LogUtf8File, PathThatIsNotARegularFileIsLeftAlone)
{
    const auto dir = std::filesystem::temp_directory_path() / "gemhold_log_links";
    std::filesystem::remove_all(dir);
    // The log paths tried are a folder, a symlink to a real file and a dangling symlink.
    std::filesystem::create_directories(dir / "folder.html");
    {
        std::ofstream(dir / "victim.txt") << "precious";
    }
    std::filesystem::create_symlink(dir / "victim.txt", dir / "link.html");
    std::filesystem::create_symlink(dir / "nowhere.txt", dir / "dangling.html");
    for (const char* name : {"link.html", "dangling.html", "folder.html"})
    {
        SCOPED_TRACE(name);
        {
            Log log;
            log.AddHtmlOutput(std::make_unique<base::LogUtf8File>((dir / name).string()));
            base::LogEntry(log, u"entry\n").Close();
        }
        // The link's target is unchanged, the dangling link's target was not created, and the path
        // itself is still not a regular file.
        EXPECT_EQ(ReadAll(dir / "victim.txt"), "precious");
        EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.txt"));
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)));
    }
    // The link still points at its original target.
    EXPECT_EQ(std::filesystem::read_symlink(dir / "link.html"), dir / "victim.txt");
    std::filesystem::remove_all(dir);
}

// With no room for a single entry the last run's log stays as it was instead of being emptied.
TEST(LogUtf8File, FullDiskKeepsThePreviousLog)
{
    const auto dir = std::filesystem::temp_directory_path() / "gemhold_log_full";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "log.html";
    {
        std::ofstream(path) << "last run";
    }
    // A file size limit makes every write that grows a file fail as on a full disk.
    rlimit old = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this, going over the size limit raises SIGXFSZ, which would end the process.
    // Ignored, the write simply fails with an error.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    // Only the soft limit is lowered, so the old limits can be restored afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    {
        Log log;
        log.AddHtmlOutput(std::make_unique<base::LogUtf8File>(path.string()));
        base::LogEntry(log, u"lost\n").Close();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadAll(path), "last run");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no leftover
    std::filesystem::remove_all(dir);
}

TEST(LogUtf8File, UnopenableFileLosesWritesSilently)
{
    Log log;
    // The folder does not exist, so the file can never be opened.
    log.AddHtmlOutput(std::make_unique<base::LogUtf8File>("/nonexistent-dir/sub/log.html"));
    base::LogEntry entry(log, u"lost %d");
    entry.Add(1);
    entry.Close();
    // The sink stays registered even though nothing could be written.
    EXPECT_TRUE(log.HasOutputs());
}
} // namespace
