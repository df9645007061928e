#pragma once

#include "AttributedChunk.h"

class AttributedStringChunk : public AttributedChunk
{
public:
    explicit AttributedStringChunk(WString text) : mText(std::move(text)) {}
    // Drawn with the context's current font.
    VNResultEnum Draw(render::Graphics& graphics, float x, float y) override;

    WString mText;
};
