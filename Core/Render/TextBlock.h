#pragma once
// Line breaking, measuring and glyph placement of one text in one bitmap font. Works on the glyph
// table alone, so layout can be computed and checked without a renderer.

#include "Core/Base/Types.h"
#include "Core/Render/Glyph.h"
#include "Core/Render/TextLayout.h"

#include <vector>

namespace render
{
struct TextLine
{
    float width = 0.0f;  // including the indent, without trailing spaces
    uint32_t first = 0;  // index of the first character
    uint32_t count = 0;  // characters, without the ending newline
    uint32_t spaces = 0; // space and tab characters inside the line
    float indent = 0.0f;
    bool wrapped = false; // ended by the wrap width, not at a paragraph end
};

// A glyph quad in block coordinates (the block's top-left corner at 0, 0) and its page rectangle.
struct PlacedGlyph
{
    uint32_t page = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float srcX = 0.0f;
    float srcY = 0.0f;
};

class TextBlock
{
public:
    // `size` is the font's line height in layout, `lineAdvance` the distance between line tops.
    // The glyph table must outlive the block.
    TextBlock(const GlyphMap& glyphs, float size, float lineAdvance, WStringView text,
              const TextLayout& layout);

    const std::vector<TextLine>& GetLines() const { return mLines; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    // The visible glyphs in reading order. Kerning shapes the line widths but does not move glyphs.
    void Place(std::vector<PlacedGlyph>& out) const;

private:
    const Glyph* Find(WChar c) const;
    void Break();

    const GlyphMap& mGlyphs;
    float mSize;
    float mLineAdvance;
    WString mText;
    TextLayout mLayout;
    std::vector<TextLine> mLines;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
};
} // namespace render
