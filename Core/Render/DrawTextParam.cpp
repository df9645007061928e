/*
 * Executes text draws. The font measures the text first, the measured size sets the alignment
 * offset, and then the font draws with this parameter so that the chain's transform applies.
 */
#include "Core/Render/DrawTextParam.h"

#include "Core/Base/Log.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"

namespace render
{
VNResultEnum DrawTextParam::Execute(DrawParam& param)
{
    if (!font)
    {
        VN_LOG(u"DrawText: no font set\n");
        return VN_FAIL;
    }
    VNResultEnum result = font->Measure(text, layout, width, height);
    if (result != VN_OK)
        return result;
    if (outWidth)
        *outWidth = width;
    if (outHeight)
        *outHeight = height;
    // Without a context, as with MeasureText, the sizes are reported and nothing is drawn.
    if (!graphics)
        return VN_OK;
    // For example, width 120 with hAlign 2 gives ox -60, and vAlign 3 lifts the text by the font's
    // base so that the first baseline sits at y 0.
    const float ox = hAlign == 1 ? -width : hAlign == 2 ? -width / 2 : 0.0f;
    const float oy = vAlign == 1                      ? -height
                     : vAlign == 2                    ? -height / 2
                     : vAlign == TEXT_VALIGN_BASELINE ? -font->GetBase()
                                                      : 0.0f;
    return font->DrawText(graphics, &param, text, layout, ox, oy, nullptr, nullptr);
}

DrawUntransformedParam<DrawTextParam> DrawText(Graphics& graphics, WStringView text, const TextLayout& layout)
{
    DrawTextParam p;
    p.graphics = &graphics;
    // The font is taken when the parameter is built, not when it executes.
    p.font = graphics.GetFont();
    p.text = WString(text);
    p.layout = layout;
    return DrawUntransformedParam<DrawTextParam>(std::move(p));
}

DrawUntransformedParam<DrawTextParam> MeasureText(Font& font, WStringView text, const TextLayout& layout)
{
    DrawTextParam p;
    p.font = &font;
    p.text = WString(text);
    p.layout = layout;
    return DrawUntransformedParam<DrawTextParam>(std::move(p));
}
} // namespace render
