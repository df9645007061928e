/*
 * Paints the particle textures into one grid atlas and records each frame's name and texture
 * rectangle. PaintAtlas gives each painter its own 64-pixel cell, eight per row in list order,
 * with a clip inset by one pixel and a translation, so every painter draws in cell coordinates. It
 * then stores normalized coordinates for the whole cell. The painters draw white or grey shapes
 * with soft alpha from SoftBlob dabs, cairo paths and gradients. Those with irregular shapes draw
 * their jitter from a fixed-seed Dabs generator, so the atlas comes out the same on every run.
 */
#include "FxAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace fx
{
namespace
{
// Side in pixels of each square frame; painters draw in 0..64 with the centre at (32, 32).
constexpr int kCell = 64;
// Frames per atlas row; with the sixteen painters below this gives two rows, a 512 by 128 canvas.
constexpr int kColumns = 8;
constexpr double kPi = 3.14159265358979;

// A small fixed-seed generator: the atlas is the same bytes on every run.
class Dabs
{
public:
    // Each painter builds its own generator from a fixed seed, so its shapes do not depend on what
    // was painted before it.
    explicit Dabs(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
    // A xorshift step on the 32-bit state; the low 24 bits divided by 0x1000000 give a value in
    // [0, 1), never 1.
    double Unit()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return (mState & 0xffffff) / double(0x1000000);
    }
    // Uniform in [a, b); e.g. Range(10, 14) with Unit() at 0.5 gives 12.
    double Range(double a, double b) { return a + (b - a) * Unit(); }

private:
    uint32_t mState;
};

// A round blob whose opacity falls off like a bell curve: the soft edge every painted dab shares.
void SoftBlob(cairo_t* cr, double cx, double cy, double r, double grey, double alpha, double hardness = 1.0)
{
    // Radial gradient from the centre out to radius r, filled over a disc of the same radius.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    for (int i = 0; i <= 10; ++i)
    {
        const double t = i / 10.0;
        // Eleven stops at t = 0, 0.1 ... 1 with opacity alpha * exp(-(2.2 t)^2 / hardness), so a
        // larger hardness keeps more opacity further out: at t = 0.5 it is 0.30 of alpha for
        // hardness 1 and 0.55 for hardness 2.
        const double a = alpha * std::exp(-std::pow(t * 2.2, 2.0) / hardness);
        // The outermost stop is forced fully transparent so the disc shows no edge at r.
        cairo_pattern_add_color_stop_rgba(p, t, grey, grey, grey, i == 10 ? 0.0 : a);
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so the pattern can be released once the fill is
    // done.
    cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr)
{
    // Radius 31 from centre 32 spans 1..63, exactly the area the one-pixel clip leaves.
    SoftBlob(cr, 32, 32, 31, 1.0, 1.0);
}

void Dot(cairo_t* cr)
{
    // A fainter wide halo under a smaller, harder core.
    SoftBlob(cr, 32, 32, 30, 1.0, 0.7);
    SoftBlob(cr, 32, 32, 16, 1.0, 1.0, 2.0);
}

// A streak along +x, so particles turned along their velocity read as fast sparks.
void Spark(cairo_t* cr)
{
    // The save/restore pair keeps the squash local: y scaled by 0.22 turns the radius-31 blob into
    // an ellipse about 62 by 14 pixels.
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_scale(cr, 1.0, 0.22);
    SoftBlob(cr, 0, 0, 31, 1.0, 0.8);
    cairo_restore(cr);
    cairo_save(cr);
    // A thinner, harder core shifted 4 pixels along +x.
    cairo_translate(cr, 36, 32);
    cairo_scale(cr, 1.0, 0.12);
    SoftBlob(cr, 0, 0, 22, 1.0, 1.0, 2.5);
    cairo_restore(cr);
}

// A cumulus puff: a round body with lobes around it, each dab lit from the upper left and greyer
// towards the lower right, with a few bright dabs where the light catches.
void Smoke(cairo_t* cr)
{
    Dabs rnd(11);
    // Grey by position along the diagonal: 1.0 where x + y <= 46, 0.66 where x + y >= 82, linear
    // between; the body at (34, 34) gets about 0.79.
    auto shade = [](double x, double y)
    { return 0.66 + 0.34 * std::clamp(0.5 - (x + y - 64) / 36.0, 0.0, 1.0); };
    SoftBlob(cr, 32, 33, 22, shade(34, 34), 0.6, 1.4);
    for (int i = 0; i < 7; ++i)
    {
        // Seven lobes evenly spaced around the body, each angle jittered by up to 0.3 radians and
        // placed 11..15 pixels out; the 0.85 squashes the ring vertically.
        const double a = i * 2 * kPi / 7 + rnd.Range(-0.3, 0.3), d = rnd.Range(11, 15);
        const double x = 32 + std::cos(a) * d, y = 33 + std::sin(a) * d * 0.85;
        SoftBlob(cr, x, y, rnd.Range(10, 14), shade(x, y), 0.55, 2.4);
    }
    // Five small full-white dabs in the upper left, where the shade is brightest.
    for (int i = 0; i < 5; ++i)
        SoftBlob(cr, rnd.Range(20, 32), rnd.Range(18, 30), rnd.Range(5, 8), 1.0, 0.4, 1.8);
}

void Fog(cairo_t* cr)
{
    Dabs rnd(23);
    // Seven faint, wide, slightly off-white dabs near the centre overlap into a shapeless haze.
    for (int i = 0; i < 7; ++i)
        SoftBlob(cr, rnd.Range(22, 42), rnd.Range(24, 40), rnd.Range(18, 26), rnd.Range(0.85, 1.0), 0.3);
}

// Tongues of flame, tip up: a tall leaning one and two shorter ones at its sides, each drawn as
// shrinking layers so that the core is hot and the rim soft.
void Flame(cairo_t* cr)
{
    // Only adds a path; the caller fills it. The outline is drawn with its tip at (lean, -40) and
    // scaled by width / 16 and height / 40 times s about the anchor (x, y); e.g. the middle tongue
    // at s = 1 reaches up to y = 4.
    auto tongue = [cr](double x, double y, double height, double width, double lean, double s)
    {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, s * width / 16.0, s * height / 40.0);
        cairo_move_to(cr, lean, -40);
        cairo_curve_to(cr, lean * 0.8, -28, 18, -16, 16, 2);
        cairo_curve_to(cr, 15, 14, -15, 14, -16, 2);
        cairo_curve_to(cr, -17, -10, -8, -14, -6, -24);
        cairo_curve_to(cr, -4, -30, lean * 0.8, -32, lean, -40);
        cairo_close_path(cr);
        // cairo keeps path points in device space as they are added, so restoring the transform
        // here does not move the path already built.
        cairo_restore(cr);
    };
    // Twelve layers shrinking from full size to 0.4, each lighter (grey 0.75 to 1.0) and more
    // opaque (0.16 to 0.26), so the smaller layers pile up into a bright core.
    for (int i = 0; i < 12; ++i)
    {
        const double t = i / 11.0, s = 1.0 - 0.6 * t, g = 0.75 + 0.25 * t;
        tongue(22, 46, 24, 9, -4, s);
        tongue(43, 46, 20, 8, 4, s);
        tongue(32, 44, 40, 15, 6, s);
        cairo_set_source_rgba(cr, g, g, g, 0.16 + 0.1 * t);
        // One fill covers the three tongues of this layer together.
        cairo_fill(cr);
    }
}

void Snowflake(cairo_t* cr)
{
    SoftBlob(cr, 32, 32, 26, 1.0, 0.35);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    // Arms are drawn about the centre; the matching translate at the end returns to the cell
    // origin.
    cairo_translate(cr, 32, 32);
    for (int arm = 0; arm < 6; ++arm)
    {
        cairo_save(cr);
        // Six arms 60 degrees apart, each a stroke of length 24 drawn up from the centre.
        cairo_rotate(cr, arm * kPi / 3.0);
        cairo_set_line_width(cr, 3.2);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -24);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.2);
        for (double y : {-11.0, -18.0})
        {
            // The barb pair nearer the centre (y = -11) is 6.5 long and the outer pair at -18 is
            // 4.5; each barb runs out diagonally and away from the centre.
            const double l = y > -12 ? 6.5 : 4.5;
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, -l, y - l);
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, l, y - l);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_translate(cr, -32, -32);
}

// Lens-shaped outline with tips at 32 - 26 s and 32 + 26 s on the centre line, so s scales the
// leaf about the cell centre.
void LeafPath(cairo_t* cr, double s)
{
    cairo_move_to(cr, 32 - 26 * s, 32);
    cairo_curve_to(cr, 32 - 12 * s, 32 - 20 * s, 32 + 14 * s, 32 - 18 * s, 32 + 26 * s, 32);
    cairo_curve_to(cr, 32 + 14 * s, 32 + 18 * s, 32 - 12 * s, 32 + 20 * s, 32 - 26 * s, 32);
    cairo_close_path(cr);
}

void Leaf(cairo_t* cr)
{
    // A slightly larger translucent grey shape, drawn first, shows as a rim around the smaller
    // body drawn over it.
    LeafPath(cr, 1.04);
    cairo_set_source_rgba(cr, 0.8, 0.8, 0.8, 0.45);
    cairo_fill(cr);
    LeafPath(cr, 0.96);
    // Vertical gradient from white at y = 16 to 0.62 grey at y = 48, so the leaf is lit from
    // above.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 16, 0, 48);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.62, 0.62);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 0.8);
    cairo_set_line_width(cr, 1.6);
    // The midrib and three pairs of veins branching from it at x = 20, 30 and 40, all stroked
    // together.
    cairo_move_to(cr, 8, 32);
    cairo_curve_to(cr, 20, 31, 40, 31, 56, 32);
    for (double x : {20.0, 30.0, 40.0})
    {
        cairo_move_to(cr, x, 31.5);
        cairo_line_to(cr, x + 7, 24);
        cairo_move_to(cr, x, 32.5);
        cairo_line_to(cr, x + 7, 40);
    }
    cairo_stroke(cr);
}

// Wings pale in the middle and dark at the rim, so the particle colour shows as the wing colour.
void Butterfly(cairo_t* cr)
{
    // One wing is two nested ellipses: a dark full-size rim, then a gradient body at 0.84 of the
    // radii over it.
    auto wing = [cr](double x, double y, double rx, double ry, double rot)
    {
        for (int layer = 0; layer < 2; ++layer)
        {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rot);
            cairo_scale(cr, rx, ry);
            // A unit circle under the scale becomes the ellipse; it enters the path before the
            // restore, so it keeps the rotated, scaled shape.
            cairo_arc(cr, 0, 0, layer == 0 ? 1.0 : 0.84, 0, 2 * kPi);
            cairo_restore(cr);
            if (layer == 0)
            {
                cairo_set_source_rgba(cr, 0.3, 0.24, 0.24, 1.0);
                cairo_fill(cr);
                continue;
            }
            // Lighter towards the body, a little deeper towards the rim.
            cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 2, 32, 32, 24);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.74, 0.74, 0.74);
            // The pattern is set after the restore, so its centre (32, 32) is the cell centre,
            // where the body lies, for all four wings alike.
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    };
    // side mirrors both the offset and the rotation: the larger upper wings sit at y = 23, the
    // smaller lower ones at y = 42.
    for (int side : {-1, 1})
    {
        wing(32 + side * 13, 23, 14, 11, side * 0.5);
        wing(32 + side * 10, 42, 9, 8, -side * 0.4);
    }
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    // Body: a 2.6 by 14 ellipse over the wings' inner ends.
    cairo_scale(cr, 2.6, 14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.16, 0.12, 0.12, 1.0);
    cairo_fill(cr);
    // The antennae are stroked in the body's dark colour, which is still the current source.
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 31, 19);
    cairo_line_to(cr, 26, 10);
    cairo_move_to(cr, 33, 19);
    cairo_line_to(cr, 38, 10);
    cairo_stroke(cr);
}

void Ring(cairo_t* cr)
{
    // Four strokes on one circle of radius 23, widest and faintest first, so the ring is brightest
    // on its centre line and fades outward; the widest reaches radius 31, just inside the clip.
    const double widths[] = {16, 10, 5, 2.5};
    const double alphas[] = {0.12, 0.22, 0.45, 0.9};
    for (int i = 0; i < 4; ++i)
    {
        cairo_set_line_width(cr, widths[i]);
        cairo_set_source_rgba(cr, 1, 1, 1, alphas[i]);
        cairo_arc(cr, 32, 32, 23, 0, 2 * kPi);
        cairo_stroke(cr);
    }
}

// An ice splinter along +x with a lit and a shaded facet.
void Shard(cairo_t* cr)
{
    // Faint glow behind the splinter.
    SoftBlob(cr, 34, 32, 26, 1.0, 0.3);
    // Upper, bright facet: tip at x = 4, far point at 60, ridge at (36, 22).
    cairo_move_to(cr, 4, 32);
    cairo_line_to(cr, 36, 22);
    cairo_line_to(cr, 60, 32);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    // The lower, darker facet shares the long edge from 4 to 60.
    cairo_move_to(cr, 4, 32);
    cairo_line_to(cr, 60, 32);
    cairo_line_to(cr, 36, 42);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.74, 0.74, 0.74, 0.95);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // A white highlight along the upper facet's edge.
    cairo_move_to(cr, 8, 31);
    cairo_line_to(cr, 36, 23);
    cairo_stroke(cr);
}

void Bubble(cairo_t* cr)
{
    // Nearly clear inside and opaque near the rim: alpha 0.10 at the centre, 0.18 at 0.72 of the
    // radius, 0.85 at 0.92, then 0 at the edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 0, 32, 32, 27);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(p, 0.72, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 0.92, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 32, 32, 27, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // Highlight: a squashed blob, turned and placed at the upper left.
    cairo_translate(cr, 23, 22);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, 1.0, 0.55);
    SoftBlob(cr, 0, 0, 9, 1.0, 1.0, 2.0);
    cairo_restore(cr);
}

// A four-pointed glint: two long thin rays, two short diagonal ones and a bright heart.
void Star(cairo_t* cr)
{
    for (int i = 0; i < 4; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, i * kPi / 4.0);
        // Even i gives the horizontal and vertical rays (radius 31), odd i the diagonals (radius
        // 18), each squeezed thin by the y scale.
        const bool main = i % 2 == 0;
        cairo_scale(cr, 1.0, main ? 0.09 : 0.07);
        SoftBlob(cr, 0, 0, main ? 31 : 18, 1.0, 1.0, 1.8);
        cairo_restore(cr);
    }
    // The heart is drawn last, over the point where the rays cross.
    SoftBlob(cr, 32, 32, 14, 1.0, 0.9);
}

void Rock(cairo_t* cr)
{
    Dabs rnd(37);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 8; ++i)
    {
        // Eight vertices about 45 degrees apart, each jittered by up to 0.25 radians and placed
        // 15..22 pixels from the centre.
        const double a = i * kPi / 4.0 + rnd.Range(-0.25, 0.25), r = rnd.Range(15, 22);
        pts.emplace_back(32 + std::cos(a) * r, 32 + std::sin(a) * r);
    }
    auto path = [&]()
    {
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].first, pts[i].second);
        cairo_close_path(cr);
    };
    path();
    // Diagonal gradient from white at the upper left to 0.45 grey at the lower right.
    cairo_pattern_t* p = cairo_pattern_create_linear(18, 14, 44, 52);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.8, 0.8, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.45, 0.45);
    cairo_set_source(cr, p);
    // fill_preserve keeps the polygon path, so the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.9);
    cairo_stroke(cr);
}

// One arm of a vortex: a tapering spiral stroke; spun particles of it make a swirl.
void Swirl(cairo_t* cr)
{
    // Round caps hide the joins between the separately stroked segments.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Pass 0 lays a wide faint halo and pass 1 a thin bright core over it.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < 40; ++i)
        {
            const double t0 = i / 40.0, t1 = (i + 1) / 40.0;
            auto at = [](double t, double& x, double& y)
            {
                // The spiral turns 1.6 pi radians while its radius shrinks from 27 to 7.
                const double a = t * 1.6 * kPi, r = 27 - 20 * t;
                x = 32 + std::cos(a) * r;
                y = 32 + std::sin(a) * r;
            };
            double x0, y0, x1, y1;
            at(t0, x0, y0);
            at(t1, x1, y1);
            // Each of the 40 segments is stroked alone so that width and alpha can taper along the
            // arm: the halo narrows from 10 to about 3.2 pixels.
            const double w = (pass == 0 ? 10.0 : 4.0) * (1.0 - 0.7 * t0);
            cairo_set_line_width(cr, w);
            cairo_set_source_rgba(cr, 1, 1, 1, (pass == 0 ? 0.22 : 0.9) * (1.0 - 0.5 * t0));
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
        }
    }
}

// A curling tendril with thorns, for rooting vines.
void Vine(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The stem path is built twice because each cairo_stroke uses up the path.
    auto stem = [cr]()
    {
        cairo_move_to(cr, 10, 56);
        cairo_curve_to(cr, 14, 30, 44, 44, 42, 22);
        cairo_curve_to(cr, 41, 10, 26, 10, 28, 20);
    };
    stem();
    // A wide dark stroke first, then a narrower white one on top, which leaves a dark outline.
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 0.9);
    cairo_stroke(cr);
    stem();
    cairo_set_line_width(cr, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 1);
    // Each thorn is a base point and a tip, filled as a triangle whose base runs from x - 2 to x +
    // 2.
    const double thorns[][4] = {{16, 42, 10, 36}, {30, 40, 32, 32}, {42, 32, 50, 30}};
    for (const auto& t : thorns)
    {
        cairo_move_to(cr, t[0] - 2, t[1]);
        cairo_line_to(cr, t[2], t[3]);
        cairo_line_to(cr, t[0] + 2, t[1] + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A frame's name, stored in the atlas description, and the function that paints it.
struct FramePainter
{
    const char* name;
    std::function<void(cairo_t*)> paint;
};
} // namespace

FxAtlas PaintAtlas(const std::string& fileName)
{
    // List order is frame order: index i goes to column i % 8 and row i / 8, and desc.frames
    // follows the same order.
    const std::vector<FramePainter> frames = {
        {"glow", Glow},   {"dot", Dot},        {"spark", Spark}, {"smoke", Smoke},         {"fog", Fog},
        {"flame", Flame}, {"snow", Snowflake}, {"leaf", Leaf},   {"butterfly", Butterfly}, {"ring", Ring},
        {"shard", Shard}, {"bubble", Bubble},  {"star", Star},   {"rock", Rock},           {"swirl", Swirl},
        {"vine", Vine},
    };
    // Rows round up: 16 frames give (16 + 7) / 8 = 2 rows.
    const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
    FxAtlas atlas{art::Canvas(kColumns * kCell, rows * kCell), {}};
    atlas.desc.file = fileName;
    atlas.desc.width = static_cast<uint32_t>(atlas.canvas.Width());
    atlas.desc.height = static_cast<uint32_t>(atlas.canvas.Height());
    cairo_t* cr = cairo_create(atlas.canvas.Surface());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const int x = static_cast<int>(i) % kColumns * kCell, y = static_cast<int>(i) / kColumns * kCell;
        // The save/restore around each painter also drops what the painter leaves set: clip,
        // transform, line cap and source.
        cairo_save(cr);
        // A one-pixel clear border keeps bilinear filtering from bleeding a neighbour into the frame.
        cairo_rectangle(cr, x + 1, y + 1, kCell - 2, kCell - 2);
        cairo_clip(cr);
        // Painters draw in 0..64 cell coordinates.
        cairo_translate(cr, x, y);
        frames[i].paint(cr);
        cairo_restore(cr);
        const float w = static_cast<float>(atlas.desc.width), h = static_cast<float>(atlas.desc.height);
        // Texture coordinates span the whole cell, border included; e.g. frame 9 (ring) sits at
        // (64, 64) on the 512 by 128 canvas, giving u 0.125..0.25 and v 0.5..1.
        atlas.desc.frames.push_back({frames[i].name, static_cast<float>(x) / w, static_cast<float>(y) / h,
                                     static_cast<float>(x + kCell) / w, static_cast<float>(y + kCell) / h});
    }
    cairo_destroy(cr);
    // Flush so that the canvas's pixel data is complete before it is read directly or saved.
    cairo_surface_flush(atlas.canvas.Surface());
    return atlas;
}
} // namespace fx
