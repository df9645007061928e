/*
 * Tests the string table loaded from a key;text file. Each test writes the file into its own
 * temporary folder, loads it into the LocalStrings singleton and checks lookups, counts and what
 * the file holds afterwards. TearDown destroys the singleton and deletes the folder, so no table
 * or file carries over to the next test.
 */
#include "LocalStrings.h"

#include "Core/Base/StringConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LocalStringsFixture : ::testing::Test
{
    std::filesystem::path dir;
    std::filesystem::path file;

    void SetUp() override
    {
        // The gtest random seed and the test name go into the folder name, so each test gets a
        // separate folder.
        dir = std::filesystem::temp_directory_path() /
              ("gemhold_strings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        file = dir / "strings.csv";
    }
    void TearDown() override
    {
        LocalStrings::Destroy();
        std::filesystem::remove_all(dir);
    }
    LocalStrings& Load(const std::string& content)
    {
        // The temporary stream is flushed and closed at the end of this statement, before Load
        // reads the file.
        std::ofstream(file, std::ios::binary) << content;
        LocalStrings& s = LocalStrings::Instance();
        s.Load(base::FromUtf8(file.string()));
        return s;
    }
};
} // namespace

TEST_F(LocalStringsFixture, ParsesLinesWithLaterKeysWinning)
{
    // Leading and trailing blanks and CR are dropped. "no_text" has no separator and maps to empty
    // text, and the blank line adds nothing. The later shop_title line replaces the earlier one
    // and loses its third field. That leaves four keys.
    LocalStrings& s = Load("  game_caption;Gemhold\r\n"
                           "\tshop_title;Sh\xC3\xB6p  \n"
                           "no_text\n"
                           "\n"
                           "shop_title;Shop;ignored\r\n"
                           "empty;\r\n  ");
    EXPECT_EQ(s.Get(u"game_caption"), u"Gemhold"); // no carriage return kept
    EXPECT_EQ(s.Get(u"shop_title"), u"Shop");
    EXPECT_EQ(s.Get(u"no_text"), u"");
    EXPECT_EQ(s.Get(u"empty"), u"");
    EXPECT_EQ(s.Count(), 4u);
}

TEST_F(LocalStringsFixture, UnknownKeyShowsQuestionMarksAndIsAppendedOnce)
{
    LocalStrings& s = Load("a;A\r\n");
    EXPECT_EQ(s.Get(u"missing_key"), u"???");
    EXPECT_EQ(s.Get(u"missing_key"), u"???");
    EXPECT_EQ(s.Get(u"a;b"), u"???"); // shown, but never written: it would split into two fields
    // Only missing_key is appended, once, with a CRLF ending.
    EXPECT_EQ(ReadAll(file), "a;A\r\nmissing_key;???\r\n");

    // The next start finds the key in the file.
    LocalStrings::Destroy();
    LocalStrings& again = LocalStrings::Instance();
    again.Load(base::FromUtf8(file.string()));
    EXPECT_TRUE(again.Has(u"missing_key"));
    EXPECT_EQ(again.Get(u"missing_key"), u"???");
}

TEST_F(LocalStringsFixture, MissingFileGivesAnEmptyTableAndAFailedAppendIsHarmless)
{
    LocalStrings& s = LocalStrings::Instance();
    // The folder does not exist, so loading yields an empty table.
    s.Load(base::FromUtf8((dir / "no_such_folder" / "strings.csv").string()));
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(s.Get(u"x"), u"???");
    // The failed append of "x" does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "no_such_folder"));
}
