#pragma once

#include <cstdint>
#include <map>

namespace render
{
// One character of a bitmap font: where it lies in its page and how it is placed against the pen.
struct Glyph
{
    float x = 0.0f; // rectangle in the page, pixels
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float xoffset = 0.0f; // where the rectangle is drawn relative to the pen
    float yoffset = 0.0f;
    float xadvance = 0.0f;
    uint32_t page = 0;
    uint32_t chnl = 0;
    std::map<uint16_t, float> kerning; // by the code of the preceding character

    float KerningAfter(uint16_t previous) const
    {
        auto it = kerning.find(previous);
        return it == kerning.end() ? 0.0f : it->second;
    }
};

using GlyphMap = std::map<uint16_t, Glyph>;
} // namespace render
