/*
 * Draws the tab pictures onto a Canvas through Painter: a soft glow for the selected tab only, a
 * wooden body cut by TabShape, an inlaid rim line and two rivets. AddTabLayers then stores the
 * selected and plain pictures as two layers of the given layout.
 */
#include "TabArt.h"

#include "Painter.h"
#include "Palette.h"

namespace art
{
namespace
{
// Rounded top corners, a square foot that meets the panel edge.
PathFn TabShape(double w, double h, double r)
{
    // The sides lean in by 4 pixels, from x=2 at the foot to x=6 at the corners, and the flat top
    // lies at y=2.
    return [=](cairo_t* cr)
    {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 2, h);
        cairo_line_to(cr, 6, r + 2);
        cairo_arc(cr, 6 + r, r + 2, r, kPi, 1.5 * kPi);
        cairo_line_to(cr, w - 6 - r, 2);
        cairo_arc(cr, w - 6 - r, r + 2, r, 1.5 * kPi, 2 * kPi);
        cairo_line_to(cr, w - 2, h);
        cairo_close_path(cr);
    };
}
} // namespace

Canvas TabImage(bool selected)
{
    // The selected tab is 6 pixels taller (60 against 54), so it stands higher on the same edge.
    const int h = selected ? kTabSelectedHeight : kTabHeight;
    Canvas c(kTabWidth, h);
    Painter p(c, Style{3.0, 0.08, 0.07});
    if (selected)
        p.Glow(kTabWidth / 2.0, h * 0.6, kTabWidth / 2.0, Hex(0xffe27a), 0.35);
    const Material wood = selected ? Mat(0xd9a05a) : mat::kWoodDark;
    // The body runs to h+2, 2 pixels below the canvas, so its bottom edge falls outside the
    // picture.
    p.Body(TabShape(kTabWidth, h + 2, 16), wood);
    // An inlaid rim; gold on the selected tab, dull brass on the others.
    p.Stroke(
        [=](cairo_t* cr)
        {
            // An open path 11 pixels inside the body sides, with corners of radius 14 centred at
            // y=22.
            cairo_move_to(cr, 11, h);
            cairo_line_to(cr, 13, 22);
            cairo_arc(cr, 27, 22, 14, kPi, 1.5 * kPi);
            cairo_line_to(cr, kTabWidth - 27, 8);
            cairo_arc(cr, kTabWidth - 27, 22, 14, 1.5 * kPi, 2 * kPi);
            cairo_line_to(cr, kTabWidth - 11, h);
        },
        selected ? mat::kGold.light : mat::kGold.shade, 2.0, selected ? 1.0 : 0.6);
    // Rivets sit 20 pixels from each side at y=22, beside the rim's corner centres at x=27.
    for (double x : {20.0, kTabWidth - 20.0})
    {
        p.Body(Circle(x, 22, 3), selected ? mat::kGold : mat::kIron, false);
        p.Gloss(x - 1, 21, 1);
    }
    return c;
}

void AddTabLayers(LayoutBuilder& layout, int edgeY)
{
    // 336 − 90 = 246 is the left edge that centres both tabs on the first anchor.
    const int x = kTabFirstAnchorX - kTabWidth / 2;
    // Each top is set by its own height (edgeY−60 and edgeY−54), so both bottoms land on edgeY.
    layout.AddFrame("tabs/up_button_ac", TabImage(true), x, edgeY - kTabSelectedHeight);
    layout.AddFrame("tabs/up_button_in", TabImage(false), x, edgeY - kTabHeight);
}
} // namespace art
