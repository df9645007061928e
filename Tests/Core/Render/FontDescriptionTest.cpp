/*
 * Tests FontDescription::Parse on BMFont XML. kValid holds two pages, three glyphs and one kerning
 * pair. Each failure case is made from it by a single Replace, so each case breaks exactly one
 * rule. The tests check the parsed fields, that any failed parse leaves glyphs and pages empty,
 * and the line and message reported through the optional Failure output.
 */
#include "Core/Render/FontDescription.h"

#include <gtest/gtest.h>

#include <string>

using render::FontDescription;

namespace
{
const std::string kValid = R"(<?xml version="1.0"?>
<font>
  <info face="Cabin" size="32" bold="0" italic="false" charset="" unicode="1" stretchH="100" smooth="1" aa="1"
        padding="1,2,3,4" spacing="1,1" outline="0"/>
  <common lineHeight="38" base="30" scaleW="256" scaleH="128" pages="2" packed="0" alphaChnl="0" redChnl="4"
          greenChnl="4" blueChnl="4"/>
  <pages>
    <page id="0" file="main_32_0.png"/>
    <page id="1" file="main_32_1.png"/>
  </pages>
  <chars count="3">
    <char id="65" x="1" y="2" width="20" height="24" xoffset="-1" yoffset="6" xadvance="19" page="0" chnl="15"/>
    <char id="86" x="30" y="2" width="20" height="24" xoffset="0" yoffset="6" xadvance="18.5" page="1" chnl="15"/>
    <char id="65568" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="8" page="0" chnl="15"/>
  </chars>
  <kernings count="1">
    <kerning first="65" second="86" amount="-2"/>
  </kernings>
</font>)";

// Only the first match is replaced. A pattern that is not found fails the current test and returns
// the text unchanged, so a stale case cannot quietly test the valid font.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

TEST(FontDescription, ParsesInfoCommonPagesGlyphsAndKerning)
{
    FontDescription d;
    // The second argument names the file that failure reports refer to.
    ASSERT_EQ(d.Parse(kValid, u"test.fnt"), VN_OK);
    EXPECT_EQ(d.face, "Cabin");
    EXPECT_FLOAT_EQ(d.size, 32.0f);
    EXPECT_FLOAT_EQ(d.base, 30.0f);
    // The four padding values keep their order from the attribute.
    EXPECT_EQ(d.padding, (std::array<int32_t, 4>{1, 2, 3, 4}));
    ASSERT_EQ(d.pageFiles.size(), 2u);
    EXPECT_EQ(d.pageFiles[1], u"main_32_1.png");
    ASSERT_EQ(d.glyphs.size(), 3u);
    const render::Glyph& v = d.glyphs.at(86);
    EXPECT_FLOAT_EQ(v.x, 30.0f);
    EXPECT_FLOAT_EQ(v.xadvance, 18.5f);
    EXPECT_EQ(v.page, 1u);
    // A kerning is stored on its second glyph and keyed by the first: the pair 65 then 86 is read
    // from glyph 86 with 65.
    EXPECT_FLOAT_EQ(v.KerningAfter(65), -2.0f);
    EXPECT_FLOAT_EQ(d.glyphs.at(65).xoffset, -1.0f);
    // 65568 is 65536 + 32, so cutting it to 16 bits gives the space's id 32.
    EXPECT_TRUE(d.glyphs.count(32)); // ids are cut to 16 bits
}

TEST(FontDescription, RejectsBrokenAndUnsupportedFonts)
{
    struct Case
    {
        const char* what;
        std::string xml;
        VNResultEnum result;
    };
    const Case cases[] = {
        {"not XML", "<font><info", VN_FAIL},
        {"no common", Replace(kValid, "<common ", "<uncommon "), VN_FAIL},
        {"red channel 0", Replace(kValid, "redChnl=\"4\"", "redChnl=\"0\""), VN_FAIL},
        {"packed", Replace(kValid, "packed=\"0\"", "packed=\"1\""), VN_FAIL},
        {"not unicode", Replace(kValid, "unicode=\"1\"", "unicode=\"0\""), VN_FAIL},
        {"missing attribute", Replace(kValid, "xadvance=\"19\" ", ""), VN_FAIL},
        {"malformed number",
         Replace(kValid, "yoffset=\"6\" xadvance=\"19\"", "yoffset=\"six\" xadvance=\"19\""), VN_BAD_NUMBER},
        {"malformed padding", Replace(kValid, "padding=\"1,2,3,4\"", "padding=\"1,2,3\""), VN_BAD_NUMBER},
        // The XML reader takes "nan" and "inf" as numbers; no font size or advance may be either.
        {"line height not a number", Replace(kValid, "lineHeight=\"38\"", "lineHeight=\"nan\""),
         VN_BAD_NUMBER},
        {"infinite advance", Replace(kValid, "xadvance=\"18.5\"", "xadvance=\"inf\""), VN_BAD_NUMBER},
        {"page beyond count", Replace(kValid, "page id=\"1\"", "page id=\"2\""), VN_FAIL},
        {"page file above the folder", Replace(kValid, "main_32_1.png", "../../secret.png"), VN_FAIL},
        {"page file at an absolute path", Replace(kValid, "main_32_1.png", "/etc/secret.png"), VN_FAIL},
        {"glyph on missing page", Replace(kValid, "page=\"1\" chnl", "page=\"7\" chnl"), VN_FAIL},
        {"no chars", Replace(Replace(kValid, "<chars ", "<chaos "), "</chars>", "</chaos>"), VN_FAIL},
        {"kerning to missing glyph", Replace(kValid, "second=\"86\"", "second=\"87\""), VN_FAIL},
    };
    for (const Case& c : cases)
    {
        FontDescription d;
        EXPECT_EQ(d.Parse(c.xml, u"bad.fnt"), c.result) << c.what;
        // Every kind of failure leaves no glyphs and no pages behind.
        EXPECT_TRUE(d.glyphs.empty()) << c.what;
        EXPECT_TRUE(d.pageFiles.empty()) << c.what;
    }
}

TEST(FontDescription, KerningsAreOptional)
{
    FontDescription d;
    // The text is cut before the kernings and the font element is closed again.
    std::string xml = kValid.substr(0, kValid.find("<kernings")) + "</font>";
    // The file name argument is optional.
    ASSERT_EQ(d.Parse(xml), VN_OK);
    EXPECT_TRUE(d.glyphs.at(86).kerning.empty());
}

TEST(FontDescription, FailureNamesTheLineAndTheReason)
{
    struct Case
    {
        const char* what;
        std::string xml;
        int line;
        const char* message;
    };
    // Line 1 is the declaration, "<info" on 3, "<common" on 5, the glyph 86 on 13, the kerning on 17.
    const Case cases[] = {
        {"not XML", "<font>\n<info", 2, "not valid XML"},
        {"red channel 0", Replace(kValid, "redChnl=\"4\"", "redChnl=\"0\""), 5, "font must be unpacked"},
        {"missing attribute", Replace(kValid, "outline=\"0\"", ""), 3,
         "attribute 'outline' of <info> is missing"},
        {"malformed number", Replace(kValid, "xadvance=\"18.5\"", "xadvance=\"wide\""), 13,
         "attribute 'xadvance' of <char> is malformed"},
        {"kerning to missing glyph", Replace(kValid, "second=\"86\"", "second=\"87\""), 17,
         "kerning for a character the font lacks"},
    };
    for (const Case& c : cases)
    {
        FontDescription d;
        FontDescription::Failure failure;
        EXPECT_NE(d.Parse(c.xml, u"bad.fnt", &failure), VN_OK) << c.what;
        EXPECT_EQ(failure.line, c.line) << c.what;
        // Only a substring of the message is checked, so extra context around it is allowed.
        EXPECT_NE(failure.message.find(c.message), std::string::npos) << c.what << ": " << failure.message;
    }
}
