/*
 * Paints the game's title card as vector art with cairo. DrawLogo paints a starry sky, the
 * floating island, the keep, the gem with its light beams and the gold title, each layer over the
 * last, into a kLogoWidth by kLogoHeight canvas. DrawGem derives every coordinate from its centre
 * and width, so the icon art can draw the same stone at another place and size. The title is built
 * from FreeType glyph outlines that TextPath turns into cairo paths; it is measured once and then
 * drawn centred. WriteLogo saves the card as a PNG under logo/ and writes the one-line splash list
 * that names it.
 */
#include "LogoArt.h"

#include "Painter.h"
#include "Palette.h"
#include "PngWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace extras
{
namespace
{
using art::Hex;
using art::kPi;
using art::Mix;
using art::Painter;
using art::Pt;
using art::Rgb;

// Horizontal centre of the card; the sky's glow, the island, keep, gem and title are all placed
// around it.
constexpr double kMidX = kLogoWidth / 2.0;

// The gem of the title, the violet of the game's gem currency: facets shade between these.
constexpr Rgb kGemDeep = Hex(0x3b1577);
constexpr Rgb kGem = Hex(0x9a5ae6);
constexpr Rgb kGemLight = Hex(0xe2c8ff);
constexpr Rgb kGemLine = Hex(0x1d0a3d);
constexpr Rgb kNight = Hex(0x060a18);
constexpr Rgb kLamp = Hex(0xffd36e);

// Alpha defaults to opaque; the star and shadow calls pass their own.
void SetSource(cairo_t* cr, Rgb c, double a = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// A small deterministic generator, so the stars are the same on every build.
struct Lcg
{
    uint32_t state;
    double Next()
    {
        // Linear congruential step modulo 2^32 through unsigned overflow, which is well defined
        // for uint32_t.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value in [0, 1); the largest state gives 16777215 /
        // 16777216, just under 1.
        return (state >> 8) / 16777216.0;
    }
};

void DrawSky(Painter& p)
{
    cairo_t* cr = p.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_radial(kMidX, 290, 30, kMidX, 360, 720);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.17, 0.19, 0.40);
    cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.08, 0.10, 0.23);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, kNight.r, kNight.g, kNight.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A fixed seed, so every build draws the same star field.
    Lcg rng{20261213u};
    // 140 candidates; most that fall in the central ellipse are dropped, so fewer are drawn.
    for (int i = 0; i < 140; ++i)
    {
        const double x = rng.Next() * kLogoWidth;
        const double y = rng.Next() * kLogoHeight;
        const double r = 0.6 + rng.Next() * 1.3;
        const double a = 0.25 + rng.Next() * 0.55;
        // Fewer stars in the middle, where the card's subject glows.
        const double dx = (x - kMidX) / 420.0, dy = (y - 330.0) / 300.0;
        // The extra Next() runs only inside the ellipse, so moving the ellipse shifts every later
        // random draw and changes the whole field.
        if (dx * dx + dy * dy < 1.0 && rng.Next() < 0.8)
            continue;
        SetSource(cr, Mix(Hex(0xfff1c4), Hex(0xb9c8ff), rng.Next()), a);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
        // Radii run from 0.6 to 1.9, so only stars above 1.6 get a sparkle.
        if (r > 1.6)
            p.Sparkle(x, y, r * 4.0, Hex(0xfff1c4), a * 0.8);
    }
}

// The floating island the keep stands on: a grassy top and a rocky underside ending in a point.
void DrawIsland(Painter& p)
{
    // A faint glow under the island, painted first so the rock covers its centre.
    p.Glow(kMidX, 470, 260, Hex(0x7b4fd1), 0.18);
    p.Body(art::Blob({{318, 452},
                      {350, 478},
                      {398, 500},
                      {440, 530},
                      {492, 548},
                      {528, 552},
                      {568, 532},
                      {622, 506},
                      {676, 478},
                      {706, 452},
                      {kMidX, 470}}),
           art::mat::kStoneDark);
    // Strata of the rock.
    p.Stroke(art::Blob({{380, 490}, {470, 512}, {560, 506}, {650, 484}}), art::mat::kStoneDark.line, 2.0,
             0.45);
    p.Stroke(art::Blob({{450, 528}, {512, 538}, {580, 522}}), art::mat::kStoneDark.line, 2.0, 0.35);
    const art::Material grass = art::Mat(0x79c04a);
    p.Body(art::Ellipse(kMidX, 452, 200, 28), grass);
    // A grass lip hanging over the rock.
    for (int i = 0; i < 18; ++i)
    {
        // 18 lumps from x = 330 to 330 + 17 × 20.6 = 680.2, each set on the lower edge of the
        // grass ellipse (half-width 200, half-height 28).
        const double x = 330 + i * 20.6;
        const double t = (x - kMidX) / 200.0;
        // At the centre t = 0 gives y = 480; past the ellipse's ends |t| > 1 and the max keeps the
        // root at 0, so y = 452.
        const double y = 452 + 28 * std::sqrt(std::max(0.0, 1 - t * t));
        p.Body(art::Ellipse(x, y - 2, 11, 6), grass, false);
    }
    // The outline is stroked after the lumps so the grass edge reads over them.
    p.Stroke(art::Ellipse(kMidX, 452, 200, 28), grass.line, 2.0);
    // Bushes at both ends of the wall.
    const art::Material bush = art::Mat(0x4f9a3c);
    for (const Pt& b : {Pt{352, 452}, Pt{372, 460}, Pt{668, 454}, Pt{650, 462}})
        p.Body(art::Circle(b.x, b.y, 13), bush);
}

// Crenellations along a horizontal top edge: merlons of width w with gaps of the same width.
art::PathFn Battlement(double left, double right, double top, double height, double w)
{
    return [=](cairo_t* cr)
    {
        // Example: Battlement(458, 566, 300, 14, 13) spans 108, giving floor(121 / 26) = 4
        // merlons; span = 4 × 26 − 13 = 91, so x0 = 458 + 17 / 2 = 466.5 and the margins on both
        // sides are 8.5.
        const int merlons = static_cast<int>((right - left + w) / (2 * w));
        const double span = merlons * 2 * w - w;
        const double x0 = left + (right - left - span) / 2;
        for (int i = 0; i < merlons; ++i)
            cairo_rectangle(cr, x0 + i * 2 * w, top - height, w, height + 1);
    };
}

// Two rows of stone joints on a wall face.
void Masonry(Painter& p, double left, double right, double top, double bottom, const art::Material& stone)
{
    cairo_t* cr = p.Cr();
    cairo_save(cr);
    // Clips 2 units inside the wall so the joints stay clear of its outline.
    cairo_rectangle(cr, left + 2, top + 2, right - left - 4, bottom - top - 4);
    cairo_clip(cr);
    SetSource(cr, stone.line, 0.28);
    cairo_set_line_width(cr, 1.5);
    int row = 0;
    // One horizontal joint every 14 units; each row's vertical joints run up through the course
    // above it.
    for (double y = top + 14; y < bottom; y += 14, ++row)
    {
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        // Row starts alternate between left + 10 and left + 22 with joints 24 apart, so the joints
        // of one course fall between those of the next.
        for (double x = left + (row % 2 ? 10 : 22); x < right; x += 24)
        {
            cairo_move_to(cr, x, y - 14);
            cairo_line_to(cr, x, y);
        }
    }
    // All joints go out in one stroke, at one alpha, so crossings are not drawn twice as dark.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Window(Painter& p, double cx, double top, double w, double h)
{
    // A round-topped arch: straight sides up to top + w/2, then a half circle of radius w/2 that
    // peaks at top. Example: Window(p, 490, 322, 18, 30) runs its sides from 352 to 331 and its
    // arc peaks at 322.
    const auto arch = [=](cairo_t* cr)
    {
        cairo_move_to(cr, cx - w / 2, top + h);
        cairo_line_to(cr, cx - w / 2, top + w / 2);
        cairo_arc(cr, cx, top + w / 2, w / 2, kPi, 2 * kPi);
        cairo_line_to(cr, cx + w / 2, top + h);
        cairo_close_path(cr);
    };
    p.Glow(cx, top + h / 2, w * 2.2, kLamp, 0.35);
    p.Body(arch, art::Mat(kLamp, 0.3, 0.5));
}

void Pennant(Painter& p, double x, double y, double dir)
{
    // The pole rises 30 units from (x, y); dir of −1 or 1 chooses the side the flag points to.
    p.Stroke(art::Polygon({{x, y}, {x, y - 30}}), Hex(0x3b2a1e), 2.5);
    p.Body(art::Blob({{x, y - 30}, {x + dir * 26, y - 25}, {x + dir * 20, y - 21}, {x, y - 18}}),
           art::mat::kRoofRed);
}

void DrawKeep(Painter& p)
{
    const art::Material& stone = art::mat::kStone;
    const art::Material roof = art::Mat(0x4f7fd9);
    // The wall's and gate's bottom; towers reach 4 below it.
    const double base = 458;

    // The donjon behind the wall.
    p.Body(Battlement(458, 566, 300, 14, 13), stone);
    p.Body(art::RoundRect(456, 298, 112, 100, 3), stone);
    Masonry(p, 456, 568, 298, 398, stone);
    Window(p, 490, 322, 18, 30);
    Window(p, 534, 322, 18, 30);

    // The curtain wall with its gate.
    p.Body(Battlement(404, 620, 376, 12, 12), stone);
    p.Body(art::RoundRect(402, 374, 220, base - 374, 3), stone);
    Masonry(p, 402, 622, 374, base, stone);
    // Gate: 48 wide, straight sides up to base − 34, a half circle of radius 24 peaking at base −
    // 58.
    const auto gate = [=](cairo_t* cr)
    {
        cairo_move_to(cr, kMidX - 24, base);
        cairo_line_to(cr, kMidX - 24, base - 34);
        cairo_arc(cr, kMidX, base - 34, 24, kPi, 2 * kPi);
        cairo_line_to(cr, kMidX + 24, base);
        cairo_close_path(cr);
    };
    p.Body(gate, art::mat::kWoodDark);
    // Plank tops sit at base − 52 in the middle and base − 44.8 at ±12, below the arch, which is
    // near base − 54.8 at ±12.
    for (double x : {kMidX - 12, kMidX, kMidX + 12})
        p.Stroke(art::Polygon({{x, base - 52 + std::abs(x - kMidX) * 0.6}, {x, base}}),
                 art::mat::kWoodDark.line, 1.5, 0.6);
    p.Stroke(art::Polygon({{kMidX - 24, base - 20}, {kMidX + 24, base - 20}}), art::mat::kIron.base, 3.0);
    p.Gloss(kMidX + 8, base - 26, 2.5, 0.8);

    // Round towers at the corners with pointed roofs.
    for (double cx : {396.0, 628.0})
    {
        p.Cylinder(cx, base + 4, 32, 9, 100, stone, stone);
        // The merlon tops land at base − 94, 2 units below the tower's top at base − 96, so the
        // battlement overlaps it.
        p.Body(Battlement(cx - 32, cx + 32, base + 4 - 100 + 2, 10, 10), stone);
        Masonry(p, cx - 32, cx + 32, base - 96, base + 4, stone);
        Window(p, cx, base - 70, 12, 22);
        // The eave sits 6 above the tower top; the roof rises 84 above it to a point and dips 9
        // below it at the centre.
        const double eave = base - 96 - 6;
        p.Body(art::Blob({{cx - 40, eave},
                          {cx - 14, eave - 40},
                          {cx, eave - 84},
                          {cx + 14, eave - 40},
                          {cx + 40, eave},
                          {cx, eave + 9}}),
               roof);
        // Roof tiles: a few curved rows.
        for (int r = 1; r <= 3; ++r)
        {
            const double y = eave - r * 18;
            // half tapers linearly from 40 at the eave to 0 at the apex: rows r = 1, 2, 3 get
            // 31.4, 22.9 and 14.3.
            const double half = 40.0 * (1.0 - r * 18 / 84.0);
            p.Stroke(art::Blob({{cx - half, y}, {cx, y + 5}, {cx + half, y}}), roof.line, 1.5, 0.4);
        }
        // The left tower's flag points left and the right one's right, both away from the centre.
        Pennant(p, cx, eave - 82, cx < kMidX ? -1 : 1);
    }
}

} // namespace

void DrawGem(Painter& p, double cx, double girdleY, double width)
{
    cairo_t* cr = p.Cr();
    // Every height is a fraction of width. In DrawLogo, width 190 at girdle 158 gives w = 95,
    // table at 108.6, pavilion row at 203.6 and culet at 268.2.
    const double w = width / 2;
    const double tableY = girdleY - width * 0.26;
    const double culetY = girdleY + width * 0.58;
    const double midY = girdleY + width * 0.24;

    // Soft beams fanning down from the stone onto the keep below.
    cairo_save(cr);
    // Seven beams around straight down (π/2 with y pointing down), spread by up to 3 × 0.19 = 0.57
    // rad; the centre one is 2.1 × width long, the outer ones 1.74 × width.
    for (int i = -3; i <= 3; ++i)
    {
        const double a = kPi / 2 + i * 0.19;
        const double len = width * (2.1 - 0.12 * std::abs(i));
        cairo_pattern_t* beam =
            cairo_pattern_create_linear(cx, girdleY, cx + std::cos(a) * len, girdleY + std::sin(a) * len);
        cairo_pattern_add_color_stop_rgba(beam, 0.0, 0.85, 0.75, 1.0, 0.16);
        cairo_pattern_add_color_stop_rgba(beam, 1.0, 0.85, 0.75, 1.0, 0.0);
        cairo_set_source(cr, beam);
        cairo_move_to(cr, cx, girdleY);
        // Each beam is a thin wedge ±0.045 rad wide whose gradient fades from 0.16 alpha to
        // nothing.
        cairo_line_to(cr, cx + std::cos(a - 0.045) * len, girdleY + std::sin(a - 0.045) * len);
        cairo_line_to(cr, cx + std::cos(a + 0.045) * len, girdleY + std::sin(a + 0.045) * len);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
    }
    // Restoring drops the beam gradient as the source, so later painting starts from the caller's
    // state.
    cairo_restore(cr);
    p.Glow(cx, girdleY + 10, width * 1.7, Hex(0xb27cff), 0.55);
    p.Glow(cx, girdleY + 10, width * 0.95, Hex(0xe6d4ff), 0.45);

    const std::vector<Pt> girdle = {{cx - w, girdleY},
                                    {cx - w * 0.5, girdleY + 4},
                                    {cx, girdleY + 6},
                                    {cx + w * 0.5, girdleY + 4},
                                    {cx + w, girdleY}};
    const std::vector<Pt> table = {{cx - w * 0.56, tableY},
                                   {cx - w * 0.19, tableY - 5},
                                   {cx + w * 0.19, tableY - 5},
                                   {cx + w * 0.56, tableY}};
    const std::vector<Pt> pavilion = {
        {cx - w * 0.6, midY}, {cx - w * 0.2, midY + 6}, {cx + w * 0.2, midY + 6}, {cx + w * 0.6, midY}};
    const Pt culet{cx, culetY};

    // Facet shade from its centre: light from the upper left, alternating for the cut's sparkle.
    int index = 0;
    // Shade t comes from the facet's centroid: brighter to the left and above the girdle, plus
    // lift. index counts calls, so reordering facets changes which ones get the +0.12 or −0.08
    // alternation.
    const auto facet = [&](std::vector<Pt> pts, double lift)
    {
        double mx = 0, my = 0;
        for (const Pt& q : pts)
            mx += q.x, my += q.y;
        mx /= pts.size();
        my /= pts.size();
        double t = 0.5 - 0.42 * (mx - cx) / w - 0.25 * (my - girdleY) / width + lift;
        t += (index++ % 2 ? 0.12 : -0.08);
        t = std::clamp(t, 0.0, 1.0);
        // t below 0.5 blends deep to mid violet, above it mid to light.
        const Rgb c = t < 0.5 ? Mix(kGemDeep, kGem, t * 2) : Mix(kGem, kGemLight, (t - 0.5) * 2);
        p.Flat(art::Polygon(pts), c);
        p.Stroke(art::Polygon(pts), kGemLight, 1.2, 0.55);
    };
    // Crown: a zig-zag strip between the table and the girdle.
    facet({girdle[0], table[0], girdle[1]}, 0.15);
    // Three pairs of triangles zig-zag between table[i..i+1] and girdle[i+1..i+2].
    for (int i = 0; i < 3; ++i)
    {
        facet({table[i], table[i + 1], girdle[i + 1]}, 0.2);
        facet({table[i + 1], girdle[i + 1], girdle[i + 2]}, 0.15);
    }
    facet({table[3], girdle[4], girdle[3]}, 0.1);
    // Table: the flat top, brightest.
    facet({table[0], table[1], table[2], table[3], {cx + w * 0.4, tableY + 8}, {cx - w * 0.4, tableY + 8}},
          0.35);
    // Pavilion: a strip from the girdle down to the middle row, then fans to the culet.
    facet({girdle[0], girdle[1], pavilion[0]}, -0.2);
    for (int i = 0; i < 3; ++i)
    {
        facet({girdle[i + 1], pavilion[i], pavilion[i + 1]}, -0.25);
        facet({girdle[i + 1], girdle[i + 2], pavilion[i + 1]}, -0.2);
    }
    facet({girdle[3], girdle[4], pavilion[3]}, -0.3);
    // Three fans from the middle row down to the culet close the pavilion.
    for (int i = 0; i < 3; ++i)
        facet({pavilion[i], pavilion[i + 1], culet}, -0.3);
    facet({girdle[0], pavilion[0], culet}, -0.35);
    facet({girdle[4], pavilion[3], culet}, -0.45);

    // The outline around the whole stone, and the girdle's thin band.
    const std::vector<Pt> outline = {girdle[0], table[0], table[1], table[2], table[3], girdle[4], culet};
    p.Stroke(art::Polygon(outline), kGemLine, 3.5);
    p.Stroke(art::Polygon(girdle), kGemLight, 2.0, 0.8);
    cairo_new_path(cr);

    p.Gloss(cx - w * 0.3, tableY + 4, 6, 0.9);
    p.Sparkle(cx - w * 0.36, tableY - 2, 26, Hex(0xffffff), 0.95);
    p.Sparkle(cx + w * 0.62, girdleY + 16, 16, Hex(0xf0e6ff), 0.8);
    p.Sparkle(cx + w * 0.05, culetY - 30, 10, Hex(0xf0e6ff), 0.6);
    // The last two sparkles sit beyond the girdle's ends (±w), twinkling in the air beside the
    // stone.
    p.Sparkle(cx - w * 1.25, girdleY - 40, 12, Hex(0xfff1c4), 0.7);
    p.Sparkle(cx + w * 1.3, tableY - 12, 14, Hex(0xfff1c4), 0.75);
}

namespace
{
// Appends the outline of `text` in `face` at `size` pixels, its baseline starting at (x, y).
// Returns the advance width. Glyph outlines are read directly, so no font cache outlives the call.
double TextPath(cairo_t* cr, FT_Face face, const char* text, double x, double y)
{
    // x and y are the glyph's origin on the card; lastX and lastY keep the current point, which
    // the quadratic-to-cubic conversion needs.
    struct Pen
    {
        cairo_t* cr;
        double x, y;
        double lastX = 0, lastY = 0;
    };
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user)
    {
        auto* pen = static_cast<Pen*>(user);
        // Outline coordinates are 26.6 fixed point, hence / 64; y is subtracted because FreeType's
        // y points up and cairo's down.
        pen->lastX = pen->x + to->x / 64.0;
        pen->lastY = pen->y - to->y / 64.0;
        // Closes the previous contour before each new one starts; cairo ignores the close when
        // there is no current point.
        cairo_close_path(pen->cr);
        cairo_move_to(pen->cr, pen->lastX, pen->lastY);
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user)
    {
        auto* pen = static_cast<Pen*>(user);
        pen->lastX = pen->x + to->x / 64.0;
        pen->lastY = pen->y - to->y / 64.0;
        cairo_line_to(pen->cr, pen->lastX, pen->lastY);
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* pen = static_cast<Pen*>(user);
        const double cx = pen->x + control->x / 64.0, cy = pen->y - control->y / 64.0;
        const double tx = pen->x + to->x / 64.0, ty = pen->y - to->y / 64.0;
        // A quadratic segment as the equivalent cubic.
        cairo_curve_to(pen->cr, pen->lastX + 2.0 / 3.0 * (cx - pen->lastX),
                       pen->lastY + 2.0 / 3.0 * (cy - pen->lastY), tx + 2.0 / 3.0 * (cx - tx),
                       ty + 2.0 / 3.0 * (cy - ty), tx, ty);
        pen->lastX = tx;
        pen->lastY = ty;
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* pen = static_cast<Pen*>(user);
        pen->lastX = pen->x + to->x / 64.0;
        pen->lastY = pen->y - to->y / 64.0;
        cairo_curve_to(pen->cr, pen->x + c1->x / 64.0, pen->y - c1->y / 64.0, pen->x + c2->x / 64.0,
                       pen->y - c2->y / 64.0, pen->lastX, pen->lastY);
        return 0;
    };
    double penX = x;
    FT_UInt previous = 0;
    for (const char* c = text; *c; ++c)
    {
        // Each byte is looked up as its own character code, so only single-byte characters map.
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(*c));
        // Kerning from the previous glyph moves the pen before the next glyph is drawn; unfitted
        // values stay in 26.6 units.
        if (previous && FT_HAS_KERNING(face))
        {
            FT_Vector kern;
            if (!FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &kern))
                penX += kern.x / 64.0;
        }
        // Unhinted outlines keep the font's exact shapes at this size; glyphs that load without an
        // outline add nothing to the path.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            Pen pen{cr, penX, y};
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &pen);
            cairo_close_path(cr);
        }
        penX += face->glyph->advance.x / 64.0;
        previous = glyph;
    }
    // The total advance, used by DrawTitle to centre the title.
    return penX - x;
}

// The name in the display face: gold with a dark rim and a soft shadow, centred on `centreX`.
bool DrawTitle(Painter& p, const std::string& fontFile, double centreX, double baseline, double size)
{
    FT_Library library = nullptr;
    // FreeType returns nonzero on failure.
    if (FT_Init_FreeType(&library))
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face))
    {
        std::cerr << "gemhold_extras: cannot open the font " << fontFile << "\n";
        FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    const char* const title = "Gemhold";
    cairo_t* cr = p.Cr();
    cairo_save(cr);
    cairo_new_path(cr);
    // The first pass only measures at the origin; the path is then cleared.
    const double width = TextPath(cr, face, title, 0, 0);
    cairo_new_path(cr);
    const double x = centreX - width / 2;

    // Shadow: a few widening strokes fake a blur.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Three strokes of widths 28, 22 and 16 at 0.22 alpha, offset by (3, 8), stack darker towards
    // the letters and read as a blurred shadow.
    for (int i = 3; i >= 1; --i)
    {
        TextPath(cr, face, title, x + 3, baseline + 8);
        SetSource(cr, kNight, 0.22);
        cairo_set_line_width(cr, 10.0 + i * 6.0);
        cairo_stroke(cr);
    }
    TextPath(cr, face, title, x, baseline);
    // cairo_stroke consumes the path, so a copy lets the rim, the inner rim and the fill reuse one
    // outline.
    cairo_path_t* path = cairo_copy_path(cr);
    SetSource(cr, Hex(0x1c1228));
    cairo_set_line_width(cr, 14.0);
    cairo_stroke(cr);
    // A gold inner rim closes the face's sketch hatching to a shaded stroke, then the gradient fill.
    cairo_append_path(cr, path);
    SetSource(cr, Hex(0xd98a2b));
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    // The gradient runs from 0.75 × size above the baseline down to the baseline: with size 150 at
    // baseline 672, from 559.5 to 672.
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
    cairo_pattern_add_color_stop_rgb(gold, 0.0, 1.0, 0.97, 0.78);
    cairo_pattern_add_color_stop_rgb(gold, 0.45, 0.98, 0.8, 0.3);
    cairo_pattern_add_color_stop_rgb(gold, 1.0, 0.89, 0.5, 0.16);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_path_destroy(path);
    cairo_restore(cr);

    // The face is freed before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
} // namespace

art::Canvas DrawLogo(const std::string& displayFont)
{
    art::Canvas canvas(kLogoWidth, kLogoHeight);
    art::Style style;
    style.line = 3.0;
    {
        // The painter exists only inside this block, so it is gone before the canvas is returned.
        Painter p(canvas, style);
        DrawSky(p);
        DrawIsland(p);
        DrawKeep(p);
        DrawGem(p, kMidX, 158, 190);
        // A title failure returns a default canvas; WriteLogo treats its zero width as failure.
        if (!DrawTitle(p, displayFont, kMidX, 672, 150))
            return {};
    }
    return canvas;
}

bool WriteLogo(const std::string& binDir, const std::string& displayFont)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(binDir) / "logo";
    std::error_code ec;
    // Directory errors are ignored here; a missing folder shows up as the PNG write failing below.
    fs::create_directories(dir, ec);
    const art::Canvas logo = DrawLogo(displayFont);
    if (logo.Width() == 0 || !art::WritePng(logo, (dir / kLogoImage).string()))
    {
        std::cerr << "gemhold_extras: cannot write the logo into " << dir.string() << "\n";
        return false;
    }
    // One line per splash card: a label (not read by the game), then the images of the card.
    std::ofstream list(fs::path(binDir) / kLogoList, std::ios::binary | std::ios::trunc);
    list << "gemhold;" << kLogoImage << "\n";
    list.close();
    // Checked after close so a failed write or flush is also reported.
    if (!list)
    {
        std::cerr << "gemhold_extras: cannot write " << kLogoList << "\n";
        return false;
    }
    return true;
}
} // namespace extras
