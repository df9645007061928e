/*
 * Draws an inline image as one rich-text chunk, its width taken from the image.
 */
#include "AttributedImageChunk.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

AttributedImageChunk::AttributedImageChunk(const render::Image* image) : mImage(image)
{
    // A null image gives zero width, so it takes no room in the row.
    mWidth = image ? static_cast<float>(image->Width()) : 0.0f;
}

VNResultEnum AttributedImageChunk::Draw(render::Graphics& graphics, float x, float y)
{
    if (!mImage)
        return VN_OK;
    return graphics.DrawImage(*mImage).Align(0, 2).Translate(x, y).Execute();
}
