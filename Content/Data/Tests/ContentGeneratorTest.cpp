// The design-table expansion and the level compiler on small sources, including their error lines.

#include "DataWriters.h"
#include "DesignTable.h"
#include "LevelCompiler.h"
#include "TutorialCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace content;

namespace
{

// Gives each test its own temporary directory, removed afterwards, so sources written by one test
// never reach another.
class ContentGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep concurrent runs, and the tests of one run, in
        // separate directories.
        mDir = fs::temp_directory_path() / ("content_gen_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    std::string Source(const std::string& name, const std::string& text)
    {
        std::string path = (mDir / name).string();
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned and read.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The message of the DesignError that `build` throws, or "" when it does not throw.
    template <class F> std::string ErrorOf(F build)
    {
        try
        {
            build();
        }
        catch (const DesignError& error)
        {
            // Only DesignError is caught; any other exception escapes and fails the test.
            return error.what();
        }
        // The callers search "" for the expected message, so a build that does not throw fails
        // their check.
        return "";
    }

    fs::path mDir;
};

// Splits on '\n' without trimming; a final newline adds no empty element.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ContentGeneratorTest, SheetRowsCarryAll48CellsWithFlagsAndDefaults)
{
    // The header names only six columns, one of them "flags", whose words set flag cells; the
    // output row must still have all 48 cells. The Child row leaves its cells empty to show the
    // defaults.
    std::string path = Source("t.csv", "# comment\n"
                                       "label ; id ; psd ; strength ; flags         ; addons\n"
                                       "Arrow ; 10 ; t1   ; 2.5      ; air splash   ; air\n"
                                       "Child ; 11 ;      ;          ;              ;\n");
    std::vector<std::string> lines = Lines(BuildDataSheet(path));
    // One header line and two rows.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 8), "#;id;img");
    std::vector<std::string> cells = Split(lines[1], ';');
    ASSERT_EQ(cells.size(), 48u);
    EXPECT_EQ(cells[0], "Arrow");
    EXPECT_EQ(cells[1], "10");
    EXPECT_EQ(cells[3], "t1");
    EXPECT_EQ(cells[5], "2.5");
    EXPECT_EQ(cells[8], "1");   // air
    // Index 23 is splash in the 48-column order, set through the flags cell.
    EXPECT_EQ(cells[23], "1");  // splash
    EXPECT_EQ(cells[24], "0");  // hold
    EXPECT_EQ(cells[31], "-1"); // parent defaults to a top-level row
    // Index 47 is addons, a text column, so "air" is kept as text here rather than read as a flag.
    EXPECT_EQ(cells[47], "air");
    EXPECT_EQ(Split(lines[2], ';').size(), 48u);
}

TEST_F(ContentGeneratorTest, BadDesignRowsAreRefusedWithFileAndLine)
{
    const struct
    {
        const char* table;
        const char* message;
    } cases[] = {
        {"label;id;colour\nA;1;red\n", ":1: unknown sheet column \"colour\""},
        {"label;id;strength\nA;1;2,5\n", ":2: a sheet cell cannot hold a comma"},
        {"label;id;strength\nA;1;lots\n", ":2: column \"strength\" needs a number"},
        {"label;id\nA;1\n\nB;1\n", ":4: id 1 is used twice"},
        {"label;id;flags\nA;1;fast\n", ":2: \"fast\" is not a flag column"},
        {"label;id\nA;1;extra\n", ":2: row has 3 cells"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.table);
        std::string path = Source("bad.csv", c.table);
        std::string error = ErrorOf([&] { BuildDataSheet(path); });
        // Searching for path plus message proves the error names this file and the expected line.
        EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
    }
}

TEST_F(ContentGeneratorTest, LevelSourceCompilesToTheLevelFile)
{
    // A small level using every statement kind; the spot with cost_gold and no type should get
    // picture 1.
    std::string path = Source("l.lvl", "art /td/data/maps/x/layers.xml\n"
                                       "budget 150\n"
                                       "point 1 0 100 spawn\n"
                                       "point 2 500 100 goal\n"
                                       "link 1 2 250 50\n"
                                       "spot 250 200\n"
                                       "spot 400 200 cost_gold=30 radius_mult=1.2\n"
                                       "waves timeout=2.5\n"
                                       "wave timeout=4 award=10\n"
                                       "units kind=1 level=2 count=3 at=10 every=45 lanes=-40/-90\n");
    std::string xml = CompileLevel(path);
    for (const char* expected :
         {"<li>/td/data/maps/x/layers.xml</li>", "<budget>150</budget>", "<waves timeout=\"2.5\">",
          "<wave timeout=\"4\" spawn=\"-1\" wipeAward=\"10\" scale=\"1\" linked=\"-1\">",
          "<unit id=\"1\" upgrade=\"2\" x=\"10\" y=\"-40\"/>\n      <unit id=\"1\" upgrade=\"2\" x=\"55\" "
          "y=\"-90\"/>\n"
          "      <unit id=\"1\" upgrade=\"2\" x=\"100\" y=\"-40\"/>",
          "<point id=\"1\" x=\"0\" y=\"100\">\n      <param name=\"spawn\" value=\"1\"/>",
          "<link sid=\"1\" eid=\"2\" anchor_x=\"250\" anchor_y=\"50\"/>",
          // An open spot gets picture 0 and neutral multipliers; a gold spot picture 1.
          "<spot x=\"250\" y=\"200\">\n      <param name=\"damage_mult\" value=\"1\"/>\n"
          "      <param name=\"income_mult\" value=\"1\"/>\n      <param name=\"radius_mult\" value=\"1\"/>\n"
          "      <param name=\"type\" value=\"0\"/>",
          "<param name=\"cost_gold\" value=\"30\"/>", "<param name=\"radius_mult\" value=\"1.2\"/>",
          "<param name=\"type\" value=\"1\"/>"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
}

TEST_F(ContentGeneratorTest, BadLevelSourcesAreRefusedWithFileAndLine)
{
    const struct
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"art /td/data/a/b\nbudget 1\npoint 1 0 0\nlink 1 7 0 0\n",
         ":4: link joins a point that is not defined"},
        {"art /td/data/a/b\nbudget 1\npoint 1 0 0\npoint 1 5 5\n", ":4: point 1 is defined twice"},
        {"art /td/data/a/b\nunits kind=1\n", ":2: units outside a wave"},
        {"art /td/data/a/b\nwave\nwave\n", ":3: the previous wave has no units"},
        {"art /td/data/a/b\nwave linked=0\n", ":2: a wave can only be linked to an earlier wave"},
        {"art /td/data/a/b\nspot 1 2 colour=3\n", ":2: unknown option \"colour\""},
        {"teleport 1\n", ":1: unknown statement \"teleport\""},
        {"art somewhere/else\n", ":1: art needs one path containing /td/data/"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        std::string path = Source("bad.lvl", c.source);
        std::string error = ErrorOf([&] { CompileLevel(path); });
        EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
    }
}

TEST_F(ContentGeneratorTest, UnlocksCountFromZeroAndMustListEveryLevel)
{
    // Lists 2 episodes of 20 levels. Only the first row has ids, with a space after the comma that
    // the expected output drops.
    std::string table = "episode;level;ids\n";
    for (int e = 1; e <= 2; ++e)
        for (int l = 1; l <= 20; ++l)
            table += std::to_string(e) + ";" + std::to_string(l) + ";" +
                     (e == 1 && l == 1 ? "10000, 3000" : "") + "\n";
    std::vector<std::string> lines = Lines(BuildUnlocks(Source("u.csv", table)));
    ASSERT_EQ(lines.size(), 40u);
    // Episode 1 level 1 becomes 0;0 in the output.
    EXPECT_EQ(lines[0], "0;0;10000,3000");
    // The last source row, 2;20 with no ids, becomes 1;19 with an empty ids cell.
    EXPECT_EQ(lines[39], "1;19;");

    // rfind cuts the table just before its last row, leaving 39 rows.
    std::string missing = table.substr(0, table.rfind("2;20;"));
    std::string path = Source("u2.csv", missing);
    EXPECT_NE(ErrorOf([&] { BuildUnlocks(path); }).find("every level of both episodes must be listed"),
              std::string::npos);
}

TEST_F(ContentGeneratorTest, TutorialSourceCompilesToTheTutorialFile)
{
    // Two text lines and the cmds and onComplete lines belong to step 0; steps 4 and 5 test the
    // shop condition and a step with neither level nor shop.
    std::string path =
        Source("t.txt", "# comment\n"
                        "step 0 activate=level_1_1_start complete=tower_built level=1-2 folder=s0\n"
                        "text text key_a\n"
                        "text text2 key_b\n"
                        "cmds spot=0 blockUI=2 addMoney=-5\n"
                        "onComplete spot=-1\n"
                        "step 4 activate=shop_open complete=shop_state_changed shop=1 folder=s4\n"
                        "step 5 activate=gem_dropped complete=gem_collected folder=s5\n");
    std::string xml = CompileTutorial(path);
    for (const char* expected :
         {"<step id=\"0\" activate=\"level_1_1_start\" complete=\"tower_built\">\n"
          "    <condition shop=\"-1\" episode=\"0\" level=\"1\"/>\n    <show folder=\"s0\">\n"
          "      <text string=\"key_a\" place=\"text\"/>\n      <text string=\"key_b\" place=\"text2\"/>\n"
          "    </show>\n",
          // Commands keep their order, which the game runs them in.
          "<cmds>\n      <cmd param=\"spot\" value=\"0\"/>\n      <cmd param=\"blockUI\" value=\"2\"/>\n"
          "      <cmd param=\"addMoney\" value=\"-5\"/>\n    </cmds>\n"
          "    <onComplete>\n      <cmd param=\"spot\" value=\"-1\"/>\n    </onComplete>",
          "<condition shop=\"1\"/>",
          // A step without a level or shop still gets the condition element the game needs.
          "<step id=\"5\" activate=\"gem_dropped\" complete=\"gem_collected\">\n    <condition/>\n"
          "    <show folder=\"s5\">\n    </show>\n  </step>"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
}

TEST_F(ContentGeneratorTest, BadTutorialSourcesAreRefusedWithFileAndLine)
{
    // A valid first step reused by the cases that test a later line.
    const std::string step = "step 0 activate=a complete=b folder=f\n";
    const struct
    {
        std::string source;
        const char* message;
    } cases[] = {
        {"text text key\n", ":1: \"text\" before the first step"},
        {step + step, ":2: step 0 is defined twice"},
        {"step 1 activate=a folder=f\n", ":1: a step needs activate=, complete= and folder="},
        {"step 1 activate=a complete=b folder=f level=0-1\n", ":1: level must be <episode>-<level>"},
        {"step 1 activate=a complete=b folder=f level=1-1 shop=1\n", ":1: a step limited to a level cannot"},
        {"step 1 activate=a\"x complete=b folder=f\n", ":1: \"activate=a\"x\" needs a value made of"},
        {step + "cmds give=3\n", ":2: unknown command \"give\""},
        {step + "onComplete spot=one\n", ":2: \"spot=one\" must be <command>=<whole number>"},
        {step + "text only_place\n", ":2: text needs a place and a string key"},
        {step + "wait 3\n", ":2: unknown statement \"wait\""},
        {"# nothing\n", ":1: the tutorial needs at least one step"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        std::string path = Source("bad.txt", c.source);
        std::string error = ErrorOf([&] { CompileTutorial(path); });
        EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
    }
}

} // namespace

TEST_F(ContentGeneratorTest, ShopTextsCarryTheNumbersOfEachStep)
{
    const std::string header = "id;section;icon;unlock;targets;cost_r;effects;text\n";
    std::string upgrades =
        Source("upgrades.csv",
               header + "7;1;x;1-1;-1;2/4;cost=-3/-6 radius=5/10;Cost {-cost} %, range +{radius} %\n");
    std::string strings = Source("strings.csv", "upgrade_complete;Done:\nupgrade_7_name;Seven\n");
    // The expected lines keep the hand-written strings first, in file order, followed by the
    // generated step and completion texts.
    const std::vector<std::string> lines = Lines(BuildStrings(strings, upgrades));
    const std::vector<std::string> expected = {
        "upgrade_complete;Done:", "upgrade_7_name;Seven", "upgrade_7_step0;Cost 3 %, range +5 %",
        "upgrade_7_step1;Cost 6 %, range +10 %", "upgrade_7_complete;Done: Cost 6 %, range +10 %"};
    EXPECT_EQ(lines, expected);

    const struct
    {
        const char* row;
        const char* message;
    } cases[] = {
        {"7;1;x;1-1;-1;2;cost=1;Cost {speed} %\n", ":2: the text names \"speed\", which is not an effect"},
        {"7;1;x;1-1;-1;2;cost=1;Cost {cost %\n", ":2: \"{\" without \"}\" in the text"},
    };
    for (const auto& c : cases)
    {
        std::string path = Source("bad_upgrades.csv", header + c.row);
        std::string error = ErrorOf([&] { BuildStrings(strings, path); });
        EXPECT_NE(error.find(path + c.message), std::string::npos) << error;
    }
    // A step text written by hand as well would disagree sooner or later.
    std::string twice = Source("twice.csv", "upgrade_complete;Done:\nupgrade_7_step0;Cheaper\n");
    EXPECT_NE(ErrorOf([&] { BuildStrings(twice, upgrades); }).find("upgrade_7_step0"), std::string::npos);
}
