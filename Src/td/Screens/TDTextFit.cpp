#include "TDTextFit.h"

#include "Core/Render/Font.h"

#include <algorithm>
#include <cmath>

namespace tdtextfit
{
namespace
{
// A block's height as it shows: its lines' advances, but only down to the last line's baseline. The
// space a font keeps for descenders and its line gap below the last line is no part of the text's
// look, and rooms are drawn around that look.
float ShownHeight(const render::Font& font, float measured)
{
    const float line = font.GetSize();
    if (line <= 0.0f || measured <= 0.0f)
        return measured;
    const float lines = std::max(1.0f, std::round(measured / line));
    return (lines - 1.0f) * line + font.GetBase();
}

Listener& Current()
{
    static Listener listener;
    return listener;
}
} // namespace

void Listen(Listener listener)
{
    Current() = std::move(listener);
}

bool Listening()
{
    return bool(Current());
}

float FitScale(render::Font& font, WStringView text, render::TextLayout& layout, bool wrap, float scale,
               float roomWidth, float roomHeight)
{
    // Wrapping at a smaller scale may give fewer lines: a few rounds settle it.
    for (int round = 0; round < 6 && scale > 0.0f; ++round)
    {
        layout.maxWidth = wrap && roomWidth > 0.0f ? roomWidth / scale : 0.0f;
        float width = 0.0f, height = 0.0f;
        if (font.Measure(text, layout, width, height) != VN_OK)
            return scale;
        height = ShownHeight(font, height);
        float fit = 1.0f;
        if (roomWidth > 0.0f && width * scale > roomWidth)
            fit = std::min(fit, roomWidth / (width * scale));
        if (roomHeight > 0.0f && height * scale > roomHeight)
            fit = std::min(fit, roomHeight / (height * scale));
        if (fit >= 1.0f)
            return scale;
        // A hair below the exact ratio, so the rounding of the next layout cannot tip it over.
        scale *= fit * 0.995f;
    }
    layout.maxWidth = wrap && roomWidth > 0.0f && scale > 0.0f ? roomWidth / scale : 0.0f;
    return scale;
}

void Check(const char* place, WStringView name, render::Font* font, WStringView text,
           const render::TextLayout& layout, float scale, float roomWidth, float roomHeight)
{
    if (!Listening() || !font || text.empty())
        return;
    Report report;
    report.place = place;
    report.name = WString(name);
    report.text = WString(text);
    if (font->Measure(text, layout, report.width, report.height) != VN_OK)
        return;
    report.height = ShownHeight(*font, report.height);
    report.width *= scale;
    report.height *= scale;
    report.roomWidth = roomWidth;
    report.roomHeight = roomHeight;
    Current()(report);
}
} // namespace tdtextfit
