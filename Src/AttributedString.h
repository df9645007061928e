#pragma once
// A rich-text line: chosen characters are drawn as images (a coin for "$", a gem for "#"), the rest as
// text in one font; the row is drawn centred on a point.

#include "AttributedChunk.h"
#include "Core/Base/Types.h"
#include "Core/Resource/SharedPtr.h"

#include <map>
#include <memory>
#include <vector>

namespace render
{
class Font;
class Image;
} // namespace render

class AttributedString
{
public:
    AttributedString();
    ~AttributedString();

    // The character will be drawn as the image (not owned; it must outlive the string).
    void SetImage(WChar character, const render::Image* image);
    void SetFont(SharedPtr<render::Font> font);
    // Stores the text and lays it out again.
    void SetText(WStringView text);
    // Draws the row centred horizontally on x, each chunk centred vertically on y.
    VNResultEnum Draw(render::Graphics& graphics, float x, float y);

    const WString& GetText() const { return mText; }
    const std::vector<std::unique_ptr<AttributedChunk>>& GetChunks() const { return mChunks; }
    float GetWidth() const;

private:
    void AddString(WString text);

    WString mText;
    std::map<WChar, const render::Image*> mImages;
    SharedPtr<render::Font> mFont;
    std::vector<std::unique_ptr<AttributedChunk>> mChunks;
};
