#include "MenuTabs.h"

#include "HudShapes.h"

namespace art
{
namespace
{
// Rounded on top, square at the bottom so the tab sits flush on its rail.
PathFn TabPath(double x, double y, double w, double h, double r)
{
    return [=](cairo_t* cr)
    {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x, y + h);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_line_to(cr, x + w, y + h);
        cairo_close_path(cr);
    };
}
} // namespace

Canvas TabImage(bool selected, int width, int height)
{
    Canvas c(width, height);
    Painter p(c, Style{3.0, 0.05, 0.05});
    const double w = width, h = height;
    const Material face = selected ? Mat(0xf3e2b8, 0.25, 0.4) : Mat(0x9a6a3e, 0.3, 0.3);
    const Material rim = selected ? mat::kGold : mat::kWoodDark;
    p.Body(TabPath(2, 2, w - 4, h - 2, 18), rim);
    p.Body(TabPath(9, 9, w - 18, h - 9, 12), face);
    p.Stroke(TabPath(9, 9, w - 18, h - 9, 12), selected ? mat::kGold.light : mat::kWood.line, 1.5, 0.6);
    // Studs in the top corners, as on the other boards.
    for (double sx : {16.0, w - 16.0})
    {
        p.Body(Circle(sx, 16, 2.6), mat::kIron, false);
        p.Gloss(sx - 0.8, 15.1, 0.9);
    }
    if (selected)
        p.Glow(w / 2, 4, w / 3, Hex(0xfff1b0), 0.35);
    return c;
}
} // namespace art
