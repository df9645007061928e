/*
 * Draws the interface emblems and frame pieces through Painter, each built from path callbacks
 * (PathFn) that Body fills with a material, Flat fills with one colour and Stroke outlines.
 * Emblems scale every offset by r around (cx, cy), so one shape serves any size, and their line
 * widths are floored with std::max so small icons keep a visible line. Plank and Socket use the
 * painter's cairo context directly to clip detail to their outline between cairo_save and
 * cairo_restore. Corners relies on Painter's Save and Restore to undo its mirroring transform
 * after each corner.
 */
#include "HudShapes.h"

#include <cmath>

namespace art::shape
{
void Heart(Painter& p, double cx, double cy, double r)
{
    const PathFn heart = [=](cairo_t* cr)
    {
        // The outline starts at the bottom tip. The two cubics are mirror images, with their x
        // offsets negated, and meet at the notch at cy - 0.45r, so the heart stays symmetric.
        cairo_move_to(cr, cx, cy + 0.9 * r);
        cairo_curve_to(cr, cx - 1.25 * r, cy + 0.05 * r, cx - 1.0 * r, cy - 1.05 * r, cx, cy - 0.45 * r);
        cairo_curve_to(cr, cx + 1.0 * r, cy - 1.05 * r, cx + 1.25 * r, cy + 0.05 * r, cx, cy + 0.9 * r);
        cairo_close_path(cr);
    };
    p.Body(heart, Mat(0xe5484d, 0.35, 0.45));
    // The gloss sits on the upper left lobe.
    p.Gloss(cx - 0.45 * r, cy - 0.4 * r, 0.22 * r);
}

void Coin(Painter& p, double cx, double cy, double r)
{
    p.Body(Circle(cx, cy, r), mat::kGold);
    // The inner ring sits at 0.68r. Its width is r * 0.12 but never under 1, so r = 6 gives 0.72,
    // which is drawn as 1.0.
    p.Stroke(Circle(cx, cy, r * 0.68), mat::kGold.line, std::max(1.0, r * 0.12), 0.55);
    // A raised notch, like a stamped crown.
    p.Flat(Polygon({{cx - 0.34 * r, cy + 0.25 * r},
                    {cx - 0.34 * r, cy - 0.22 * r},
                    {cx - 0.14 * r, cy},
                    {cx, cy - 0.32 * r},
                    {cx + 0.14 * r, cy},
                    {cx + 0.34 * r, cy - 0.22 * r},
                    {cx + 0.34 * r, cy + 0.25 * r}}),
           mat::kGold.shade, 0.9);
    p.Gloss(cx - 0.42 * r, cy - 0.45 * r, 0.2 * r);
}

void Gem(Painter& p, double cx, double cy, double r, const Material& m)
{
    // These are the outline points. The girdle tl to tr at cy - 0.3r spans the full width, the
    // table ul to ur at cy - 0.8r spans half of it, and the point is at cy + r.
    const Pt tl{cx - r, cy - 0.3 * r}, tr{cx + r, cy - 0.3 * r}, ul{cx - 0.5 * r, cy - 0.8 * r},
        ur{cx + 0.5 * r, cy - 0.8 * r}, bottom{cx, cy + r};
    p.Body(Polygon({tl, ul, ur, tr, bottom}), m);
    // Facets: a table on top and two strokes down to the point.
    p.Flat(Polygon({{cx - 0.5 * r, cy - 0.3 * r}, ul, ur, {cx + 0.5 * r, cy - 0.3 * r}}), m.light, 0.65);
    // This width is shared by the inner facet lines and is never under 0.8.
    const double w = std::max(0.8, r * 0.08);
    p.Stroke(Polygon({tl, tr}), m.line, w, 0.6);
    p.Stroke(
        [=](cairo_t* cr)
        {
            cairo_move_to(cr, cx - 0.5 * r, cy - 0.3 * r);
            cairo_line_to(cr, bottom.x, bottom.y);
            cairo_line_to(cr, cx + 0.5 * r, cy - 0.3 * r);
        },
        m.line, w, 0.5);
    // The outline is stroked last and thicker, so it covers the ends of the facet lines.
    p.Stroke(Polygon({tl, ul, ur, tr, bottom}), m.line, std::max(1.2, r * 0.12));
    p.Sparkle(cx - 0.35 * r, cy - 0.55 * r, 0.35 * r, kLightHue, 0.9);
}

PathFn StarPath(double cx, double cy, double r, double inner)
{
    // Ten vertices alternate between the outer radius r (even i) and r * inner (odd i), spaced 36
    // degrees apart.
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i)
    {
        // Starting at -pi/2 puts vertex 0 straight above the centre, because y grows downward. So
        // i = 0 gives (cx, cy - r), and i = 1 gives an inner vertex 36 degrees to the right.
        const double a = -kPi / 2 + i * kPi / 5;
        const double rr = i % 2 == 0 ? r : r * inner;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return Polygon(pts);
}

void Star(Painter& p, double cx, double cy, double r, const Material& m)
{
    p.Body(StarPath(cx, cy, r), m);
    p.Gloss(cx - 0.22 * r, cy - 0.3 * r, 0.14 * r);
}

void Skull(Painter& p, double cx, double cy, double r)
{
    const Material bone = mat::kBone;
    const Rgb ink = Hex(0x2a1a2e);
    // Cranium and jaw in one outline.
    p.Body(
        [=](cairo_t* cr)
        {
            // new_sub_path stops cairo_arc from drawing a line in from any earlier current point.
            cairo_new_sub_path(cr);
            // In cairo's y-down space angles run clockwise, so the arc from 0.83 pi to 2.17 pi
            // sweeps 1.34 pi over the top of the cranium. Its right end then joins the jaw lines.
            cairo_arc(cr, cx, cy - 0.12 * r, 0.82 * r, kPi * 0.83, kPi * 2.17);
            cairo_line_to(cr, cx + 0.48 * r, cy + 0.62 * r);
            cairo_line_to(cr, cx + 0.3 * r, cy + 0.86 * r);
            cairo_line_to(cr, cx - 0.3 * r, cy + 0.86 * r);
            cairo_line_to(cr, cx - 0.48 * r, cy + 0.62 * r);
            cairo_close_path(cr);
        },
        bone);
    p.Flat(Ellipse(cx - 0.32 * r, cy + 0.02 * r, 0.22 * r, 0.25 * r), ink);
    p.Flat(Ellipse(cx + 0.32 * r, cy + 0.02 * r, 0.22 * r, 0.25 * r), ink);
    p.Flat(Polygon({{cx, cy + 0.28 * r}, {cx - 0.1 * r, cy + 0.46 * r}, {cx + 0.1 * r, cy + 0.46 * r}}), ink);
    // Three teeth are drawn at -0.16r, 0 and +0.16r across the jaw.
    for (int i = -1; i <= 1; ++i)
        p.Stroke(Polygon({{cx + i * 0.16 * r, cy + 0.62 * r}, {cx + i * 0.16 * r, cy + 0.84 * r}}), ink,
                 std::max(0.8, r * 0.07));
}

void Plank(Painter& p, double x, double y, double w, double h, double radius, const Material& wood)
{
    p.Body(RoundRect(x, y, w, h, radius), wood);
    // Grain: a few long strokes along the board.
    cairo_save(p.Cr());
    // Clipping to the board keeps the grain inside its rounded outline. The save/restore pair
    // scopes the clip, so the outline and studs drawn afterwards are not clipped.
    RoundRect(x, y, w, h, radius)(p.Cr());
    cairo_clip(p.Cr());
    cairo_new_path(p.Cr());
    for (int i = 1; i <= 3; ++i)
    {
        // Grain rows sit at the quarters of the height, with the middle one nudged down and the
        // others up. For y = 0 and h = 40 they land at 9, 21.5 and 29.
        const double gy = y + h * i / 4.0 + (i == 2 ? 1.5 : -1.0);
        p.Stroke(
            [=](cairo_t* cr)
            {
                // The start and end insets grow with i, so the three strokes do not line up.
                cairo_move_to(cr, x + 10 + i * 7, gy);
                cairo_curve_to(cr, x + w * 0.35, gy - 2, x + w * 0.6, gy + 2, x + w - 12 - i * 9, gy);
            },
            wood.line, 1.1, 0.3);
    }
    cairo_restore(p.Cr());
    // The outline uses the painter's style width and is drawn after the restore, over the grain.
    p.Stroke(RoundRect(x, y, w, h, radius), wood.line, p.GetStyle().line);
    // Iron studs near the ends.
    for (double sx : {x + 7.0, x + w - 7.0})
        for (double sy : {y + 7.0, y + h - 7.0})
            if (h >= 28)
            {
                // Studs sit 7 px in from each corner, and only boards at least 28 tall get them.
                p.Body(Circle(sx, sy, 2.6), mat::kIron, false);
                p.Gloss(sx - 0.8, sy - 0.9, 0.9);
            }
}

void Socket(Painter& p, double x, double y, double w, double h, double radius)
{
    p.Flat(RoundRect(x, y, w, h, radius), Hex(0x2b1a20), 0.55);
    // Inner shadow along the top edge, a thin lit lip along the bottom.
    cairo_save(p.Cr());
    RoundRect(x, y, w, h, radius)(p.Cr());
    cairo_clip(p.Cr());
    cairo_new_path(p.Cr());
    // The rectangle is shifted down by 1.5 and made 1 px wider on each side, then clipped to the
    // socket. This leaves its thick stroke showing mostly along the top edge as an inner shadow.
    p.Stroke(RoundRect(x - 1, y + 1.5, w + 2, h + 2, radius), Hex(0x140a12), 3.0, 0.55);
    cairo_restore(p.Cr());
    p.Stroke(RoundRect(x, y, w, h, radius), mat::kWood.light, 1.2, 0.55);
}

void Badge(Painter& p, double size, const Material& ring, const Material& face)
{
    // The radii derive from size. Size 64 gives c = 32, a ring radius of 29 and a face radius of
    // 24, so the ring is 5 px wide. The badge centre is lifted 1 px above the shadow's.
    const double c = size / 2.0;
    p.Shadow(c + 1, c + 2, c - 1, c - 1, 0.35);
    p.Body(Circle(c, c - 1, c - 3), ring);
    p.Body(Circle(c, c - 1, c - 8), face);
}

void Corners(Painter& p, double w, double h, const Material& metal)
{
    for (int corner = 0; corner < 4; ++corner)
    {
        // Corner 0 is top left, 1 top right, 2 bottom left and 3 bottom right.
        const bool right = corner % 2 == 1, bottom = corner >= 2;
        p.Save();
        // Translating to the corner and then scaling by -1 on the flipped axes lets one top-left
        // cap, drawn in the 0..46 square, serve every corner.
        p.Translate(right ? w : 0, bottom ? h : 0);
        p.Scale(right ? -1 : 1, bottom ? -1 : 1);
        p.Body(Blob({{4, 4}, {46, 6}, {40, 14}, {18, 18}, {14, 40}, {6, 46}}), metal);
        p.Body(Circle(14, 14, 4), mat::kIron);
        p.Gloss(12.8, 12.6, 1.4);
        p.Restore();
    }
}
} // namespace art::shape
