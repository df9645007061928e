#pragma once
// The drawing toolkit shared by every piece of art: cel-shaded outlined shapes lit from the top
// left, soft drop shadows, glows and sparkles. Shapes are path functions so one outline serves the
// fill, the shading and the stroke alike.

#include "Canvas.h"
#include "Color.h"

#include <functional>
#include <vector>

namespace art
{
struct Pt
{
    double x = 0, y = 0;
};

using PathFn = std::function<void(cairo_t*)>;

// The house style: how thick outlines are and how strong the cel bands are.
struct Style
{
    double line = 2.0;        // outline width in pixels
    double shadeShift = 0.22; // shadow band depth, relative to the shape's smaller extent
    double lightShift = 0.16; // highlight band depth
    double lightAlpha = 0.7;
};

class Painter
{
public:
    explicit Painter(const Canvas& canvas, Style style = {});
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* Cr() const { return mCr; }
    const Style& GetStyle() const { return mStyle; }
    void SetLine(double width) { mStyle.line = width; }

    // Transform stack (cairo's): Save/Restore around Translate, Rotate (radians) and Scale.
    void Save() { cairo_save(mCr); }
    void Restore() { cairo_restore(mCr); }
    void Translate(double x, double y) { cairo_translate(mCr, x, y); }
    void Rotate(double radians) { cairo_rotate(mCr, radians); }
    void Scale(double sx, double sy) { cairo_scale(mCr, sx, sy); }

    // A cel-shaded body: base fill, a cool shadow band on the lower right, a warm highlight band on
    // the upper left, then the outline.
    void Body(const PathFn& path, const Material& m, bool outline = true);
    // A flat fill in one colour with optional outline (details: eyes, bands, stitches).
    void Flat(const PathFn& path, Rgb colour, double alpha = 1.0);
    void Stroke(const PathFn& path, Rgb colour, double width, double alpha = 1.0);
    // A small glossy spot (metal, gems, eyes).
    void Gloss(double x, double y, double r, double alpha = 0.85);
    // A soft elliptic ground shadow.
    void Shadow(double cx, double cy, double rx, double ry, double alpha = 0.32);
    // A soft additive-looking glow (light sources, magic).
    void Glow(double cx, double cy, double r, Rgb colour, double alpha);
    // An upright cylinder in the three-quarter view (plinths, towers, wells, stumps): the base ellipse
    // centred at (cx, baseY) with radii rx, ry, the top face `height` above it.
    void Cylinder(double cx, double baseY, double rx, double ry, double height, const Material& side,
                  const Material& top);
    // A four-pointed sparkle.
    void Sparkle(double cx, double cy, double r, Rgb colour, double alpha);

private:
    cairo_t* mCr;
    Style mStyle;
};

// Path builders.
PathFn Ellipse(double cx, double cy, double rx, double ry);
PathFn Circle(double cx, double cy, double r);
PathFn RoundRect(double x, double y, double w, double h, double r);
PathFn Polygon(std::vector<Pt> pts);
// A smooth closed curve through the points (Catmull-Rom turned into Bezier segments).
PathFn Blob(std::vector<Pt> pts);
// A limb: a capsule from a to b with radii ra and rb.
PathFn Limb(Pt a, Pt b, double ra, double rb);

constexpr double kPi = 3.14159265358979323846;
} // namespace art
