#pragma once
// One piece of a rich-text line: a run of text or an inline image.

#include "Core/Base/Types.h"

namespace render
{
class Graphics;
}

class AttributedChunk
{
public:
    virtual ~AttributedChunk() = default;
    // Draws the chunk with its left edge at x, centred vertically on y.
    virtual VNResultEnum Draw(render::Graphics& graphics, float x, float y) = 0;

    float mWidth = 0.0f; // pixels
};
