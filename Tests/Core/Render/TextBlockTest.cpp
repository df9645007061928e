#include "Core/Render/TextBlock.h"

#include <gtest/gtest.h>

using namespace render;

namespace
{
// Lower-case letters advance 10 (drawn 8 wide, 2 right of the pen), space 5, 'W' 30 on page 1;
// 'V' after 'A' is kerned by -3.
GlyphMap TestGlyphs()
{
    GlyphMap g;
    for (WChar c = u'a'; c <= u'z'; ++c)
        g[c] = Glyph{static_cast<float>((c - u'a') * 10), 0, 8, 12, 2, 3, 10, 0, 15, {}};
    g[u'A'] = Glyph{0, 20, 8, 12, 0, 0, 10, 0, 15, {}};
    g[u'V'] = Glyph{10, 20, 8, 12, 0, 0, 10, 0, 15, {{u'A', -3.0f}}};
    g[u'W'] = Glyph{0, 0, 28, 12, 0, 0, 30, 1, 15, {}};
    g[u' '] = Glyph{0, 0, 0, 0, 0, 0, 5, 0, 15, {}};
    g[u'\t'] = Glyph{0, 0, 0, 0, 0, 0, 20, 0, 15, {}};
    return g;
}

const GlyphMap kGlyphs = TestGlyphs();

TextBlock Block(WStringView text, TextLayout layout = {})
{
    return TextBlock(kGlyphs, 20.0f, 22.0f, text, layout);
}

struct LineShape
{
    float width;
    uint32_t first;
    uint32_t count;
    bool wrapped;
};

void ExpectLines(const TextBlock& b, std::vector<LineShape> expected)
{
    ASSERT_EQ(b.GetLines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const TextLine& l = b.GetLines()[i];
        EXPECT_FLOAT_EQ(l.width, expected[i].width) << "line " << i;
        EXPECT_EQ(l.first, expected[i].first) << "line " << i;
        EXPECT_EQ(l.count, expected[i].count) << "line " << i;
        EXPECT_EQ(l.wrapped, expected[i].wrapped) << "line " << i;
    }
}

std::vector<float> GlyphXs(const TextBlock& b)
{
    std::vector<PlacedGlyph> placed;
    b.Place(placed);
    std::vector<float> xs;
    for (const PlacedGlyph& p : placed)
        xs.push_back(p.x);
    return xs;
}
} // namespace

TEST(TextBlock, EmptyTextMeasuresOneLineHighAndDrawsNothing)
{
    TextBlock b = Block(u"");
    EXPECT_TRUE(b.GetLines().empty());
    EXPECT_FLOAT_EQ(b.GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(b.GetHeight(), 20.0f);
    EXPECT_TRUE(GlyphXs(b).empty());

    TextLayout fixed;
    fixed.maxWidth = 300.0f;
    fixed.fitToText = false;
    EXPECT_FLOAT_EQ(Block(u"", fixed).GetWidth(), 300.0f);
}

TEST(TextBlock, NewlinesMakeParagraphs)
{
    ExpectLines(Block(u"a\nb"), {{10, 0, 1, false}, {10, 2, 1, false}});
    ExpectLines(Block(u"a\n"), {{10, 0, 1, false}}); // no empty last line
    ExpectLines(Block(u"a\n\nb"), {{10, 0, 1, false}, {0, 2, 0, false}, {10, 3, 1, false}});
    ExpectLines(Block(u"ab  \ncd"), {{20, 0, 4, false}, {20, 5, 2, false}}); // trailing spaces not counted

    TextLayout spaced;
    spaced.lineSpacing = 2.0f;
    EXPECT_FLOAT_EQ(Block(u"a\nb\nc", spaced).GetHeight(), 20.0f + 2 * 24.0f);
}

TEST(TextBlock, WrapBreaksBetweenWordsAndCutsLongWords)
{
    TextLayout wrap;
    wrap.maxWidth = 35.0f;
    // "ab cd" is 45 wide: the break comes after the first word and the space is not counted.
    ExpectLines(Block(u"ab cd", wrap), {{20, 0, 2, true}, {20, 3, 2, false}});
    // One word wider than the line is cut at the character that overflows.
    ExpectLines(Block(u"abcdefg", wrap), {{30, 0, 3, true}, {30, 3, 3, true}, {10, 6, 1, false}});
    // Several spaces between the words: none of them starts the next line.
    ExpectLines(Block(u"ab   cd e", wrap), {{20, 0, 2, true}, {35, 5, 4, false}});
    // A single character wider than the line stays where it is instead of looping.
    ExpectLines(Block(u"W", TextLayout{0, 10.0f}), {{30, 0, 1, false}});
}

TEST(TextBlock, IndentStartsEveryParagraphButNotContinuationLines)
{
    TextLayout l;
    l.indent = 15.0f;
    l.maxWidth = 40.0f;
    TextBlock b = Block(u"ab cd\nef", l);
    ExpectLines(b, {{35, 0, 2, true}, {20, 3, 2, false}, {35, 6, 2, false}});
    EXPECT_FLOAT_EQ(b.GetLines()[0].indent, 15.0f);
    EXPECT_FLOAT_EQ(b.GetLines()[1].indent, 0.0f);
    EXPECT_EQ(GlyphXs(b), (std::vector<float>{17, 27, 2, 12, 17, 27}));
}

TEST(TextBlock, AlignmentPlacesLinesInTheBlock)
{
    struct Case
    {
        int32_t align;
        std::vector<float> xs;
    };
    // Lines "abcd" (40) and "ab" (20): the block is 40 wide.
    for (const Case& c :
         {Case{TEXT_ALIGN_LEFT, {2, 12, 22, 32, 2, 12}}, Case{TEXT_ALIGN_RIGHT, {2, 12, 22, 32, 22, 32}},
          Case{TEXT_ALIGN_CENTRE, {2, 12, 22, 32, 12, 22}}})
    {
        TextLayout l;
        l.align = c.align;
        TextBlock b = Block(u"abcd\nab", l);
        EXPECT_FLOAT_EQ(b.GetWidth(), 40.0f);
        EXPECT_EQ(GlyphXs(b), c.xs) << "align " << c.align;
    }
}

TEST(TextBlock, JustifyStretchesWrappedLinesOnly)
{
    TextLayout l;
    l.align = TEXT_ALIGN_JUSTIFY;
    l.maxWidth = 50.0f;
    l.fitToText = false;
    // "ab cd" (45) is wrapped and gets the missing 5 in its one space; "ef" ends the paragraph.
    TextBlock b = Block(u"ab cd ef", l);
    EXPECT_EQ(GlyphXs(b), (std::vector<float>{2, 12, 32, 42, 2, 12}));

    // A wrapped line without spaces spreads across its letters: "abcd" (40) to 45 over 3 gaps.
    l.maxWidth = 45.0f;
    TextBlock letters = Block(u"abcdef", l);
    std::vector<float> xs = GlyphXs(letters);
    ASSERT_EQ(xs.size(), 6u);
    ASSERT_EQ(letters.GetLines().size(), 2u);
    EXPECT_EQ(letters.GetLines()[0].count, 4u);
    EXPECT_NEAR(xs[3], 2 + 3 * (10 + 5.0f / 3), 1e-4f);
    EXPECT_FLOAT_EQ(xs[4], 2.0f);
    l.justifyLetters = false;
    EXPECT_FLOAT_EQ(GlyphXs(Block(u"abcdef", l))[3], 32.0f);
}

TEST(TextBlock, MissingCharactersUseTheFallbackOrTakeNoSpace)
{
    EXPECT_FLOAT_EQ(Block(u"a?b").GetWidth(), 20.0f);
    EXPECT_EQ(GlyphXs(Block(u"a?b")), (std::vector<float>{2, 12}));
    TextLayout l;
    l.fallbackChar = u'W';
    TextBlock b = Block(u"a?b", l);
    EXPECT_FLOAT_EQ(b.GetWidth(), 50.0f);
    std::vector<PlacedGlyph> placed;
    b.Place(placed);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].page, 1u);
    EXPECT_FLOAT_EQ(placed[2].x, 42.0f);
}

TEST(TextBlock, KerningShapesWidthButDoesNotMoveGlyphs)
{
    TextBlock b = Block(u"AV");
    EXPECT_FLOAT_EQ(b.GetWidth(), 17.0f);
    std::vector<PlacedGlyph> placed;
    b.Place(placed);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[1].x, 10.0f);
    EXPECT_FLOAT_EQ(placed[1].srcX, 10.0f);
    EXPECT_FLOAT_EQ(placed[1].srcY, 20.0f);
}

TEST(TextBlock, LetterSpacingAndSecondLinePosition)
{
    TextLayout l;
    l.letterSpacing = 1.0f;
    TextBlock b = Block(u"ab\nc", l);
    EXPECT_FLOAT_EQ(b.GetWidth(), 22.0f);
    std::vector<PlacedGlyph> placed;
    b.Place(placed);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_FLOAT_EQ(placed[1].x, 13.0f);
    EXPECT_FLOAT_EQ(placed[2].y, 22.0f + 3.0f); // line advance plus the glyph's offset
}
