/*
 * Draws one run of text in the graphics' current font, skipping an empty run.
 */
#include "AttributedStringChunk.h"

#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Graphics.h"

VNResultEnum AttributedStringChunk::Draw(render::Graphics& graphics, float x, float y)
{
    if (mText.empty())
        return VN_OK;
    return render::DrawText(graphics, mText).Align(0, 2).Translate(x, y).Execute();
}
