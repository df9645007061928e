/*
 * Wraps one cairo context on a canvas and draws cel-shaded shapes from path functions: each PathFn
 * only adds a path to the context it is given, and the Painter methods decide how that path is
 * filled, clipped, shaded or stroked. Body fills the path with a vertical gradient, clips to it,
 * overlays two crescent bands made by Band, then strokes the outline; Cylinder and Sparkle are
 * built from Body, Flat and Glow. Each drawing method brackets its work in cairo_save and
 * cairo_restore, so apart from direct calls through Cr(), only Save, Restore, Translate, Rotate
 * and Scale change the transform that later calls see.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace art
{
namespace
{
void SetColour(cairo_t* cr, Rgb c, double a = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Fills `path` in `colour` minus the same path moved by (dx, dy): a crescent band along one side.
void Band(cairo_t* cr, const PathFn& path, Rgb colour, double alpha, double dx, double dy)
{
    // cairo_push_group also saves the graphics state and cairo_pop_group_to_source restores it, so
    // the translate and DEST_OUT operator set below end with the group. Inside the group the first
    // fill paints the whole shape, then the shifted copy erases its overlap, leaving a sliver on
    // the side opposite the shift; the result is painted once at `alpha`.
    cairo_push_group(cr);
    path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_translate(cr, dx, dy);
    path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}
} // namespace

Painter::Painter(const Canvas& canvas, Style style) : mCr(cairo_create(canvas.Surface())), mStyle(style)
{
    // Round joins and caps keep outline corners and stroke ends soft at any line width.
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GOOD);
}

Painter::~Painter()
{
    // The context belongs to this Painter alone; copying is deleted, so it is destroyed exactly
    // once.
    cairo_destroy(mCr);
}

void Painter::Body(const PathFn& path, const Material& m, bool outline)
{
    cairo_t* cr = mCr;
    cairo_save(cr);
    // cairo_new_path drops any path left by earlier direct calls on Cr(), so only `path` is
    // filled.
    cairo_new_path(cr);
    path(cr);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // size is the smaller side of the path's bounding box, at least 1, so the bands scale with the
    // shape: a 100 by 60 shape under the default Style gives size 60, a shade shift of 13.2 and a
    // light shift of 9.6.
    const double size = std::max(1.0, std::min(x2 - x1, y2 - y1));
    // Base: a gentle vertical gradient, lighter at the top.
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, y1, 0, y2);
    const Rgb top = Mix(m.base, m.light, 0.18);
    cairo_pattern_add_color_stop_rgb(grad, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(grad, 1, m.base.r, m.base.g, m.base.b);
    cairo_set_source(cr, grad);
    // fill_preserve keeps the path so the clip that follows matches the filled area exactly,
    // trimming both bands to the shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(grad);
    cairo_clip(cr);
    const double s = mStyle.shadeShift * size;
    // Moving the copy up and left leaves the shade on the lower right; with s 13.2 the offset is
    // (-13.2, -11.88).
    Band(cr, path, m.shade, 1.0, -s, -s * 0.9);
    const double l = mStyle.lightShift * size;
    // The light copy moves down and right, leaving the highlight on the upper left, painted at
    // lightAlpha.
    Band(cr, path, m.light, mStyle.lightAlpha, l * 0.8, l);
    // Restoring lifts the clip before the outline, so the outer half of the stroke is not cut
    // away.
    cairo_restore(cr);
    if (outline && mStyle.line > 0)
    {
        cairo_save(cr);
        cairo_new_path(cr);
        path(cr);
        SetColour(cr, m.line);
        cairo_set_line_width(cr, mStyle.line);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Painter::Flat(const PathFn& path, Rgb colour, double alpha)
{
    cairo_save(mCr);
    cairo_new_path(mCr);
    path(mCr);
    SetColour(mCr, colour, alpha);
    cairo_fill(mCr);
    cairo_restore(mCr);
}

void Painter::Stroke(const PathFn& path, Rgb colour, double width, double alpha)
{
    cairo_save(mCr);
    cairo_new_path(mCr);
    path(mCr);
    SetColour(mCr, colour, alpha);
    cairo_set_line_width(mCr, width);
    cairo_stroke(mCr);
    cairo_restore(mCr);
}

void Painter::Gloss(double x, double y, double r, double alpha)
{
    cairo_save(mCr);
    cairo_new_path(mCr);
    cairo_translate(mCr, x, y);
    // The vertical scale of 0.7 makes the spot an ellipse r wide and 0.7r tall, e.g. 4 by 2.8 for
    // r 4.
    cairo_scale(mCr, 1.0, 0.7);
    cairo_arc(mCr, 0, 0, r, 0, 2 * kPi);
    cairo_set_source_rgba(mCr, 1, 1, 1, alpha);
    cairo_fill(mCr);
    cairo_restore(mCr);
}

void Painter::Shadow(double cx, double cy, double rx, double ry, double alpha)
{
    // A zero or negative radius returns early; scaling by zero would give cairo a non-invertible
    // matrix.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(mCr);
    cairo_new_path(mCr);
    cairo_translate(mCr, cx, cy);
    // After scaling by (rx, ry) the unit radial gradient and unit circle become the ellipse; the
    // gradient keeps 80% of alpha out to 0.6 of the radius, then fades to 0 at the rim.
    cairo_scale(mCr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    const Rgb c = Hex(0x1e1430);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(mCr, p);
    cairo_arc(mCr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
    cairo_restore(mCr);
}

void Painter::Glow(double cx, double cy, double r, Rgb c, double alpha)
{
    // Nothing is drawn for a non-positive radius or alpha.
    if (r <= 0 || alpha <= 0)
        return;
    cairo_save(mCr);
    cairo_new_path(mCr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // The centre is Mix of the colour with white at 0.6, at `alpha`, falling to the plain colour
    // at 60% of alpha by 0.35 of the radius and to transparent at r.
    const Rgb core = Mix(c, Hex(0xffffff), 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(mCr, p);
    cairo_arc(mCr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(mCr);
    cairo_pattern_destroy(p);
    cairo_restore(mCr);
}

void Painter::Cylinder(double cx, double baseY, double rx, double ry, double height, const Material& side,
                       const Material& top)
{
    // The side's path runs down the left edge, along the front half of the base ellipse, up the
    // right edge and closes straight across the top; the top ellipse drawn after it covers that
    // straight edge.
    const double topY = baseY - height;
    Body(
        [=](cairo_t* cr)
        {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - rx, topY);
            cairo_line_to(cr, cx - rx, baseY);
            cairo_save(cr);
            cairo_translate(cr, cx, baseY);
            cairo_scale(cr, rx, ry);
            // Under the scaled transform arc_negative goes from pi through pi/2 to 0, and pi/2 is
            // the bottom of the ellipse in cairo's y-down space, so this traces the near half.
            cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
            cairo_restore(cr);
            cairo_line_to(cr, cx + rx, topY);
            cairo_close_path(cr);
        },
        side);
    Body(Ellipse(cx, topY, rx, ry), top);
}

void Painter::Sparkle(double cx, double cy, double r, Rgb c, double alpha)
{
    if (r <= 0 || alpha <= 0)
        return;
    // A softer glow at 0.9r and half alpha sits under the star.
    Glow(cx, cy, r * 0.9, c, alpha * 0.5);
    // t is the star's waist: the eight points alternate between r on the axes and t on the
    // diagonals, so r 10 gives tips 10 out and inner corners 2.2 out along each axis.
    const double t = r * 0.22;
    Flat(Polygon({{cx, cy - r},
                  {cx + t, cy - t},
                  {cx + r, cy},
                  {cx + t, cy + t},
                  {cx, cy + r},
                  {cx - t, cy + t},
                  {cx - r, cy},
                  {cx - t, cy - t}}),
         Mix(c, Hex(0xffffff), 0.5), alpha);
}

PathFn Ellipse(double cx, double cy, double rx, double ry)
{
    return [=](cairo_t* cr)
    {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Radii are floored at 0.01 so a zero radius still gives an invertible scale.
        cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        // The path is stored in device space, so restoring the transform keeps the ellipse while
        // removing its scale for later drawing.
        cairo_restore(cr);
    };
}

PathFn Circle(double cx, double cy, double r)
{
    return Ellipse(cx, cy, r, r);
}

PathFn RoundRect(double x, double y, double w, double h, double r)
{
    return [=](cairo_t* cr)
    {
        // The radius is capped at half the width and height, so a 20 by 10 rectangle asked for
        // radius 14 uses 5 and its short ends become full half circles.
        const double rr = std::min({r, w / 2, h / 2});
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - rr, y + rr, rr, -kPi / 2, 0);
        cairo_arc(cr, x + w - rr, y + h - rr, rr, 0, kPi / 2);
        cairo_arc(cr, x + rr, y + h - rr, rr, kPi / 2, kPi);
        cairo_arc(cr, x + rr, y + rr, rr, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
}

PathFn Polygon(std::vector<Pt> pts)
{
    return [pts = std::move(pts)](cairo_t* cr)
    {
        // An empty list adds nothing; a single point adds only a move and a close.
        if (pts.empty())
            return;
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
    };
}

PathFn Blob(std::vector<Pt> pts)
{
    return [pts = std::move(pts)](cairo_t* cr)
    {
        const size_t n = pts.size();
        // Fewer than three points add no path.
        if (n < 3)
            return;
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 0; i < n; ++i)
        {
            // Segment i runs from pts[i] to the next point, wrapping so the last segment returns
            // to pts[0]; its control points are p1 plus a sixth of (p2 - p0) and p2 minus a sixth
            // of (p3 - p1), the Catmull-Rom tangents in Bezier form.
            const Pt& p0 = pts[(i + n - 1) % n];
            const Pt& p1 = pts[i];
            const Pt& p2 = pts[(i + 1) % n];
            const Pt& p3 = pts[(i + 2) % n];
            cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                           p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
        }
        cairo_close_path(cr);
    };
}

PathFn Limb(Pt a, Pt b, double ra, double rb)
{
    return [=](cairo_t* cr)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        // Coincident ends (len up to 1e-6) use angle 0 and d 0.
        const double ang = len > 1e-6 ? std::atan2(dy, dx) : 0.0;
        // Tangent angle between two circles of different radii.
        const double d = len > 1e-6 ? std::clamp((ra - rb) / len, -0.99, 0.99) : 0.0;
        // t is the angle from the axis to where the outer tangents touch each circle: ra 10, rb 5
        // and len 20 give d 0.25 and t about 1.32 radians. The clamp keeps acos defined when one
        // circle would contain the other.
        const double t = std::acos(d);
        cairo_new_sub_path(cr);
        // The arc round a goes the long way from ang + t to ang - t, covering its side away from
        // b; the arc round b covers its side away from a; the joins are the tangent lines. With
        // len 0, t is pi/2 and the path is the left half of a joined to the right half of b.
        cairo_arc(cr, a.x, a.y, ra, ang + t, ang - t + 2 * kPi);
        cairo_arc(cr, b.x, b.y, rb, ang - t, ang + t);
        cairo_close_path(cr);
    };
}
} // namespace art
