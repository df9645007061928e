#pragma once
// render::Font: a font resource with its metrics and one operation that lays out and draws (or only
// measures) a text.

#include "Core/Base/Types.h"
#include "Core/Render/TextLayout.h"
#include "Core/Resource/Resource.h"

namespace render
{
class DrawParam;
class Graphics;

class Font : public resource::Resource
{
public:
    float GetBase() const { return mBase; } // from the top of a line to the baseline
    float GetDescent() const { return mSize - mBase; }
    float GetSize() const { return mSize; } // the line height in layout
    float GetLineAdvance() const { return mSize + mLineGap; }
    float GetLineGap() const { return mLineGap; }
    void SetLineGap(float gap) { mLineGap = gap; }

    // Lays `text` out. With a graphics context the glyphs are drawn with their block's top-left corner
    // at (offsetX, offsetY), then moved by `param` (may be null) and the context's transform. Without
    // one the text is only measured. The block's size goes to the outputs that are given.
    virtual VNResultEnum DrawText(Graphics* graphics, const DrawParam* param, WStringView text,
                                  const TextLayout& layout, float offsetX, float offsetY, float* outWidth,
                                  float* outHeight) = 0;
    virtual bool HasGlyph(WChar c) const = 0;

    // Measures without drawing.
    VNResultEnum Measure(WStringView text, const TextLayout& layout, float& width, float& height)
    {
        return DrawText(nullptr, nullptr, text, layout, 0.0f, 0.0f, &width, &height);
    }

protected:
    float mBase = 0.0f;
    float mSize = 0.0f;
    float mLineGap = 0.0f; // no loader sets it
};
} // namespace render
