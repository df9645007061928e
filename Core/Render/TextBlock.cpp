/*
 * Lays out a string with a glyph map. The constructor breaks the text into lines and then sets the
 * block's width and height, and Place turns each line into positioned glyphs according to the
 * alignment. Break walks the characters once, keeping each word's width and the space run before
 * it. It ends a line at a newline character, before the last space run when a word overflows
 * maxWidth, or inside a word when the line has no earlier space run. Characters with neither a
 * glyph nor a fallback are skipped in both passes, so measured widths and placement agree.
 */
#include "Core/Render/TextBlock.h"

#include <algorithm>

namespace render
{
namespace
{
bool IsSpace(WChar c)
{
    return c == u' ' || c == u'\t';
}
} // namespace

TextBlock::TextBlock(const GlyphMap& glyphs, float size, float lineAdvance, WStringView text,
                     const TextLayout& layout)
    : mGlyphs(glyphs), mSize(size), mLineAdvance(lineAdvance), mText(text), mLayout(layout)
{
    mLines.reserve(8);
    Break();
    for (const TextLine& line : mLines)
        mWidth = std::max(mWidth, line.width);
    // With a positive maxWidth and fitToText off, the block takes the full maximum width, which
    // alignment then fills; otherwise it is as wide as its widest line.
    if (!mLayout.fitToText && mLayout.maxWidth > 0.0f)
        mWidth = mLayout.maxWidth;
    // The height is one glyph size plus one line step per further line: 3 lines with size 20,
    // advance 24 and spacing 2 give 20 + 2 × 26 = 72.
    mHeight = mSize;
    if (mLines.size() > 1)
        mHeight += static_cast<float>(mLines.size() - 1) * (mLineAdvance + mLayout.lineSpacing);
}

const Glyph* TextBlock::Find(WChar c) const
{
    auto it = mGlyphs.find(c);
    if (it != mGlyphs.end())
        return &it->second;
    // A fallback of 0 means there is none, so unknown characters are dropped.
    if (mLayout.fallbackChar == 0)
        return nullptr;
    it = mGlyphs.find(mLayout.fallbackChar);
    return it == mGlyphs.end() ? nullptr : &it->second;
}

void TextBlock::Break()
{
    const TextLayout& L = mLayout;
    const size_t n = mText.size();

    size_t lineStart = 0;
    bool paragraphStart = true;
    float lineWidth = L.indent; // committed words and the spaces between them
    uint32_t lineSpaces = 0;
    float spaceWidth = 0.0f; // pending spaces after the last committed word
    uint32_t spaceCount = 0;
    bool hasSpaceRun = false; // a space run follows a committed word on this line
    size_t spaceRunPos = 0;
    float wordWidth = 0.0f;
    size_t wordStart = 0;
    uint32_t wordLength = 0;
    WChar previous = 0;

    // Stores the width, first index, character count, space count, the indent (only on a
    // paragraph's first line) and whether the line ended by wrapping.
    auto record = [&](size_t end, float width, uint32_t spaces, bool wrapped)
    {
        mLines.push_back({width, static_cast<uint32_t>(lineStart), static_cast<uint32_t>(end - lineStart),
                          spaces, paragraphStart ? L.indent : 0.0f, wrapped});
    };
    // Only a paragraph start gets L.indent; a wrapped continuation line starts at 0.
    auto startLine = [&](size_t start, bool paragraph)
    {
        lineStart = start;
        paragraphStart = paragraph;
        lineWidth = paragraph ? L.indent : 0.0f;
        lineSpaces = 0;
        spaceWidth = 0.0f;
        spaceCount = 0;
        hasSpaceRun = false;
        wordWidth = 0.0f;
        wordLength = 0;
        previous = 0;
    };

    for (size_t i = 0; i < n; ++i)
    {
        const WChar c = mText[i];
        if (c == L.newlineChar)
        {
            // A pending word is committed together with the spaces before it. With no pending
            // word, the spaces before the newline are dropped.
            if (wordLength > 0)
                record(i, lineWidth + spaceWidth + wordWidth, lineSpaces + spaceCount, false);
            else
                record(i, lineWidth, lineSpaces, false); // trailing spaces do not count
            startLine(i + 1, true);
            continue;
        }
        const Glyph* g = Find(c);
        // A character without a glyph adds no width and does not split a word. previous is left as
        // it was, so kerning pairs across the skipped character.
        if (!g)
            continue;
        if (IsSpace(c))
        {
            // The first space after a word commits the word and the spaces before it, and marks
            // where this space run starts as the next wrap point.
            if (wordLength > 0)
            {
                lineWidth += spaceWidth + wordWidth;
                lineSpaces += spaceCount;
                spaceWidth = 0.0f;
                spaceCount = 0;
                wordWidth = 0.0f;
                wordLength = 0;
                hasSpaceRun = true;
                spaceRunPos = i;
            }
            spaceWidth += L.letterSpacing + g->xadvance;
            ++spaceCount;
            previous = c;
            continue;
        }

        // Kerning is taken against the previous character, a space included; startLine sets
        // previous to 0, so a line's first character gets none.
        const float advance = L.letterSpacing + g->xadvance + g->KerningAfter(previous);
        if (wordLength == 0)
            wordStart = i;
        wordWidth += advance;
        ++wordLength;
        previous = c;
        // Pending spaces count toward the limit: lineWidth 80, one space of 5 and a word of 20
        // make 105, which overflows a maxWidth of 100.
        if (L.maxWidth <= 0.0f || lineWidth + spaceWidth + wordWidth <= L.maxWidth)
            continue;

        if (hasSpaceRun)
        {
            // End the line before the last space run and lay the word out again on the next one.
            record(spaceRunPos, lineWidth, lineSpaces, true);
            startLine(wordStart, false);
            // The loop's ++i resumes at wordStart on the new line, so the word's characters are
            // measured again from there.
            i = wordStart - 1; // wordStart follows a space, so it is at least 1
        }
        else if (wordLength > 1)
        {
            // A single word wider than the line: cut it before this character.
            record(i, lineWidth + spaceWidth + wordWidth - advance, lineSpaces + spaceCount, true);
            startLine(i, false);
            wordStart = i;
            wordWidth = L.letterSpacing + g->xadvance; // no kerning across the cut
            wordLength = 1;
            previous = c;
        }
        // else: one character alone is wider than the line; it stays, as nothing can be cut.
    }

    // The last pending word is committed; trailing spaces with no word after them are left out.
    if (wordLength > 0)
    {
        lineWidth += spaceWidth + wordWidth;
        lineSpaces += spaceCount;
    }
    // Only a final line that starts before the end and has some width is recorded, so text ending
    // in a newline gives no empty last line. A positive indent alone gives width.
    if (lineStart < n && lineWidth > 0.0f)
        record(n, lineWidth, lineSpaces, false);
}

void TextBlock::Place(std::vector<PlacedGlyph>& out) const
{
    const TextLayout& L = mLayout;
    const float lineStep = mLineAdvance + L.lineSpacing;
    for (size_t k = 0; k < mLines.size(); ++k)
    {
        const TextLine& line = mLines[k];
        // Every line steps down by the same amount, so line k sits at k × (mLineAdvance +
        // lineSpacing).
        const float penY = static_cast<float>(k) * lineStep;
        float penX = line.indent;
        float perSpace = 0.0f;
        float perChar = 0.0f;
        switch (L.align)
        {
        case TEXT_ALIGN_RIGHT:
            // Right alignment adds no separate indent, because the indent is already part of
            // line.width.
            penX = mWidth - line.width;
            break;
        case TEXT_ALIGN_CENTRE:
            penX = (mWidth - line.width) * 0.5f + line.indent;
            break;
        case TEXT_ALIGN_JUSTIFY:
            // Only wrapped lines are justified, so a paragraph's last line keeps its natural
            // width. The gap goes to the spaces, or, when there are none and justifyLetters is
            // set, to the gaps between characters: a gap of 30 over 3 spaces adds 10 to each.
            if (line.wrapped)
            {
                if (line.spaces > 0)
                    perSpace = (mWidth - line.width) / static_cast<float>(line.spaces);
                else if (L.justifyLetters && line.count > 1)
                    perChar = (mWidth - line.width) / static_cast<float>(line.count - 1);
            }
            break;
        default:
            break;
        }

        for (uint32_t j = line.first; j < line.first + line.count; ++j)
        {
            const WChar c = mText[j];
            if (c == L.newlineChar)
                continue;
            const Glyph* g = Find(c);
            if (!g)
                continue;
            if (IsSpace(c))
            {
                // Spaces receive perSpace and glyphs receive perChar. At most one of them is
                // non-zero on any line.
                penX += g->xadvance + L.letterSpacing + perSpace;
                continue;
            }
            // Each glyph is placed at the pen plus its own offsets and carries its page, width,
            // height, x and y from the glyph map.
            out.push_back({g->page, penX + g->xoffset, penY + g->yoffset, g->width, g->height, g->x, g->y});
            penX += g->xadvance + L.letterSpacing + perChar;
        }
    }
}
} // namespace render
