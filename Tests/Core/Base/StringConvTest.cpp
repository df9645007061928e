/*
 * Checks the conversions between UTF-8, narrow and 16-bit wide strings, then the path helpers and
 * the confinement test for relative paths; each case pins one rule by its input and expected
 * output.
 */
#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"

#include <gtest/gtest.h>

TEST(StringConv, Utf8RoundTripKeepsSurrogatePairs)
{
    const std::string text = "Gemhold \xC3\xA9t\xC3\xA9 \xF0\x9F\x92\x8E"; // "été" and a gem emoji
    WString wide = base::FromUtf8(text);
    // Eight units for "Gemhold ", three for the accented word, one for the space and two for the
    // emoji make 14.
    EXPECT_EQ(wide.size(), 14u); // the emoji is two UTF-16 units
    EXPECT_EQ(base::ToUtf8(wide), text);
}

TEST(StringConv, TruncateModeKeepsLowByte)
{
    // Truncation keeps each unit's low byte, so U+0142 becomes 0x42, and widening maps a byte
    // straight to the same code point.
    EXPECT_EQ(base::ToNarrow(u"A\u0142", base::CONV_TRUNCATE), std::string("A\x42"));
    EXPECT_EQ(base::ToWide("\xFF", base::CONV_TRUNCATE), WString(1, u'\u00FF'));
}

TEST(StringConv, InvalidInputIsReplacedNotThrown)
{
    EXPECT_EQ(base::FromUtf8("a\xFF"), u"a\uFFFD");
    EXPECT_EQ(base::ToUtf8(WString(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Path, Helpers)
{
    using namespace file;
    EXPECT_EQ(GetFileName(u"td/data\\fonts/main_32.fnt"), u"main_32.fnt");
    EXPECT_EQ(GetFileTitle(u"td/a.b/c"), u"c");
    EXPECT_EQ(GetFileTitle(u"td/x.tar.gz"), u"x.tar");
    EXPECT_EQ(GetExtension(u"td/a.b/c"), u"");
    EXPECT_EQ(GetExtension(u"level.xml"), u".xml");
    EXPECT_EQ(GetDirectory(u"td/units/t1units"), u"td/units/");
    EXPECT_EQ(GetDirectory(u"file"), u"");
    EXPECT_EQ(StripTrailingSeparators(u"a/b//\\"), u"a/b");
    EXPECT_EQ(StripTrailingSeparators(u"//"), u"");
    // Backslashes become '/', and the doubled trailing separator collapses to a single one.
    EXPECT_EQ(NormalizeFolder(u"C:\\games\\td\\\\"), u"C:/games/td/");
    EXPECT_EQ(NormalizeFolder(u""), u"");
}

TEST(Path, ConfinedPathsStayUnderTheirFolder)
{
    using file::IsConfinedPath;
    // Only a whole ".." component escapes, so "a..b" stays confined; rooted paths and drive
    // letters, with or without a separator after them, are rejected.
    const std::pair<WStringView, bool> cases[] = {
        {u"td/data/a.png", true}, {u"a..b/c", true},      {u"", true},
        {u"./x", true},           {u"..", false},         {u"../x", false},
        {u"td/../../x", false},   {u"td\\..\\x", false},  {u"x/..", false},
        {u"/etc/passwd", false},  {u"\\share\\x", false}, {u"C:/x", false},
        {u"c:x", false},
    };
    for (const auto& [path, confined] : cases)
        EXPECT_EQ(IsConfinedPath(path), confined) << base::ToUtf8(WString(path));
}
