#pragma once
// Text draws through the draw-parameter chain: DrawText(graphics, text).Align(2, 3).Translate(x, y)
// lays the text out with the context's font and draws it once, at the end of the statement.

#include "Core/Base/Types.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/TextLayout.h"

namespace render
{
class Font;
class Graphics;

// Vertical alignment beyond the image ones: the first line's baseline at the origin.
constexpr int32_t TEXT_VALIGN_BASELINE = 3;

struct DrawTextParam
{
    Graphics* graphics = nullptr; // null: the draw only measures
    Font* font = nullptr;
    WString text;
    TextLayout layout;
    int32_t hAlign = 0; // 0 left edge at the origin, 1 right edge, 2 centre
    int32_t vAlign = 0; // 0 top, 1 bottom, 2 centre, 3 first baseline
    float width = 0.0f; // measured when executed
    float height = 0.0f;
    float* outWidth = nullptr; // optional places for the measured size
    float* outHeight = nullptr;

    VNResultEnum Execute(DrawParam& param);
};

// A text draw with the context's current font.
DrawUntransformedParam<DrawTextParam> DrawText(Graphics& graphics, WStringView text,
                                               const TextLayout& layout = TextLayout());
// A parameter that, executed, only measures `text` in `font`.
DrawUntransformedParam<DrawTextParam> MeasureText(Font& font, WStringView text,
                                                  const TextLayout& layout = TextLayout());
} // namespace render
