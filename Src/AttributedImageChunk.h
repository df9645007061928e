#pragma once

#include "AttributedChunk.h"

namespace render
{
class Image;
}

class AttributedImageChunk : public AttributedChunk
{
public:
    explicit AttributedImageChunk(const render::Image* image); // not owned; its width is the chunk's
    VNResultEnum Draw(render::Graphics& graphics, float x, float y) override;

    const render::Image* mImage;
};
