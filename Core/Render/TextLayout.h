#pragma once

#include "Core/Base/Types.h"

namespace render
{
enum TextAlign : int32_t
{
    TEXT_ALIGN_LEFT = 0,
    TEXT_ALIGN_RIGHT = 1,
    TEXT_ALIGN_CENTRE = 2,
    TEXT_ALIGN_JUSTIFY = 3,
};

// How a font lays a text out.
struct TextLayout
{
    float letterSpacing = 0.0f; // added to every advance
    float maxWidth = 0.0f;      // wrap width; no wrapping unless above 0
    int32_t align = TEXT_ALIGN_LEFT;
    WChar newlineChar = 10;     // ends a paragraph
    WChar fallbackChar = 0;     // drawn for characters the font lacks; 0 skips them
    float lineSpacing = 0.0f;   // added to the line advance
    float indent = 0.0f;        // of the first line of every paragraph
    bool justifyLetters = true; // justify a wrapped line without spaces across its letters
    bool fitToText = true;      // block width = widest line; else maxWidth when it is set
};
} // namespace render
