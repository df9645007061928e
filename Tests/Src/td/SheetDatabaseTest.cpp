/*
 * Checks the sheet loading and small parsers of the td code. ParseSheet splits semicolon rows into
 * SheetRecord values, links level rows under their parents and reports each row's cells to an
 * optional observer. SheetDatabase::Load reads the towers, units and setup sheets from the test
 * folder. AttachAnimations then gives rows animation sets built from layout folders. SheetRow
 * builds a full 48-cell row from the named column cells. The last tests cover the leading-number
 * parsers, SoundTags parsing and playback, and Random01.
 */
#include "td/SheetDatabase.h"
#include "TDTestFolder.h"
#include "td/SoundTags.h"
#include "td/StringTokenizer.h"
#include "td/TDArtLoader.h"
#include "td/TDRandom.h"

#include <gtest/gtest.h>

TEST(SheetDatabase, CommentsDecimalCommasEmptyCellsAndFlags)
{
    TDTestFolder folder;
    // speed "2,5" reads as 2.5. Air "2" reads false, while air "1" and healer "2" read true. The
    // blank line is skipped, and health "abc" reads 0.
    std::string text =
        "# ;header;whatever\n" +
        SheetRow({{0, "#x"}, {col::id, "5"}, {col::speed, "2,5"}, {col::air, "2"}, {col::healer, "2"}}) +
        "\n  \n" + SheetRow({{col::id, "6"}, {col::air, "1"}, {col::health, "abc"}});
    auto rows = SheetDatabase::ParseSheet(text);
    ASSERT_EQ(rows.size(), 2u); // "#x" is a row, "#" a comment
    EXPECT_EQ(rows[0].id, 5);
    EXPECT_FLOAT_EQ(rows[0].speed, 2.5f);
    EXPECT_FALSE(rows[0].air);
    EXPECT_TRUE(rows[0].healer);
    EXPECT_EQ(rows[0].psd, "");
    EXPECT_EQ(rows[0].animations, nullptr);
    EXPECT_TRUE(rows[1].air);
    EXPECT_FLOAT_EQ(rows[1].health, 0.0f);
}

TEST(SheetDatabase, RowsKnowTheirLinesAndTheObserverSeesCellsAsSplit)
{
    TDTestFolder folder;
    // Blank lines and comments are skipped but counted; a short row is seen before it is filled up.
    std::string text = "\n# ;comment\n" + SheetRow({{col::id, "10"}, {col::parent, "-1"}}) + "\r\n\n" +
                       SheetRow({{col::id, "11"}, {col::parent, "10"}}) + "\n" + "short;12;x\n";
    std::vector<std::pair<int, size_t>> seen;
    auto rows = SheetDatabase::ParseSheet(text,
                                          [&](int line, const std::vector<std::string>& cells) {
                                              seen.push_back({line, cells.size()});
                                          });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 3);
    ASSERT_EQ(rows[0].children.size(), 1u);
    EXPECT_EQ(rows[0].children[0].line, 5);
    // The short row's second cell is read as its id, 12; row 11 went under row 10, which leaves
    // two top-level rows.
    EXPECT_EQ(rows[1].id, 12);
    EXPECT_EQ(rows[1].line, 6);
    const std::vector<std::pair<int, size_t>> expected = {{3, 48}, {5, 48}, {6, 3}};
    EXPECT_EQ(seen, expected);
}

TEST(SheetDatabase, ParentsAttachOnlyToEarlierTopLevelRows)
{
    TDTestFolder folder;
    std::string text = SheetRow({{col::id, "11"}, {col::parent, "10"}}) + "\n" + // before its parent
                       SheetRow({{col::id, "10"}, {col::parent, "-1"}}) + "\n" + //
                       SheetRow({{col::id, "12"}, {col::parent, "10"}, {col::levelid, "1"}}) + "\n" +
                       SheetRow({{col::id, "13"}, {col::parent, "12"}}) + "\n"; // parent is a child
    auto rows = SheetDatabase::ParseSheet(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 11);
    EXPECT_EQ(rows[1].id, 10);
    ASSERT_EQ(rows[1].children.size(), 1u);
    EXPECT_EQ(rows[1].children[0].id, 12);
    EXPECT_EQ(rows[2].id, 13);
    // LevelRecord picks the child with a matching levelid, the last child when none matches, and
    // the row itself for 0.
    EXPECT_EQ(&rows[1].LevelRecord(1), &rows[1].children[0]);
    EXPECT_EQ(&rows[1].LevelRecord(5), &rows[1].children[0]); // no match: last child
    EXPECT_EQ(&rows[1].LevelRecord(0), &rows[1]);
}

TEST(SheetDatabase, FindRecordOrderAndChildren)
{
    TDTestFolder folder;
    folder.Write("td/towers_sheet.csv", SheetRow({{col::id, "7"}, {col::cost, "1"}, {col::parent, "-1"}}) +
                                            "\n" + SheetRow({{col::id, "70"}, {col::parent, "7"}}));
    folder.Write("td/units_sheet.csv", SheetRow({{col::id, "7"}, {col::cost, "2"}, {col::parent, "-1"}}));
    folder.Write("td/setup_sheet.csv", " 30;0,6;x");
    SheetDatabase db;
    db.Load();
    ASSERT_NE(db.FindRecord(7), nullptr);
    EXPECT_FLOAT_EQ(db.FindRecord(7)->cost, 2.0f); // units come first
    ASSERT_NE(db.FindRecord(70), nullptr);
    EXPECT_EQ(db.FindRecord(70)->parent, 7);
    EXPECT_EQ(db.FindRecord(99), nullptr);
    EXPECT_FALSE(db.IsTowerKind(db.FindRecord(7))); // the unit row
    // Records keep units before towers, so index 1 is the tower row with id 7.
    EXPECT_TRUE(db.IsTowerKind(&db.Records()[1]));
    EXPECT_FALSE(db.IsTowerKind(db.FindRecord(70))); // a level row, not a kind
    EXPECT_EQ(db.StartGems(), 30);
    EXPECT_FLOAT_EQ(db.SellRatio(), 0.0f); // only the prefix before the comma counts
}

TEST(SheetDatabase, CarriageReturnsAndMissingFiles)
{
    TDTestFolder folder;
    std::string row = SheetRow({{col::id, "1"}, {col::onHit, "boom"}, {col::addons, "a b"}});
    // The same full row twice, each ending in CRLF.
    auto rows = SheetDatabase::ParseSheet(row.substr(0, row.size()) + "\r\n" + row + "\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].onHit, "boom");
    EXPECT_EQ(rows[0].addons, "a b\r"); // the loader keeps the carriage return on the last cell
    std::string hitLast = SheetRow({{col::id, "1"}, {col::onHit, "boom"}});
    hitLast = hitLast.substr(0, hitLast.rfind(';')); // 47 cells: onHit is the last one
    rows = SheetDatabase::ParseSheet(hitLast + "\r\n");
    // With onHit as the last cell, the carriage return does not reach it.
    EXPECT_EQ(rows[0].onHit, "boom");

    SheetDatabase db;
    db.Load(); // nothing on disk
    EXPECT_TRUE(db.Records().empty());
    // With no setup sheet, StartGems stays 0.
    EXPECT_EQ(db.StartGems(), 0);
}

TEST(SheetDatabase, AnimationSetsFromLayoutFoldersAndPreload)
{
    TDTestFolder folder;
    folder.Write("td/units/orc/layers.xml",
                 "<Layers><Layer name=\"walk/1\" x=\"1\" y=\"2\" width=\"40\" height=\"50\"/>"
                 "<Layer name=\"walk/2\" width=\"40\" height=\"50\"/><Layer name=\"walk/sub/3\"/>"
                 "<Layer name=\"pivot/p\" x=\"20\" y=\"45\"/></Layers>");
    folder.Write(
        "td/units/t1units/layers.xml",
        "<Layers><Layer name=\"gob/death/1\" width=\"8\" height=\"9\"/><Layer name=\"top\"/></Layers>");
    folder.Write("td/units_sheet.csv",
                 SheetRow({{col::id, "1"}, {col::psd, "units/orc"}}) + "\n" +
                     SheetRow({{col::id, "2"}, {col::img, "x.png"}, {col::psd, "units/orc"}}) + "\n" +
                     SheetRow({{col::id, "3"}, {col::psd, "missing"}}) + "\n" +
                     SheetRow({{col::id, "4"}, {col::psd, "gob"}}));
    SheetDatabase db;
    db.Load();
    ASSERT_EQ(db.FindRecord(1)->animations, nullptr) << "reading the sheets opens no art";
    db.AttachAnimations(TDArtLoader::Load().animations);
    const SheetRecord& orc = *db.FindRecord(1);
    ASSERT_NE(orc.animations, nullptr);
    // walk/1 and walk/2 count as two frames; walk/sub/3 is not counted as a frame of walk.
    EXPECT_EQ(orc.FrameCount("walk"), 2);
    // pivot/p's position becomes the mark, and the walk frames' width of 40 the frame size.
    EXPECT_EQ(orc.animations->Mark("pivot").x, 20.0f);
    EXPECT_EQ(orc.animations->FrameSize().x, 40.0f);
    EXPECT_EQ(db.FindRecord(2)->animations, orc.animations); // same layout name: cached set
    ASSERT_NE(db.FindRecord(3)->animations, nullptr);
    // An unknown layout still gets a set, one with no frames.
    EXPECT_FALSE(db.FindRecord(3)->animations->HasFrames());
    EXPECT_EQ(db.FindRecord(4)->FrameCount("death"), 1); // a group of a preloaded layout
}

// Rows that share an image name share the set of the first row asked, so the rows are asked in the
// order the sheets are read: towers first, then units, then ammo, each sheet by line.
TEST(SheetDatabase, SetsAreAttachedInTheOrderTheSheetsAreRead)
{
    TDTestFolder folder;
    folder.Write("td/units/a/layers.xml", "<Layers><Layer name=\"walk/1\" width=\"10\"/></Layers>");
    folder.Write("td/units/b/layers.xml", "<Layers><Layer name=\"walk/1\" width=\"20\"/></Layers>");
    folder.Write("td/units/c/layers.xml", "<Layers><Layer name=\"walk/1\" width=\"30\"/></Layers>");
    // Unit 11 lies before tower 21 in the records; tower 22, a level row of 21, lies before 23 in its sheet.
    folder.Write("td/units_sheet.csv", SheetRow({{col::id, "11"}, {col::img, "x"}, {col::psd, "units/a"}}));
    folder.Write(
        "td/towers_sheet.csv",
        SheetRow({{col::id, "21"}, {col::psd, "units/c"}}) + "\n" +
            SheetRow({{col::id, "22"}, {col::parent, "21"}, {col::img, "x"}, {col::psd, "units/b"}}) + "\n" +
            SheetRow({{col::id, "23"}, {col::img, "x"}, {col::psd, "units/none"}}));
    SheetDatabase db;
    db.Load();
    db.AttachAnimations(TDArtLoader::Load().animations);
    // Tower 21 has no image and keeps its own layout c. Tower 22 is the first row with image "x"
    // in read order, so "x" takes layout b, and tower 23 and unit 11 get that same set.
    for (int id : {11, 22, 23})
    {
        ASSERT_NE(db.FindRecord(id)->animations, nullptr) << id;
        EXPECT_EQ(db.FindRecord(id)->animations->FrameSize().x, 20.0f) << id;
    }
    EXPECT_EQ(db.FindRecord(21)->animations->FrameSize().x, 30.0f);
}

TEST(SheetDatabase, NumberPrefixes)
{
    // A value too large clamps to the int maximum, "inf" is not read as infinity, a leading dot is
    // accepted and a bare "e" ends the number.
    EXPECT_EQ(ParseLeadingInt("12abc"), 12);
    EXPECT_EQ(ParseLeadingInt("-3"), -3);
    EXPECT_EQ(ParseLeadingInt(""), 0);
    EXPECT_EQ(ParseLeadingInt("99999999999"), 2147483647);
    EXPECT_FLOAT_EQ(ParseLeadingFloat("2.5e1x"), 25.0f);
    EXPECT_FLOAT_EQ(ParseLeadingFloat("inf"), 0.0f);
    EXPECT_FLOAT_EQ(ParseLeadingFloat(".5"), 0.5f);
    EXPECT_FLOAT_EQ(ParseLeadingFloat("1e"), 1.0f);
}

TEST(SoundTags, SheetParsingAndFirstPlayableEntry)
{
    struct Recorder : tz::SoundPlayer
    {
        std::vector<std::u16string> files;
        bool PlayTag(WStringView, WStringView file) override
        {
            files.emplace_back(file);
            return true;
        }
    } recorder;
    tz::SoundTags tags;
    tags.SetPlayer(&recorder);
    // Four entries: the comment line is skipped, spaces inside the file cell are dropped so "
    // click .ogg" becomes click.ogg, and the first win entry has an empty file.
    tags.ParseSheet("# comment;x\nsimple; click .ogg;1.5;2;z\r\nwin;;0;0\nwin;a.wav\r\nwin;b.wav\n");
    ASSERT_EQ(tags.Entries().size(), 4u);
    EXPECT_EQ(tags.Entries()[0].file, u"click.ogg");
    EXPECT_FLOAT_EQ(tags.Entries()[0].value, 1.5f);
    EXPECT_EQ(tags.Entries()[0].group, 2);
    // Play tries the tag's entries in order, passes over the empty file and stops at the first one
    // the player accepts, so only a.wav is played.
    EXPECT_TRUE(tags.Play(u"win"));
    EXPECT_FALSE(tags.Play(u"nothing"));
    ASSERT_EQ(recorder.files.size(), 1u);
    EXPECT_EQ(recorder.files[0], u"a.wav");
}

TEST(Random01, FollowsTheCounterFormula)
{
    Random01Reset(0);
    float first = Random01();
    float again = Random01(1); // seed 1 is what the first call used
    EXPECT_EQ(first, again);
    // Reference values worked out separately from the formula.
    EXPECT_FLOAT_EQ(first, 0.12771166861057281f);
    EXPECT_FLOAT_EQ(Random01(), 0.44449982047080994f);
    EXPECT_FLOAT_EQ(Random01(), 0.050638679414987564f);
    EXPECT_FLOAT_EQ(Random01(1000), 0.8549222350120544f);
    // A thousand more draws all stay within 0 to 1 inclusive.
    for (int i = 0; i < 1000; ++i)
    {
        float v = Random01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}
