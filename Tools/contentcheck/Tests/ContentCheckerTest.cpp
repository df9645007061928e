// The checker against the generated data folder and against copies of it with one fault each.

#include "ContentChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

class ContentCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSource = fs::path(GEMHOLD_BIN_DIR);
        if (!fs::exists(mSource / "td/towers_sheet.csv") ||
            !fs::exists(mSource / "td/data/fonts/main_80.fnt"))
            GTEST_SKIP() << "generated content missing; build the content targets first";
        // The folder name combines the process id and the current test's name, so tests that run
        // at the same time, or in separate processes, never share a copy.
        mCopy = fs::temp_directory_path() / ("contentcheck_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left at that path by an earlier run that stopped before TearDown, so
        // each test starts from an empty folder.
        fs::remove_all(mCopy);
        fs::create_directories(mCopy);
        // Only td/ is certain to exist here, because SetUp has already checked it; data/ and logo/
        // are copied only when the build produced them.
        CopyData();
    }
    // The game's data folders: td/ and the engine configuration and splash logo beside it.
    void CopyData()
    {
        for (const char* folder : {"td", "data", "logo"})
        {
            // Removing the folder before copying undoes the previous fault's edit, and fs::copy
            // with only the recursive option does not overwrite files that are already there.
            fs::remove_all(mCopy / folder);
            if (fs::exists(mSource / folder))
                fs::copy(mSource / folder, mCopy / folder, fs::copy_options::recursive);
        }
    }
    void TearDown() override
    {
        // mCopy stays empty when SetUp skipped before choosing a path, and TearDown still runs
        // after a skip; the check keeps it from removing an empty path.
        if (!mCopy.empty())
            fs::remove_all(mCopy);
    }

    std::string Read(const std::string& file)
    {
        // Binary mode keeps line endings byte for byte, so the newline count in Replace matches
        // the line numbers the checker reports.
        std::ifstream in(mCopy / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& file, const std::string& text)
    {
        // Truncating replaces the whole file, so an edit that shortens the text leaves no old
        // bytes at the end.
        std::ofstream(mCopy / file, std::ios::binary | std::ios::trunc) << text;
    }
    // Replaces the first occurrence and returns the 1-based line where the replacement sits.
    int Replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = Read(file);
        size_t at = text.find(from);
        // A `from` that is not found fails the test instead of letting it pass against unchanged
        // data; the -1 return then produces a "file:-1: " prefix that cannot match.
        EXPECT_NE(at, std::string::npos) << from << " not found in " << file;
        if (at == std::string::npos)
            return -1;
        text.replace(at, from.size(), to);
        Write(file, text);
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }
    std::string Problems()
    {
        std::string all;
        // A fresh checker with no source folders, so only keys that the data and the game's fixed
        // lookups need are required.
        for (const ContentProblem& problem : ContentChecker(mCopy.string()).Run())
            all += problem.Text() + "\n";
        return all;
    }

    fs::path mSource, mCopy;
};

TEST_F(ContentCheckerTest, GeneratedContentIsSound)
{
    // Comparing against the empty string makes any failure print the full report, one "file:line:
    // message" per line.
    EXPECT_EQ(Problems(), "");
}

struct Fault
{
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    // A substring of the message, not the whole message, since Problems is searched with find.
    const char* message;              // expected after "file:line: "
    // False when the checker reports the problem on another line or on the whole file, as in
    // "broken route" or "missing key", where the removed text takes its line away with it.
    bool lineKnown;                   // the problem names the line of the replacement
    // For example, "glyph missing" edits td/strings.csv, but the missing glyph is reported against
    // the font file that lacks it.
    const char* reportedIn = nullptr; // file named by the problem when it is not the changed one
};

TEST_F(ContentCheckerTest, EachFaultIsReportedWithFileAndLine)
{
    // Each `from` must be unique enough that its first occurrence is the intended spot, because
    // Replace edits only that one occurrence.
    const Fault faults[] = {
        {"short row", "td/units_sheet.csv", ";unit01;30;", ";unit01;", "row has 47 cells", true},
        {"duplicate id", "td/ammo_sheet.csv", "Dart II;2011;", "Dart II;2010;", "id 2010 is already used",
         true},
        {"lobbed shot without animation", "td/ammo_sheet.csv", "Fire Pot;2003;;ammo3_1;", "Fire Pot;2003;;;",
         "the lobbed shot 2003 needs an animation", true},
        {"unit without speed", "td/units_sheet.csv", "Goblin;1;;unit01;30;1;0;0;0;0;0;0;0;0;0;0;0;40;",
         "Goblin;1;;unit01;30;1;0;0;0;0;0;0;0;0;0;0;0;0;", "a unit needs health and speed above 0", true},
        {"missing ammo", "td/towers_sheet.csv", ";2010;0;", ";9999;0;", "ammo 9999 does not exist", true},
        {"orphan child", "td/units_sheet.csv",
         "Goblin 2;111;;unit01b;48;1;0;0;0;0;0;0;0;0;0;0;0;42;0;0;0;0;0;0;0;0;0;2;0;1;0;1;",
         "Goblin 2;111;;unit01b;48;1;0;0;0;0;0;0;0;0;0;0;0;42;0;0;0;0;0;0;0;0;0;2;0;1;0;77;",
         "parent 77 is not an earlier top-level row", true},
        {"unknown unit kind", "td/level_01_01.xml", "<unit id=\"1\" upgrade=\"1\"",
         "<unit id=\"99\" upgrade=\"1\"", "unit kind 99 does not exist", true},
        {"missing unit level", "td/level_01_01.xml", "<unit id=\"1\" upgrade=\"1\"",
         "<unit id=\"0\" upgrade=\"5\"", "unit level must be 1, 2 or 3", true},
        {"spot on the path", "td/level_01_01.xml", "<spot x=\"150\" y=\"370\">", "<spot x=\"250\" y=\"330\">",
         "spot #0 lies on the path", true},
        {"spot off the map", "td/level_01_01.xml", "<spot x=\"150\" y=\"370\">",
         "<spot x=\"1500\" y=\"370\">", "spot #0 lies off the map", true},
        {"broken route", "td/level_01_01.xml", "<link sid=\"2\" eid=\"3\"", "<link sid=\"2\" eid=\"2\"",
         "cannot reach the goal", false},
        {"bad xml", "td/level_01_02.xml", "<points>", "<points", "does not load", false},
        {"missing key", "td/strings.csv", "game_caption;Gemhold\n", "", "missing key \"game_caption\"",
         false},
        {"duplicate key", "td/strings.csv", "greet_2;", "greet_1;", "key \"greet_1\" is already defined",
         true},
        {"enemy level without a name", "td/strings.csv", "unit_1_2_name;", "unit_1_2_nameless;",
         "missing key \"unit_1_2_name\"", false},
        {"missing unlock line", "td/unlocks.csv", "0;19;\n", "", "episode 0 level 19 is not listed", false},
        {"unknown unlock id", "td/unlocks.csv", "0;0;10000,", "0;0;12345,",
         "unlocked id 12345 does not exist", true},
        {"unknown upgrade target", "td/upgrades.xml", "<target id=\"10000\"/>", "<target id=\"555\"/>",
         "target 555 does not exist", true},
        {"unknown spell", "td/spells_sheet.csv", "spell;3000;", "spell;3999;",
         "spell record 3999 does not exist", true},
        {"glyph missing", "td/strings.csv", "game_caption;Gemhold", "game_caption;Gemhold \xE2\x98\x83",
         "no glyph for the characters 9731", false, "td/data/fonts/main_32_2.fnt"},
        {"font channels", "td/data/fonts/main_80.fnt", "redChnl=\"4\"", "redChnl=\"0\"",
         "font must be unpacked with glyphs in alpha", true},
        {"font attribute", "td/data/fonts/main_42_1.fnt",
         "lineHeight=", "lineHight=", "attribute 'lineHeight' of <common> is missing", true},
        {"tutorial text key", "td/tutorial.xml", "string=\"tutorial_step0_text\"",
         "string=\"tutorial_stepX\"", "text key \"tutorial_stepX\" is not in td/strings.csv", true},
        {"tutorial event", "td/tutorial.xml", "complete=\"tower_built\"", "complete=\"tower_build\"",
         "complete event \"tower_build\" is never sent by the game", true},
        {"tutorial level event", "td/tutorial.xml", "activate=\"level_1_1_start\"",
         "activate=\"level_3_1_start\"", "event \"level_3_1_start\" names a level without a level file",
         true},
        {"tutorial spot", "td/tutorial.xml", "<cmd param=\"spot\" value=\"0\"/>",
         "<cmd param=\"spot\" value=\"7\"/>", "spot #7 does not exist in td/level_01_01.xml", true},
        {"tutorial condition", "td/tutorial.xml", "episode=\"0\" level=\"0\"", "episode=\"0\" level=\"30\"",
         "the condition names episode 1 level 31, which has no level file", true},
        {"tutorial xml", "td/tutorial.xml", "</show>", "</shw>", "does not load", false},
        {"tutorial text place missing", "td/data/tutorial/layers.xml", "name=\"step0/text\"",
         "name=\"step0/txt\"", "the layout td/data/tutorial has no text place \"step0/text\"", false,
         "td/tutorial.xml"},
        {"tutorial skip button missing", "td/data/tutorial/skip/layers.xml", "name=\"button/b4_over\"",
         "name=\"button/b4_up\"", "the skip layout td/data/tutorial/skip has no \"button/b4_over\"", false,
         "td/tutorial.xml"},
        {"psd without layout", "td/towers_sheet.csv", "Dart Tower;10000;;tower1_1;",
         "Dart Tower;10000;;tower9_9;", "psd \"tower9_9\" names no layout td/tower9_9", true},
        {"img without layout", "td/towers_sheet.csv", "Dart Tower;10000;;tower1_1;",
         "Dart Tower;10000;tower9_8;tower1_1;", "img \"tower9_8\" names no layout td/tower9_8", true},
        {"hit effect not in the particle file", "td/ammo_sheet.csv", ";muzzle_dart;;hit_dart;",
         ";muzzle_dart;;hit_nothing;", "onHit effect \"hit_nothing\" is not an emitter of td/fx/fx2.ptc",
         true},
        {"sound file missing", "td/sounds_sheet.csv", "simple;ui_click.ogg;", "simple;ui_clack.ogg;",
         "sound \"ui_clack.ogg\" of tag \"simple\" is not in td/data/sound/", true},
        {"spell icon missing", "td/spells_sheet.csv", "td/data/spells/meteor_off.png",
         "td/data/spells/meteor_gone.png", "icon image \"td/data/spells/meteor_gone.png\" does not exist",
         true},
        {"level art missing", "td/level_01_01.xml", "/td/data/maps/level_01_01/layers.xml",
         "/td/data/maps/level_09_09/layers.xml",
         "the art layout \"td/data/maps/level_09_09\" that \"li\" names does not exist", true},
        {"particle file broken", "td/fx/fx2.ptc", "duration 0.1\n", "duration soon\n",
         "does not load: 'soon' is not a number", true},
        // Values the loaders clamp or refuse are reported where they stand.
        {"unit beyond the timeline", "td/level_01_01.xml", "<unit id=\"1\" upgrade=\"1\" x=\"0\"",
         "<unit id=\"1\" upgrade=\"1\" x=\"1e39\"", "is out of range", true},
        {"negative spot price", "td/level_01_01.xml", "<spot x=\"150\" y=\"370\">",
         "<spot x=\"150\" y=\"370\"><p name=\"cost_gold\" value=\"-50\"/>", "cost_gold -50 is out of range",
         true},
        {"overflowing health", "td/units_sheet.csv", "Goblin;1;;unit01;30;", "Goblin;1;;unit01;1e39;",
         "is out of range", true},
        {"atlas region not a number", "td/data/maps/level_01_01/layers.xml", "tu1=\"0.0009823183\"",
         "tu1=\"nan\"", "tu1 is not a finite number", true},
        {"emitter the code uses missing", "td/fx/fx2.ptc", "emitter build\n", "emitter built\n",
         "no emitter \"build\" (used by a tower built or sold (TDMap))", false},
    };
    // The faults run one after another in the same copy, so each iteration restores the data
    // before applying its own edit.
    for (const Fault& fault : faults)
    {
        // Attaches the fault's name to every failure in this iteration, so a failing row can be
        // told apart from the others.
        SCOPED_TRACE(fault.name);
        // Restores the pristine data, so the previous fault's edit does not add problems to this
        // one's report.
        CopyData();
        int line = Replace(fault.file, fault.from, fault.to);
        std::string problems = Problems();
        // Builds "file:" and, when the line is known, "file:N: ", which matches
        // ContentProblem::Text.
        std::string expected = std::string(fault.reportedIn ? fault.reportedIn : fault.file) + ":";
        if (fault.lineKnown)
            expected += std::to_string(line) + ": ";
        // The prefix and the message are each searched for in the whole report, on their own.
        EXPECT_NE(problems.find(expected), std::string::npos) << problems;
        EXPECT_NE(problems.find(fault.message), std::string::npos) << problems;
    }
}

// Removes several kinds of named files at once: a font page image, a whole sheet, a side image, a
// music track and a layout folder.
TEST_F(ContentCheckerTest, MissingFilesAreReported)
{
    // This page image is reported through the .fnt file that names it, as the later check on
    // main_42_2.fnt shows.
    fs::remove(mCopy / "td/data/fonts/main_42_2_0.png");
    fs::remove(mCopy / "td/setup_sheet.csv");
    fs::remove(mCopy / "td/data/sides/r.png");
    fs::remove(mCopy / "td/data/music/ingame.ogg");
    // remove_all is used because a layout is a folder, not a single file.
    fs::remove_all(mCopy / "td/shadows");
    std::string problems = Problems();
    EXPECT_NE(problems.find("td/data/sides/r:0: missing image (used by the right side panel"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("td/data/music/ingame.ogg:0: missing file (used by the level's music)"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("td/shadows:0: missing layout"), std::string::npos) << problems;
    EXPECT_NE(problems.find("td/setup_sheet.csv:0: missing file"), std::string::npos) << problems;
    // Only the file prefix is checked here; the message about the page is matched on its own by
    // the next expectation.
    EXPECT_NE(problems.find("td/data/fonts/main_42_2.fnt:"), std::string::npos) << problems;
    EXPECT_NE(problems.find("is missing or not a PNG"), std::string::npos) << problems;
}

TEST_F(ContentCheckerTest, KeysLookedUpBySourcesMustExist)
{
    fs::create_directories(mCopy / "src");
    std::ofstream(mCopy / "src/Screen.cpp") << "void Show()\n{\n    Draw(Strings().Get(u\"game_win\"));\n"
                                               "    Draw(Strings().Get(u\"no_such_key\"));\n}\n";
    // The checker is built by hand instead of through Problems, because AddSourceFolder has to be
    // called before Run.
    ContentChecker checker(mCopy.string());
    checker.AddSourceFolder((mCopy / "src").string());
    std::string problems;
    for (const ContentProblem& problem : checker.Run())
        problems += problem.Text() + "\n";
    EXPECT_NE(problems.find("missing key \"no_such_key\" (used at "), std::string::npos) << problems;
    EXPECT_NE(problems.find("Screen.cpp:4)"), std::string::npos) << problems;
    // Keys that do exist must not appear anywhere in the report, whether in a problem or in a
    // "used at" note.
    EXPECT_EQ(problems.find("game_win"), std::string::npos) << problems;
}

} // namespace
