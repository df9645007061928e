#pragma once
// The ear of the headless text-fit check. A text drawn into a space of its own (a tab, a plate, a
// button's label place, a shop row) reports here the size it takes and the room it has. Nobody
// listens while the game runs, so nothing is measured then; the check listens while it walks the
// screens and names every text that spills out of its room.

#include "Core/Base/Types.h"

#include <functional>
#include <string>

namespace render
{
class Font;
struct TextLayout;
} // namespace render

namespace tdtextfit
{
struct Report
{
    std::string place; // which kind of room ("tab", "button label", "text rectangle")
    WString name;      // the room's own name, where it has one ("caption")
    WString text;
    float width = 0.0f;     // as drawn, in screen pixels of the 1024 x 768 screen
    float height = 0.0f;    // down to the last line's baseline
    float roomWidth = 0.0f; // 0: that side is not limited
    float roomHeight = 0.0f;

    bool Fits() const
    {
        // Half a pixel of slack: the layout's own rounding.
        return (roomWidth <= 0.0f || width <= roomWidth + 0.5f) &&
               (roomHeight <= 0.0f || height <= roomHeight + 0.5f);
    }
};
using Listener = std::function<void(const Report&)>;

// Installs the one listener; an empty one stops listening.
void Listen(Listener listener);
bool Listening();
// The scale, at most `scale`, at which `text` fits a room of roomWidth x roomHeight (0: that side is
// free). With `wrap` the text wraps at the room's width and the layout's maxWidth is set to match the
// scale returned; without, it stays one line. 0 when there is no font or nothing fits.
float FitScale(render::Font& font, WStringView text, render::TextLayout& layout, bool wrap, float scale,
               float roomWidth, float roomHeight);
// Measures `text` in `font` laid out by `layout`, times `scale`, and reports it with its room; does
// nothing while nobody listens.
void Check(const char* place, WStringView name, render::Font* font, WStringView text,
           const render::TextLayout& layout, float scale, float roomWidth, float roomHeight);
} // namespace tdtextfit
