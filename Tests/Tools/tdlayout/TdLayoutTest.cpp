/*
 * Runs the tdlayout command-line tool, whose path comes from TDLAYOUT, inside a per-process
 * temporary folder. The folder holds a small layer XML and images made with ImageMagick. The tests
 * compare the tool's tab-separated listing, group lists, written pixels, exit codes and error
 * messages against fixed expectations. Shell runs every command through popen after changing into
 * the folder, and returns standard output with the exit status.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
struct ToolRun
{
    int status = -1;
    std::string out;
};

// Runs a shell command in `dir`, capturing standard output; standard error is kept apart.
ToolRun Shell(const fs::path& dir, const std::string& command)
{
    ToolRun run;
    // Standard error goes to stderr.txt in the test folder and is overwritten by every call, so a
    // check must read it right after the run it belongs to.
    const std::string full = "cd '" + dir.string() + "' && " + command + " 2>stderr.txt";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    // -1 when the pipe cannot be opened or the shell ends by a signal, so a crash is never
    // mistaken for an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Tool()
{
    // Quoted so a path with spaces stays one shell word.
    return std::string("'") + TDLAYOUT + "'";
}

class TdLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps the folders of concurrent test processes apart; TearDown removes
        // the folder afterwards.
        dir = fs::temp_directory_path() / ("gemhold_tdlayout_" + std::to_string(::getpid()));
        fs::create_directories(dir / "ui");
        // A folder layout: one image per layer file, one region of an atlas, one marker.
        ASSERT_EQ(Shell(dir, "convert -size 8x4 xc:'rgba(255,0,0,0.5)' ui/red.png").status, 0);
        ASSERT_EQ(Shell(dir, "convert -size 16x16 gradient:blue-yellow ui/atlas.png").status, 0);
        // The deep layer has no image file, the "|box" layer is a marker, and the last name
        // carries an é through an XML character reference.
        std::ofstream(dir / "ui/layers.xml") << R"(<Layers>
<Layer name="red" x="3" y="4" width="8" height="4" opacity="200" ind="0"/>
<Layer name="menu/piece" x="1" y="2" width="8" height="8" opacity="255" ind="1" atlas="atlas.png"
       tu1="0.5" tv1="0.5" tu2="1" tv2="1"/>
<Layer name="menu/sub/deep" x="0" y="0" width="1" height="1" ind="2"/>
<Layer name="menu/title|box" x="5" y="6" width="70" height="20" opacity="255" ind="3"/>
<Layer name="caf&#xE9;" x="0" y="0" width="2" height="2" ind="4"/>
</Layers>)";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};
} // namespace

TEST_F(TdLayout, ListsEveryLayerRecordOfAFolder)
{
    ToolRun run = Shell(dir, Tool() + " ui");
    EXPECT_EQ(run.status, 0);
    // One header line with the count, then per layer: name, x, y, width, height, opacity (255 when
    // absent), index, kind, and atlas path or "-". The é comes out as its UTF-8 bytes.
    EXPECT_EQ(run.out, "layers\t5\n"
                       "red\t3\t4\t8\t4\t200\t0\timage\t-\n"
                       "menu/piece\t1\t2\t8\t8\t255\t1\timage\tui/atlas.png\n"
                       "menu/sub/deep\t0\t0\t1\t1\t255\t2\timage\t-\n"
                       "menu/title|box\t5\t6\t70\t20\t255\t3\tmarker\t-\n"
                       "caf\xC3\xA9\t0\t0\t2\t2\t255\t4\timage\t-\n");
}

TEST_F(TdLayout, ListsGroupsUnderAPrefix)
{
    // An empty prefix lists the top-level groups; a name that is no group lists nothing.
    EXPECT_EQ(Shell(dir, Tool() + " --groups ui ''").out, "menu\n");
    EXPECT_EQ(Shell(dir, Tool() + " --groups ui menu").out, "menu/sub\n");
    EXPECT_EQ(Shell(dir, Tool() + " --groups ui red").out, "");
}

TEST_F(TdLayout, WritesLayerPixelsFromItsFileOrItsAtlasRegion)
{
    ASSERT_EQ(Shell(dir, Tool() + " --pixels ui red red_out.png").status, 0);
    // The first two pixels are pure red at alpha 0x80, the source's own half alpha, so the layer's
    // opacity of 200 is not applied to written pixels.
    EXPECT_EQ(Shell(dir, "convert red_out.png -depth 8 rgba:- | od -An -tx1 -N8 | tr -d ' \\n'").out,
              "ff000080ff000080");

    // tv from the bottom: tv1 0.5 .. tv2 1 is the top half, tu 0.5 .. 1 the right half.
    ASSERT_EQ(Shell(dir, Tool() + " --pixels ui menu/piece piece.png").status, 0);
    EXPECT_EQ(Shell(dir, "convert piece.png -format %wx%h info:").out, "8x8");
    // The expected region is the 8x8 block at x 8, y 0 of the 16x16 atlas, its top-right quarter.
    EXPECT_EQ(Shell(dir, "convert piece.png -depth 8 rgb:- | md5sum").out,
              Shell(dir, "convert ui/atlas.png -crop 8x8+8+0 -depth 8 rgb:- | md5sum").out);
}

TEST_F(TdLayout, ReadsAPsdDocumentWrittenByAnIndependentTool)
{
    ASSERT_EQ(
        Shell(dir, std::string("/usr/bin/python3 ") + GEMHOLD_TEST_DATA + "/psd/make_psd.py doc.psd doc.txt")
            .status,
        0);
    ToolRun run = Shell(dir, Tool() + " doc");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("layers\t5\n"), std::string::npos); // the bottom-most record is no layer
    EXPECT_NE(run.out.find("ui/inner/label|box\t30\t2\t12\t3\t255\t5\tmarker\t-\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("anchor|center\t20\t7\t0\t0\t255\t9\tmarker\t-\n"), std::string::npos) << run.out;
    EXPECT_EQ(Shell(dir, Tool() + " --groups doc ui").out, "ui/inner\n");

    // The icon layer's pixels as psd-tools read them (the fixture's description line, in hex).
    ASSERT_EQ(Shell(dir, Tool() + " --pixels doc ui/inner/icon icon.png").status, 0);
    // The expected bytes are the seventh tab field of the icon's line in doc.txt.
    std::string expected = Shell(dir, "grep '^ui/inner/icon' doc.txt | cut -f7 | tr -d '\\n'").out;
    EXPECT_EQ(Shell(dir, "convert icon.png -depth 8 rgba:- | od -An -tx1 -v | tr -d ' \\n'").out, expected);
}

TEST_F(TdLayout, FailsClearlyOnBadInput)
{
    struct Case
    {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"missing", 1, "cannot open the layout 'missing'"},
        {"--pixels ui nosuch out.png", 1, "has no layer 'nosuch'"},
        {"--pixels ui 'menu/title|box' out.png", 1, "is a marker"},
        {"--pixels ui menu/sub/deep out.png", 1, "image file is missing"},
        {"--groups ui", 2, "usage:"},
        {"", 2, "usage:"},
    };
    // A file that begins with the PSD signature but holds no document.
    std::ofstream(dir / "broken.psd") << "8BPS but not really";
    for (const Case& c : cases)
    {
        ToolRun run = Shell(dir, Tool() + " " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        // stderr.txt holds only what the run just made wrote there.
        std::ifstream err(dir / "stderr.txt");
        std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.message), std::string::npos) << c.args << ": " << text;
    }
    // Exit code 1 means the tool reported the failure itself; a crash would show as -1 from Shell.
    EXPECT_EQ(Shell(dir, Tool() + " broken").status, 1); // refused, not a crash
}
