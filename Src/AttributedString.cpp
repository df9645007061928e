/*
 * Splits a line of text into chunks: each character mapped by SetImage becomes an image chunk, and
 * each run between them becomes a text chunk measured with the current font. Draw sums the chunk
 * widths, starts half that total left of x, and advances the pen by each chunk's width.
 */
#include "AttributedString.h"

#include "AttributedImageChunk.h"
#include "AttributedStringChunk.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

AttributedString::AttributedString() = default;
AttributedString::~AttributedString() = default;

void AttributedString::SetImage(WChar character, const render::Image* image)
{
    // A second call for the same character replaces its image. Text that is already laid out is
    // split again only on the next SetText.
    mImages[character] = image;
}

void AttributedString::SetFont(SharedPtr<render::Font> font)
{
    mFont = std::move(font);
}

void AttributedString::AddString(WString text)
{
    auto chunk = std::make_unique<AttributedStringChunk>(std::move(text));
    float height = 0.0f;
    // Without a font, the text chunk keeps a width of 0 and adds nothing to the row's width or to
    // the centring.
    if (mFont)
        mFont->Measure(chunk->mText, render::TextLayout(), chunk->mWidth, height);
    mChunks.push_back(std::move(chunk));
}

void AttributedString::SetText(WStringView text)
{
    mText = WString(text);
    mChunks.clear();
    size_t start = 0;
    // With "$" mapped, "a$b" gives the chunks "a", image, "b". A lone "$" gives the image plus an
    // empty text chunk.
    for (size_t i = 0; i < mText.size(); ++i)
    {
        auto image = mImages.find(mText[i]);
        if (image == mImages.end())
            continue;
        if (i > start)
            AddString(mText.substr(start, i - start));
        mChunks.push_back(std::make_unique<AttributedImageChunk>(image->second));
        start = i + 1;
    }
    // The rest after the last image, even when empty, ends the row.
    AddString(mText.substr(start));
}

float AttributedString::GetWidth() const
{
    float total = 0.0f;
    for (const auto& chunk : mChunks)
        total += chunk->mWidth;
    return total;
}

VNResultEnum AttributedString::Draw(render::Graphics& graphics, float x, float y)
{
    // The text chunks draw with the graphics' current font, so it is set before any chunk.
    graphics.SetFont(mFont.Get());
    float pen = x - GetWidth() / 2;
    for (const auto& chunk : mChunks)
    {
        VNResultEnum result = chunk->Draw(graphics, pen, y);
        if (result != VN_OK)
            return result;
        pen += chunk->mWidth;
    }
    return VN_OK;
}
