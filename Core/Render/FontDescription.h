#pragma once
// The parsed XML variant of an AngelCode BMFont description (".fnt"), kept apart from the font
// resource that loads page images for it.

#include "Core/Base/Types.h"
#include "Core/Render/Glyph.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace render
{
class FontDescription
{
public:
    // Parses a whole description. Fails with 1 for malformed XML, a missing element or attribute, or a
    // font this engine cannot draw (not unicode, packed, glyphs not in alpha); with 2 for a malformed
    // number. `source` names the file in log lines. On failure the description is left empty.
    // When given, `failure` receives where and why a failed parse stopped (for content checks).
    struct Failure
    {
        int line = 0; // of the offending element, or of the XML error
        std::string message;
    };
    VNResultEnum Parse(std::string_view xml, WStringView source = u"", Failure* failure = nullptr);

    // info
    std::string face;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    std::string charset;
    float stretchH = 0.0f;
    bool smooth = false;
    uint32_t aa = 0;
    std::array<int32_t, 4> padding{}; // up, right, down, left
    std::array<int32_t, 2> spacing{}; // horizontal, vertical
    uint32_t outline = 0;
    // common
    float lineHeight = 0.0f;
    float base = 0.0f;
    float scaleW = 0.0f;
    float scaleH = 0.0f;

    std::vector<WString> pageFiles; // by page id, as written (relative to the description)
    GlyphMap glyphs;
};
} // namespace render
