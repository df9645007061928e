// The menu screens: the title scene with its menu board, the realm choice, the level map and the
// unlock message. Everything is drawn in the interface's house style: wood boards with gold rims
// around parchment, cel-shaded emblems with dark outlines.

#include "MenuArt.h"

#include "HudShapes.h"
#include "TabArt.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <iostream>

namespace art
{
namespace menu
{
// Lists every id the unlock message has an icon for, in the order BuildUnlockMessageLayout adds
// them: for each tower family 1 to 4, levels 0 to 2 and then branches 1 and 2, followed by five
// spells.
const std::vector<int>& UnlockIds()
{
    // Built once on first call and returned by reference, so all callers share one vector. A tower
    // id splits as family = id / 10000, branch = id / 100 % 100 and level = id % 100. For example,
    // 30100 is family 3, branch 1, level 0. The spell ids 3000 to 3004 are used as indices 0 to 4
    // into SpellNames() when their medals are drawn.
    static const std::vector<int> ids = {10000, 10001, 10002, 10100, 10200, 20000, 20001, 20002, 20100,
                                         20200, 30000, 30001, 30002, 30100, 30200, 40000, 40001, 40002,
                                         40100, 40200, 3000,  3001,  3002,  3003,  3004};
    return ids;
}
} // namespace menu

namespace
{
using namespace menu;

constexpr Style kBoard{3.0, 0.06, 0.05};
constexpr Style kPanel{3.5, 0.025, 0.02};
constexpr Material kPaper = Mat(0xf3e2b8, 0.25, 0.4);

// A small deterministic generator for scattered details (stars, grass tufts).
class Scatter
{
public:
    // The seed fixes the whole sequence, so each seeded generator below scatters its details the
    // same way on every run.
    explicit Scatter(uint32_t seed) : mState(seed) {}
    // Returns a value in [0, 1) from a linear congruential step; the unsigned multiply and add
    // wrap modulo 2^32.
    double Next()
    {
        mState = mState * 1664525u + 1013904223u;
        // Keeps the top 24 bits and divides by 2^24. For seed 0 the first state is 1013904223;
        // shifted right by 8 that is 3960563, and 3960563 / 16777216 ≈ 0.236.
        return (mState >> 8) / 16777216.0;
    }

private:
    uint32_t mState;
};

// Adds a transparent canvas of the box's size at the box's position. The windows take its
// rectangle as a hit area or a text frame.
void AddRect(LayoutBuilder& layout, const std::string& name, Box b)
{
    // An invisible image: only its rectangle is read.
    layout.AddFrame(name, Canvas(b.w, b.h), b.x, b.y);
}

// Paints the whole of `c`'s surface with its top-left corner at (x, y). `alpha` fades it
// uniformly.
void Blit(cairo_t* cr, const Canvas& c, double x, double y, double alpha = 1.0)
{
    cairo_set_source_surface(cr, c.Surface(), x, y);
    cairo_paint_with_alpha(cr, alpha);
}

// Takes ownership of `pattern` and destroys it after filling, so callers pass a freshly created
// one such as Vertical(...). The new path first drops anything left on the context's current path.
void Fill(cairo_t* cr, const PathFn& path, cairo_pattern_t* pattern)
{
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// A vertical linear gradient: stop t = 0 sits at y0 and t = 1 at y1. cairo's default pad extend
// repeats the end colours beyond that range.
cairo_pattern_t* Vertical(double y0, double y1, std::initializer_list<std::pair<double, Rgb>> stops)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    for (const auto& [t, c] : stops)
        cairo_pattern_add_color_stop_rgb(g, t, c.r, c.g, c.b);
    return g;
}

// A wooden board with a parchment face and gold-capped corners, like the in-game menu's.
Canvas Board(int w, int h, const Material& wood = mat::kWood, const Material& paper = kPaper)
{
    // Layers from back to front: a drop shadow offset down and right, the wooden plank inset 4 px,
    // the parchment inset 22 px with its gold edge, and then gold corner caps drawn by a second
    // painter with its own style.
    Canvas c(w, h);
    Painter p(c, kPanel);
    p.Shadow(w / 2.0 + 6, h / 2.0 + 10, w / 2.0, h / 2.0, 0.35);
    shape::Plank(p, 4, 4, w - 8, h - 8, 28, wood);
    p.Body(RoundRect(22, 22, w - 44, h - 44, 18), paper);
    p.Stroke(RoundRect(22, 22, w - 44, h - 44, 18), mat::kGold.base, 2.0);
    Painter trim(c, Style{3.0});
    shape::Corners(trim, w, h, mat::kGold);
    return c;
}

// A cloth banner with forked tails, the caption of a screen is written on it.
Canvas Banner(int w, int h, const Material& cloth)
{
    // The tails are drawn first, so the cloth drawn afterwards covers their inner ends. Only the
    // forked outer parts stay visible.
    Canvas c(w, h);
    Painter p(c, kBoard);
    const Material tails = Mat(Mix(cloth.base, kShadowHue, 0.3));
    const double mid = h / 2.0;
    for (int s = -1; s <= 1; s += 2)
    {
        // For s = -1 the tail sits at x = 30, and for s = 1 at x = w - 30. Each polygon mirrors
        // with s, so its fork points outwards.
        const double x = w / 2.0 + s * (w / 2.0 - 30);
        p.Body(Polygon({{x - s * 40, mid - h * 0.3},
                        {x + s * 28, mid - h * 0.26},
                        {x + s * 12, mid},
                        {x + s * 28, mid + h * 0.32},
                        {x - s * 40, mid + h * 0.28}}),
               tails);
    }
    // Both the top and the bottom edges of the cloth bow upwards by `sag` through their control
    // points, so the strip arches as a whole. The gold lines below follow the same curves, 8 px
    // inside.
    const double l = 40, r = w - 40.0, top = h * 0.12, bottom = h * 0.82, sag = h * 0.1;
    p.Body(
        [=](cairo_t* cr)
        {
            cairo_move_to(cr, l, top);
            cairo_curve_to(cr, l + (r - l) * 0.3, top - sag, l + (r - l) * 0.7, top - sag, r, top);
            cairo_line_to(cr, r, bottom);
            cairo_curve_to(cr, l + (r - l) * 0.7, bottom - sag, l + (r - l) * 0.3, bottom - sag, l, bottom);
            cairo_close_path(cr);
        },
        cloth);
    p.Stroke(
        [=](cairo_t* cr)
        {
            cairo_move_to(cr, l + 8, top + 8);
            cairo_curve_to(cr, l + (r - l) * 0.3, top - sag + 8, l + (r - l) * 0.7, top - sag + 8, r - 8,
                           top + 8);
            cairo_move_to(cr, l + 8, bottom - 8);
            cairo_curve_to(cr, l + (r - l) * 0.3, bottom - sag - 8, l + (r - l) * 0.7, bottom - sag - 8,
                           r - 8, bottom - 8);
        },
        mat::kGold.base, 2.0, 0.9);
    return c;
}

// A dark socket with a gem on its left: the player's gem count is written into it.
// It sits in the bottom row, level with the round buttons; `right` is its right edge.
constexpr Box kGemCounter{0, 667, 196, 58};
// `right` is the counter's right edge in screen pixels. For example, the episode selection passes
// 984, which gives the box {788, 667, 196, 58}.
Box GemCounterBox(int right)
{
    return {right - kGemCounter.w, kGemCounter.y, kGemCounter.w, kGemCounter.h};
}
// The frame the gem count is written into: it starts 56 px in to clear the gem icon and leaves a
// 10 px margin on the right. With right = 984 it is {844, 673, 130, 46}.
Box GemText(int right)
{
    const Box b = GemCounterBox(right);
    return {b.x + 56, b.y + 6, b.w - 66, b.h - 12};
}

Canvas GemCounter()
{
    Canvas c(kGemCounter.w, kGemCounter.h);
    Painter p(c, kBoard);
    shape::Plank(p, 2, 2, kGemCounter.w - 4, kGemCounter.h - 4, 18);
    p.Stroke(RoundRect(6, 6, kGemCounter.w - 12, kGemCounter.h - 12, 14), mat::kGold.base, 1.6, 0.8);
    // The socket starts at x = 50, just right of the gem drawn at x = 28 with size 17. Its inner
    // part is the area that GemText frames.
    shape::Socket(p, 50, 10, kGemCounter.w - 60, kGemCounter.h - 20, 12);
    Painter icon(c, Style{3.0});
    shape::Gem(icon, 28, kGemCounter.h / 2.0 + 1, 17);
    return c;
}

// A round button with a gold ring and a symbol: "back" (an arrow), "upgrade" (a gem over a rising
// chevron: the shop).
Canvas RoundButton(const std::string& kind, int size)
{
    // Both kinds share the same gold ring and face sizes; only the face colour and the symbol
    // differ by `kind`. Any kind other than "back" draws the upgrade symbol.
    Canvas c(size, size);
    Painter p(c, Style{3.2});
    const double m = size / 2.0;
    p.Shadow(m + 2, m + 4, m - 4, m - 4, 0.35);
    p.Body(Circle(m, m - 1, m - 3), mat::kGold);
    p.Body(Circle(m, m - 1, m - 11), kind == "back" ? Mat(0x5a8fd6) : Mat(0x8e5bd1, 0.35, 0.45));
    const Material ink = Mat(0xfff6d8, 0.25, 0.3);
    // Scales the symbols drawn on a 54 px design to the face. For size 88, k = 66 / 54 ≈ 1.22.
    const double k = (size - 22) / 54.0;
    if (kind == "back")
        p.Body(Polygon({{m - 19 * k, m - 1},
                        {m - 2 * k, m - 18 * k},
                        {m - 2 * k, m - 8 * k},
                        {m + 18 * k, m - 8 * k},
                        {m + 18 * k, m + 6 * k},
                        {m - 2 * k, m + 6 * k},
                        {m - 2 * k, m + 16 * k}}),
               ink);
    else
    {
        shape::Gem(p, m - 5 * k, m + 3 * k, 15 * k);
        p.Body(Polygon({{m + 8 * k, m - 6 * k},
                        {m + 17 * k, m - 17 * k},
                        {m + 26 * k, m - 6 * k},
                        {m + 21 * k, m - 6 * k},
                        {m + 21 * k, m + 6 * k},
                        {m + 13 * k, m + 6 * k},
                        {m + 13 * k, m - 6 * k}}),
               Mat(0x8fd14f, 0.3, 0.5));
    }
    return c;
}

// A padlock centred on (cx, cy), `r` about half its height.
void Padlock(Painter& p, double cx, double cy, double r)
{
    // The shackle is stroked twice on the same upper half circle (π to 2π): first a wide dark
    // line, then a narrower steel line. The dark one shows as an outline around it.
    p.Stroke(
        [=](cairo_t* cr)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - 0.15 * r, 0.5 * r, kPi, 2 * kPi);
        },
        mat::kIron.line, 0.34 * r);
    p.Stroke(
        [=](cairo_t* cr)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - 0.15 * r, 0.5 * r, kPi, 2 * kPi);
        },
        mat::kSteel.base, 0.2 * r);
    // The body covers the lower ends of the shackle. The keyhole is a dot and a tapering slot
    // drawn flat on top.
    p.Body(RoundRect(cx - 0.78 * r, cy - 0.15 * r, 1.56 * r, 1.1 * r, 0.18 * r), mat::kGold);
    p.Flat(Circle(cx, cy + 0.25 * r, 0.16 * r), mat::kGold.line);
    p.Flat(Polygon({{cx - 0.07 * r, cy + 0.3 * r},
                    {cx + 0.07 * r, cy + 0.3 * r},
                    {cx + 0.1 * r, cy + 0.65 * r},
                    {cx - 0.1 * r, cy + 0.65 * r}}),
           mat::kGold.line);
}

// ---- the title scene ----

// A pine tree standing on (x, y), `h` tall.
void Pine(Painter& p, double x, double y, double h, const Material& leaves)
{
    // The trunk is drawn first so the three tiers hide its top. For h = 100, tier 0 spans y - 100
    // to y - 51 and is 40 wide; tier 2 spans y - 50 to y - 15 and is 72 wide. Lower tiers are
    // wider and drawn later, so they overlap the ones above.
    p.Body(RoundRect(x - h * 0.05, y - h * 0.2, h * 0.1, h * 0.22, 2), mat::kWoodDark);
    for (int tier = 0; tier < 3; ++tier)
    {
        const double top = y - h + tier * h * 0.25, base = y - h * 0.15 - (2 - tier) * h * 0.18;
        const double half = h * (0.2 + tier * 0.08);
        p.Body(Polygon({{x, top}, {x + half, base}, {x - half, base}}), leaves);
    }
}

// A leafy round tree standing on (x, y).
void RoundTree(Painter& p, double x, double y, double h, const Material& leaves)
{
    p.Body(RoundRect(x - h * 0.07, y - h * 0.4, h * 0.14, h * 0.42, 3), mat::kWoodDark);
    // The crown's blob points all lie above y - 0.34h, so the lower part of the trunk stays
    // visible beneath it.
    p.Body(Blob({{x, y - h},
                 {x + h * 0.38, y - h * 0.86},
                 {x + h * 0.42, y - h * 0.5},
                 {x + h * 0.1, y - h * 0.34},
                 {x - h * 0.3, y - h * 0.38},
                 {x - h * 0.42, y - h * 0.66},
                 {x - h * 0.24, y - h * 0.94}}),
           leaves);
}

// A round tower with a pointed roof: base centre (cx, baseY), radius r, wall height h.
void Tower(Painter& p, double cx, double baseY, double r, double h, const Material& roof, bool flag)
{
    // Draws the stone wall as a cylinder whose ellipse has a vertical radius of 0.3r, giving a
    // seen-from-above look.
    p.Cylinder(cx, baseY, r, r * 0.3, h, mat::kStone, mat::kStoneDark);
    // Courses of stone.
    for (int i = 1; i < 6; ++i)
        p.Stroke(
            [=](cairo_t* cr)
            {
                // The scale turns the unit circle into the wall's ellipse. The negative arc from
                // 0.95π down to 0.05π passes through π/2, the lowest point, so only the front half
                // of each course is stroked. The save/restore keeps the scale from thickening the
                // stroke.
                cairo_save(cr);
                cairo_translate(cr, cx, baseY - h * i / 6.0);
                cairo_scale(cr, r, r * 0.3);
                cairo_new_sub_path(cr);
                cairo_arc_negative(cr, 0, 0, 1, kPi * 0.95, kPi * 0.05);
                cairo_restore(cr);
            },
            mat::kStone.line, 1.0, 0.3);
    const double top = baseY - h;
    // Crenellated rim under the roof.
    p.Body(RoundRect(cx - r - 5, top - 8, 2 * r + 10, 14, 3), mat::kStoneDark);
    // Five merlons, each one fifth of the rim's width minus a 6 px gap, stand on the rim bar.
    for (int i = 0; i < 5; ++i)
        p.Body(RoundRect(cx - r - 5 + i * (2 * r + 10) / 5.0 + 2, top - 16, (2 * r + 10) / 5.0 - 6, 10, 2),
               mat::kStoneDark);
    p.Body(Polygon({{cx - r - 10, top - 10}, {cx, top - r * 2.4}, {cx + r + 10, top - 10}}), roof);
    // Darkens the right half of the roof, from the apex to just right of the centre line, to shade
    // it.
    p.Flat(Polygon({{cx, top - r * 2.4}, {cx + r + 10, top - 10}, {cx + 4, top - 10}}), roof.shade, 0.5);
    // Lit windows.
    for (double wy : {top + h * 0.25, top + h * 0.6})
    {
        p.Glow(cx, wy, 14, Hex(0xffc860), 0.5);
        p.Body(RoundRect(cx - 5, wy - 9, 10, 18, 5), Mat(0xffd86a, 0.2, 0.5));
    }
    if (flag)
    {
        const double fy = top - r * 2.4;
        p.Stroke(Polygon({{cx, fy}, {cx, fy - 34}}), mat::kWoodDark.line, 3);
        p.Body(Blob({{cx + 1, fy - 34},
                     {cx + 28, fy - 30},
                     {cx + 22, fy - 24},
                     {cx + 30, fy - 18},
                     {cx + 1, fy - 20}}),
               Mat(0xd9534f));
    }
}

void Keep(Painter& p)
{
    // Curtain wall between the outer towers.
    p.Body(RoundRect(214, 440, 372, 84, 4), mat::kStone);
    // Fourteen merlons at a 26.5 px pitch run from x = 216 along the 372 px wall that starts at x
    // = 214.
    for (int i = 0; i < 14; ++i)
        p.Body(RoundRect(216 + i * 26.5, 428, 17, 16, 2), mat::kStone);
    for (int row = 1; row < 4; ++row)
        p.Stroke(Polygon({{218, 440 + row * 21.0}, {582, 440 + row * 21.0}}), mat::kStone.line, 1, 0.25);
    // The hall.
    p.Body(RoundRect(316, 318, 168, 170, 4), mat::kStone);
    for (int i = 0; i < 6; ++i)
        p.Body(RoundRect(316 + i * 29, 304, 20, 18, 2), mat::kStone);
    for (int row = 1; row < 7; ++row)
        p.Stroke(Polygon({{320, 318 + row * 24.0}, {480, 318 + row * 24.0}}), mat::kStone.line, 1, 0.22);
    for (double wx : {350.0, 450.0})
    {
        p.Glow(wx, 360, 18, Hex(0xffc860), 0.55);
        p.Body(RoundRect(wx - 7, 346, 14, 28, 7), Mat(0xffd86a, 0.2, 0.5));
    }
    // The central tower, then the side towers in front of the wall.
    Tower(p, 400, 322, 40, 84, mat::kRoofBlue, false);
    // The side towers are drawn after the wall and the hall, so their bases cover the wall's ends.
    // Radius 38 around x = 232 and x = 568 reaches past the wall's edges at 214 and 586.
    Tower(p, 232, 530, 38, 160, mat::kRoofRed, true);
    Tower(p, 568, 530, 38, 160, mat::kRoofRed, true);
    // The gate with its gold trim, lit from inside.
    p.Glow(400, 480, 50, Hex(0xffc860), 0.45);
    p.Body(
        [](cairo_t* cr)
        {
            // The gold arch is 64 px wide (368 to 432). The dark opening at 376 to 424 leaves an 8
            // px gold rim; the portcullis bars at x = 386, 400 and 414 fall inside it.
            cairo_move_to(cr, 368, 524);
            cairo_line_to(cr, 368, 470);
            cairo_arc(cr, 400, 470, 32, kPi, 2 * kPi);
            cairo_line_to(cr, 432, 524);
            cairo_close_path(cr);
        },
        mat::kGold);
    p.Body(
        [](cairo_t* cr)
        {
            cairo_move_to(cr, 376, 524);
            cairo_line_to(cr, 376, 472);
            cairo_arc(cr, 400, 472, 24, kPi, 2 * kPi);
            cairo_line_to(cr, 424, 524);
            cairo_close_path(cr);
        },
        Mat(0x5a3a28, 0.3, 0.2));
    for (double gx : {386.0, 400.0, 414.0})
        p.Stroke(Polygon({{gx, 452}, {gx, 524}}), mat::kIron.base, 2.5);
    // Banners hanging beside the gate.
    for (double bx : {334.0, 446.0})
    {
        p.Body(Polygon({{bx - 12, 400}, {bx + 12, 400}, {bx + 12, 446}, {bx, 436}, {bx - 12, 446}}),
               Mat(0x4f7fd9, 0.35, 0.4));
        shape::Gem(p, bx, 416, 6);
    }
}

// The treasure the keep guards: a great gem on a pedestal with a spill of gems and coins, its top
// facet where the "blik_4" glint flares.
void Treasure(Painter& p, double cx, double cy)
{
    // Draws the coin and gem spill first, then the pedestal and the great gem, so the pedestal
    // covers the spill behind it.
    p.Shadow(cx, cy + 82, 120, 18, 0.35);
    Scatter s(7);
    for (int i = 0; i < 14; ++i)
    {
        // Points are spread around the pedestal on an ellipse flattened to 0.18 of its width,
        // which lays the spill on the ground.
        const double a = s.Next() * 2 * kPi, d = 50 + s.Next() * 60;
        const double x = cx + std::cos(a) * d, y = cy + 80 + std::sin(a) * d * 0.18;
        // Every third item is a coin. Among the others, i % 3 == 1 gives purple and the rest pick
        // by parity. Gems take a third Next() for their size and coins do not, so the sequence
        // depends on this pattern.
        if (i % 3 == 0)
            shape::Coin(p, x, y, 7);
        else
            shape::Gem(p, x, y, 7 + s.Next() * 3,
                       i % 3 == 1 ? mat::kPurple : (i % 2 ? mat::kCrystal : Mat(0xe5484d, 0.35, 0.45)));
    }
    p.Cylinder(cx, cy + 78, 44, 12, 26, mat::kStone, mat::kStone);
    p.Cylinder(cx, cy + 52, 32, 9, 10, mat::kStoneDark, mat::kGold);
    p.Glow(cx, cy, 70, Hex(0xc9a0ff), 0.45);
    // The gem sits at (cx, cy + 6) just below the anchor. With the call's anchor at the "blik_4"
    // effect point (394, 619), the glint falls on its upper facets.
    shape::Gem(p, cx, cy + 6, 36);
}

Canvas TitleScene()
{
    Canvas c(kScreenW, kScreenH);
    Painter p(c, kBoard);
    cairo_t* cr = p.Cr();
    // Dusk: deep blue above, warm light at the horizon behind the keep.
    Fill(cr, RoundRect(0, 0, kScreenW, kScreenH, 0),
         Vertical(0, 470,
                  {{0, Hex(0x27346e)}, {0.45, Hex(0x6e63a8)}, {0.8, Hex(0xe39a8a)}, {1, Hex(0xf7cf8e)}}));
    // The same generator continues below for the grass tufts, so they depend on the 70 stars
    // drawing exactly three values each first.
    Scatter s(11);
    for (int i = 0; i < 70; ++i)
    {
        const double x = s.Next() * kScreenW, y = s.Next() * 220, r = 0.6 + s.Next() * 1.3;
        // Stars fade towards the horizon: y = 0 gives alpha 0.85 and y = 220 gives 0.35.
        p.Flat(Circle(x, y, r), Hex(0xfff6d8), 0.35 + 0.5 * (1 - y / 220));
    }
    // A crescent moon in the free corner of the sky.
    p.Glow(118, 150, 70, Hex(0xfff1c4), 0.35);
    // The disc is drawn into a group, and the offset circle is cut out of it with DEST_OUT,
    // leaving a crescent. Painting the group afterwards keeps the cut from erasing the sky or the
    // glow already on the canvas.
    cairo_push_group(cr);
    p.Body(Circle(118, 150, 30), Mat(0xfff1c4, 0.2, 0.3), false);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_arc(cr, 134, 140, 27, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // The wide warm glow behind the keep is painted before the mountains, so the ranges drawn next
    // cover its lower part.
    p.Glow(400, 430, 260, Hex(0xffd08a), 0.55);
    // Far mountains with snow caps, then two ranges of hills.
    const Material far = Mat(0x7a72b0, 0.3, 0.3), near = Mat(0x5e6a9e, 0.3, 0.3);
    p.Body(Polygon({{-20, 470},
                    {60, 370},
                    {130, 410},
                    {220, 330},
                    {320, 420},
                    {470, 350},
                    {560, 400},
                    {660, 320},
                    {760, 390},
                    {860, 340},
                    {960, 400},
                    {1044, 360},
                    {1044, 470}}),
           far);
    for (const Pt& peak : {Pt{220, 330}, Pt{660, 320}, Pt{860, 340}})
        p.Flat(Polygon({{peak.x, peak.y},
                        {peak.x + 26, peak.y + 30},
                        {peak.x + 8, peak.y + 24},
                        {peak.x - 6, peak.y + 34},
                        {peak.x - 24, peak.y + 27}}),
               Hex(0xf1efff), 0.9);
    p.Body(Blob({{-60, 480},
                 {120, 420},
                 {300, 450},
                 {520, 430},
                 {720, 415},
                 {900, 440},
                 {1090, 420},
                 {1090, 560},
                 {-60, 560}}),
           near);
    // The title scene always uses episode 0's palette.
    const EpisodePalette& summer = Episode(0);
    p.Body(Blob({{-80, 520},
                 {140, 470},
                 {400, 450},
                 {660, 470},
                 {900, 500},
                 {1100, 480},
                 {1100, 800},
                 {-80, 800}}),
           Mat(summer.grassDark, 0.3, 0.3));
    p.Body(Blob({{-80, 600},
                 {160, 560},
                 {400, 530},
                 {640, 556},
                 {860, 600},
                 {1100, 590},
                 {1100, 800},
                 {-80, 800}}),
           Mat(summer.grass, 0.25, 0.35));
    // Trees behind the keep on the hill's shoulders.
    const Material pine = Mat(summer.foliageDark, 0.3, 0.35), leaf = Mat(summer.foliage, 0.3, 0.4);
    // The trees stand at y 520 to 548 and are drawn before Keep, so the keep's towers and wall
    // overlap them.
    for (const auto& [x, y, h] : {std::tuple{120.0, 520.0, 90.0},
                                  {60.0, 540.0, 110.0},
                                  {170.0, 548.0, 80.0},
                                  {640.0, 530.0, 96.0},
                                  {700.0, 548.0, 84.0}})
        Pine(p, x, y, h, pine);
    Keep(p);
    // The road from the gate down to the treasure and off the screen.
    p.Body(
        [](cairo_t* pc)
        {
            // The road leaves the gate between x = 372 and 428, inside the arch's opening. Its two
            // edges widen downhill to 170 to 330 at the bottom, past the screen's edge at 768.
            cairo_move_to(pc, 372, 524);
            cairo_curve_to(pc, 340, 560, 300, 590, 290, 640);
            cairo_curve_to(pc, 280, 690, 220, 720, 170, 770);
            cairo_line_to(pc, 330, 770);
            cairo_curve_to(pc, 360, 720, 330, 690, 336, 650);
            cairo_curve_to(pc, 342, 600, 410, 560, 428, 524);
            cairo_close_path(pc);
        },
        Mat(summer.road, 0.25, 0.3));
    // These round trees are drawn after the road and the keep, so they stand in front of both.
    for (const auto& [x, y, h] : {std::tuple{40.0, 700.0, 150.0},
                                  {150.0, 716.0, 120.0},
                                  {600.0, 690.0, 130.0},
                                  {560.0, 730.0, 110.0}})
        RoundTree(p, x, y, h, leaf);
    for (int i = 0; i < 60; ++i)
    {
        const double x = s.Next() * 660, y = 560 + s.Next() * 160;
        p.Stroke(Polygon({{x, y}, {x + 2, y - 7}, {x + 4, y}}), summer.grassDark, 1.4, 0.6);
    }
    // The treasure is anchored on the main menu's "blik_4" effect point, so the looping glint
    // lands on the great gem.
    Treasure(p, kMenuEffects[3].x, kMenuEffects[3].y);
    return c;
}

// The game's name in the display face, gold with a dark rim, sitting under the two title glints.
Canvas TitleLetters(const std::string& fontFile)
{
    // 170 px tall: the 150 px glyphs sit on baseline 132, which leaves room for the stroke rim and
    // the offset shadow.
    Canvas c(kScreenW, 170);
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // On failure an empty Canvas is returned. BuildMainMenuLayout checks its width and adds no
    // "title" layer. The library is released here only if it was created.
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0)
    {
        std::cerr << "art: cannot open the display font " << fontFile << "\n";
        if (lib)
            FT_Done_FreeType(lib);
        return Canvas();
    }
    // Ownership passes to the cairo face: the user-data destructor below closes the FreeType face
    // and then the library, whenever cairo drops its last reference.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo's font caches may outlive this function, so the face and its library are released with
    // the cairo face, whenever cairo lets go of it.
    struct Freetype
    {
        FT_Library lib;
        FT_Face face;
    };
    // The static key's address only identifies the user-data slot on the cairo face; its contents
    // are never read.
    static const cairo_user_data_key_t kKey{};
    cairo_font_face_set_user_data(cf, &kKey, new Freetype{lib, face},
                                  [](void* data)
                                  {
                                      auto* ft = static_cast<Freetype*>(data);
                                      FT_Done_Face(ft->face);
                                      FT_Done_FreeType(ft->lib);
                                      delete ft;
                                  });
    {
        Painter p(c);
        cairo_t* cr = p.Cr();
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting is switched off, so the outlines and the extents measured below keep their exact
        // unhinted shapes at this large size.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        cairo_set_font_face(cr, cf);
        cairo_set_font_size(cr, 150);
        const char* title = "Gemhold";
        cairo_text_extents_t e;
        cairo_text_extents(cr, title, &e);
        // Shifted right of centre so the glints at (335, 28) and (509, 100) fall on the G and the m.
        const double x = (kScreenW - e.width) / 2 - e.x_bearing + 36, baseline = 132;
        // One path closure serves the shadow, the rims, the fill and the clip below, so all of
        // them trace the same glyph outlines.
        const PathFn letters = [=](cairo_t* pc)
        {
            cairo_move_to(pc, x, baseline);
            cairo_text_path(pc, title);
        };
        // A soft shadow, the dark rim, then the gold face lit from the top.
        p.Save();
        p.Translate(5, 7);
        p.Stroke(letters, Hex(0x1c1228), 14, 0.35);
        p.Restore();
        // The 12 px dark stroke is drawn before the 7 px gold one, so a dark band shows outside
        // the gold line. The fill then covers the inner halves of both.
        p.Stroke(letters, Hex(0x1c1228), 12);
        p.Stroke(letters, mat::kGold.line, 7);
        // The gradient runs from 110 px above the baseline down to the baseline, so the letters
        // turn from pale at their tops to deep gold at their feet.
        Fill(
            cr, letters,
            Vertical(
                baseline - 110, baseline,
                {{0, Hex(0xfff3b8)}, {0.45, mat::kGold.light}, {0.55, mat::kGold.base}, {1, Hex(0xd98f2e)}}));
        // Clipping to the letters limits the light band at baseline - 60 to the glyphs.
        // cairo_new_path clears the glyph path that the clip leaves behind.
        cairo_save(cr);
        letters(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        p.Flat(RoundRect(0, baseline - 60, kScreenW, 6, 0), Hex(0xfff6d8), 0.35);
        cairo_restore(cr);
    }
    // Drops this function's reference to the cairo face. The FreeType objects go when cairo
    // releases its cached references.
    cairo_font_face_destroy(cf);
    return c;
}

// ---- main menu ----

constexpr Box kMenuBoard{664, 150, 340, 560};
constexpr Box kPlay{690, 186, 288, 108};
constexpr int kB1W = 280, kB1H = 66;
const char* const kB1Commands[] = {"shop", "options", "profile", "url", "cloze"};

// Secondary buttons are centred on the board and stacked 74 px apart with an 8 px gap. B1(0) is at
// (694, 316) and B1(4) at (694, 612), ending at 678, inside the board's bottom at 710.
Box B1(int i)
{
    return {kMenuBoard.x + (kMenuBoard.w - kB1W) / 2, 316 + i * 74, kB1W, kB1H};
}

Canvas MenuButton(int w, int h, bool over, bool big)
{
    Canvas c(w, h);
    Painter p(c, Style{3.0, 0.12, 0.1});
    // The big play and ok button is green and the small ones are wood. The "over" variants are
    // lighter, and the same size keeps the normal and over frames on one spot.
    const Material wood = big ? (over ? Mat(0x8fd14f, 0.3, 0.45) : Mat(0x6da544, 0.35, 0.4))
                              : (over ? Mat(0xd9a05a) : mat::kWood);
    shape::Plank(p, 3, 4, w - 6, h - 9, big ? 30 : 22, wood);
    p.Stroke(RoundRect(9, 10, w - 18, h - 21, big ? 24 : 17), over ? mat::kGold.light : mat::kGold.base, 2.0,
             over ? 1.0 : 0.7);
    if (big)
    {
        Painter gems(c, Style{2.4});
        // The gold discs span x = 9 to 39 and w - 39 to w - 9. The play label frame starts 46 px
        // in, so text clears them.
        for (double gx : {24.0, w - 24.0})
        {
            gems.Body(Circle(gx, h / 2.0 - 2, 15), mat::kGold);
            shape::Gem(gems, gx, h / 2.0 - 1.5, 9);
        }
    }
    return c;
}

constexpr Box kGreetPlate{96, 724, 900, 42};

Canvas ProfileStrip()
{
    // 47 px tall: from the strip's top at y = 721 to the screen's bottom edge.
    Canvas c(kScreenW, kScreenH - kProfileStripY);
    Painter p(c, kBoard);
    const int h = c.Height();
    // The plank starts 16 px outside the canvas on the left, right and bottom, so only its top
    // edge and rim show and the strip reads as running off the screen.
    shape::Plank(p, -16, 0, kScreenW + 32, h + 16, 14);
    p.Stroke(RoundRect(-16, 4, kScreenW + 32, h + 16, 12), mat::kGold.base, 1.6, 0.8);
    // The greeting plate's screen y of 724 becomes 3 in strip coordinates, and its 42 px height
    // ends at 45, inside the 47 px strip.
    const double y = kGreetPlate.y - kProfileStripY;
    shape::Socket(p, kGreetPlate.x, y, kGreetPlate.w, kGreetPlate.h, 14);
    // A portrait badge: the strip opens the profiles.
    Painter icon(c, Style{2.6});
    // The badge sits 30 px left of the greeting plate, level with the plate's middle.
    const double bx = kGreetPlate.x - 30, by = y + kGreetPlate.h / 2.0;
    icon.Body(Circle(bx, by, 19), mat::kGold);
    icon.Body(Circle(bx, by, 14), Mat(0x5a8fd6));
    icon.Body(Circle(bx, by - 4, 5.5), kPaper);
    icon.Body(
        [=](cairo_t* cr)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, bx, by + 11, 9, kPi, 2 * kPi);
            cairo_close_path(cr);
        },
        kPaper);
    return c;
}

Canvas MenuBoard()
{
    // Starts from the shared board, then adds the crest and a rule over it.
    Canvas c = Board(kMenuBoard.w, kMenuBoard.h);
    Painter p(c, kPanel);
    // A crest of gems on the top rim and a rule under the big button.
    Painter trim(c, Style{2.6});
    trim.Body(Circle(kMenuBoard.w / 2.0, 14, 16), mat::kGold);
    shape::Gem(trim, kMenuBoard.w / 2.0, 14.5, 10);
    // In board coordinates y = 156 is screen y = 306, between the play button's bottom at 294 and
    // the first small button at 316.
    p.Stroke(Polygon({{60, 156}, {kMenuBoard.w - 60.0, 156}}), mat::kWood.line, 2.0, 0.35);
    return c;
}

// ---- episode selection ----

// A landscape thumbnail of an episode's world.
Canvas Thumbnail(int episode, int width, int height)
{
    // Only episode 1 gets the winter variant (snow, blue roof, snow-capped pines); any other
    // episode gets sun, clouds and round trees.
    Canvas c(width, height);
    const double w = width, h = height;
    Painter p(c, kBoard);
    cairo_t* cr = p.Cr();
    const EpisodePalette& pal = Episode(episode);
    const bool winter = episode == 1;
    Fill(
        cr, RoundRect(0, 0, w, h, 0),
        Vertical(0, h * 0.6,
                 {{0, winter ? Hex(0x8fb4dc) : Hex(0x6fb0e8)}, {1, winter ? Hex(0xe4f0fb) : Hex(0xfff1c4)}}));
    if (winter)
    {
        // Snowflakes are scattered over the whole thumbnail, hills included, since they are drawn
        // before the ground.
        Scatter s(3);
        for (int i = 0; i < 40; ++i)
            p.Flat(Circle(s.Next() * w, s.Next() * h, 1 + s.Next() * 1.5), Hex(0xffffff), 0.85);
    }
    else
    {
        p.Glow(w * 0.78, h * 0.2, 40, Hex(0xfff1a0), 0.9);
        p.Flat(Ellipse(w * 0.25, h * 0.22, 34, 10), Hex(0xffffff), 0.8);
        p.Flat(Ellipse(w * 0.32, h * 0.18, 22, 10), Hex(0xffffff), 0.8);
    }
    p.Body(Polygon({{-10, h * 0.62},
                    {w * 0.18, h * 0.3},
                    {w * 0.34, h * 0.5},
                    {w * 0.55, h * 0.24},
                    {w * 0.8, h * 0.52},
                    {w + 10, h * 0.36},
                    {w + 10, h * 0.62}}),
           Mat(pal.rockDark, 0.3, 0.35));
    for (const Pt& peak : {Pt{w * 0.18, h * 0.3}, Pt{w * 0.55, h * 0.24}})
        p.Flat(Polygon({{peak.x, peak.y},
                        {peak.x + 16, peak.y + 18},
                        {peak.x, peak.y + 13},
                        {peak.x - 15, peak.y + 17}}),
               Hex(0xffffff), 0.9);
    p.Body(Blob({{-40, h * 0.62},
                 {w * 0.3, h * 0.52},
                 {w * 0.7, h * 0.6},
                 {w + 40, h * 0.54},
                 {w + 40, h + 40},
                 {-40, h + 40}}),
           Mat(pal.grassDark, 0.3, 0.3));
    p.Body(Blob({{-40, h * 0.76},
                 {w * 0.4, h * 0.68},
                 {w * 0.8, h * 0.74},
                 {w + 40, h * 0.7},
                 {w + 40, h + 40},
                 {-40, h + 40}}),
           Mat(pal.grass, 0.25, 0.35));
    // A winding road, a river and a little fort.
    p.Body(
        [=](cairo_t* pc)
        {
            // The road starts at 0.44 to 0.5 of the width, by the fort at 0.47, and widens to run
            // off the bottom edge.
            cairo_move_to(pc, w * 0.44, h * 0.68);
            cairo_curve_to(pc, w * 0.3, h * 0.8, w * 0.66, h * 0.86, w * 0.5, h + 4);
            cairo_line_to(pc, w * 0.62, h + 4);
            cairo_curve_to(pc, w * 0.78, h * 0.86, w * 0.4, h * 0.8, w * 0.5, h * 0.68);
            cairo_close_path(pc);
        },
        Mat(pal.road, 0.25, 0.3));
    p.Stroke(
        [=](cairo_t* pc)
        {
            cairo_move_to(pc, -4, h * 0.84);
            cairo_curve_to(pc, w * 0.15, h * 0.8, w * 0.25, h * 0.95, w * 0.38, h + 4);
        },
        pal.water, 7);
    p.Cylinder(w * 0.47, h * 0.69, 12, 4, 30, mat::kStone, mat::kStoneDark);
    p.Body(
        Polygon({{w * 0.47 - 16, h * 0.69 - 30}, {w * 0.47, h * 0.69 - 58}, {w * 0.47 + 16, h * 0.69 - 30}}),
        winter ? mat::kRoofBlue : mat::kRoofRed);
    const Material pine = Mat(pal.foliageDark, 0.3, 0.35), leaf = Mat(pal.foliage, 0.3, 0.4);
    // Each tuple is a position as a fraction of the thumbnail's size plus a tree height in pixels.
    for (const auto& [x, y, s] : {std::tuple{0.12, 0.78, 44.0},
                                  {0.2, 0.86, 52.0},
                                  {0.82, 0.8, 48.0},
                                  {0.9, 0.9, 56.0},
                                  {0.7, 0.66, 30.0}})
    {
        if (winter)
        {
            Pine(p, w * x, h * y, s, pine);
            // A white cap on the top tier: its tip is the pine's apex at y - s.
            p.Flat(Polygon({{w * x, h * y - s},
                            {w * x + s * 0.14, h * y - s * 0.72},
                            {w * x - s * 0.14, h * y - s * 0.72}}),
                   Hex(0xffffff), 0.95);
        }
        else
            RoundTree(p, w * x, h * y, s, leaf);
    }
    return c;
}

constexpr int kPlateInset = 10, kPlateImageH = 300;
// The scroll under each plate that the title is written on.
constexpr int kScrollY = 440, kScrollH = 100;

// Inset 10 px at the sides and 4 px from the top, 300 px tall. For episode 0 that is {253, 151,
// 277, 300}, ending at y = 451, while the click area runs down to 543.
Box PlateImageBox(int i)
{
    const Box hit = EpisodePlate(i);
    // The window writes the episode's title on the scroll below this picture, between the picture's
    // bottom and the scroll's inner rim, so the picture ends well above the click area's bottom.
    return {hit.x + kPlateInset, hit.y + 4, hit.w - 2 * kPlateInset, kPlateImageH};
}

// The episode's plate: a framed thumbnail above a calm parchment field for the episode's title.
Canvas EpisodePlateImage(int episode)
{
    // Uses the same box as the layer is placed at, so the canvas and its layer position always
    // match.
    const Box b = PlateImageBox(episode);
    Canvas c(b.w, b.h);
    Painter p(c, kPanel);
    p.Shadow(b.w / 2.0 + 4, b.h / 2.0 + 8, b.w / 2.0 - 6, b.h / 2.0 - 4, 0.35);
    shape::Plank(p, 4, 4, b.w - 8, b.h - 8, 24, episode == 0 ? mat::kWood : Mat(0x8a6f5e));
    p.Body(RoundRect(18, 18, b.w - 36, b.h - 36, 14), kPaper);
    p.Stroke(RoundRect(18, 18, b.w - 36, b.h - 36, 14), mat::kGold.base, 2.0);
    // The thumbnail is 52 px narrower and 86 px shorter than the plate, which leaves a parchment
    // band below it. On a 277 × 300 plate it is 225 × 214 at (26, 26).
    const Canvas thumb = Thumbnail(episode, b.w - 52, b.h - 86);
    cairo_t* cr = p.Cr();
    // Clips the thumbnail to a rounded rectangle of its own size, so its square corners do not
    // show under the frame strokes.
    cairo_save(cr);
    RoundRect(26, 26, thumb.Width(), thumb.Height(), 10)(cr);
    cairo_clip(cr);
    Blit(cr, thumb, 26, 26);
    cairo_restore(cr);
    p.Stroke(RoundRect(26, 26, thumb.Width(), thumb.Height(), 10), mat::kWood.line, 3.0);
    p.Stroke(RoundRect(29, 29, thumb.Width() - 6, thumb.Height() - 6, 8), mat::kGold.light, 1.4, 0.7);
    Painter trim(c, Style{3.0});
    shape::Corners(trim, b.w, b.h, mat::kGold);
    return c;
}

Canvas EpisodeLock()
{
    // Sized from plate 1's box, since BuildEpisodeSelectLayout places this lock at episode 1's
    // plate.
    const Box b = PlateImageBox(1);
    Canvas c(b.w, b.h);
    Painter p(c, Style{3.0});
    p.Flat(RoundRect(4, 4, b.w - 8, b.h - 8, 24), Hex(0x1c1228), 0.55);
    // Two chains across the plate and the padlock where they cross.
    for (int s = -1; s <= 1; s += 2)
    {
        // For s = -1 the chain runs from the top-left inset corner to the bottom-right one; for s
        // = 1 it runs the other way, so the two cross at the centre.
        const double x0 = b.w / 2.0 - s * (b.w / 2.0 - 10), y0 = 36, x1 = b.w / 2.0 + s * (b.w / 2.0 - 10),
                     y1 = b.h - 36;
        // Thirteen links per chain at equal steps: odd links are solid bars and even ones open
        // rings, each rotated to the chain's direction.
        for (int i = 0; i <= 12; ++i)
        {
            const double t = i / 12.0;
            const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            p.Save();
            p.Translate(x, y);
            p.Rotate(std::atan2(y1 - y0, x1 - x0) + (i % 2 ? kPi / 2 : 0) * 0);
            if (i % 2)
                p.Body(RoundRect(-10, -3, 20, 6, 3), mat::kIron);
            else
                p.Stroke(RoundRect(-11, -6, 22, 12, 6), mat::kIron.line, 5);
            p.Restore();
        }
    }
    // A dark glow where the chains cross sets the padlock apart from them.
    p.Glow(b.w / 2.0, b.h / 2.0, 60, Hex(0x1c1228), 0.5);
    Padlock(p, b.w / 2.0, b.h / 2.0 - 10, 48);
    return c;
}

Canvas EpisodeBackdrop()
{
    // Reuses the title scene as the picture under the veil.
    Canvas c = TitleScene();
    Painter p(c);
    cairo_t* cr = p.Cr();
    // The title scene veiled, so the plates and the caption stand out; darker towards the edges.
    cairo_set_source_rgba(cr, 0.11, 0.08, 0.2, 0.55);
    cairo_paint(cr);
    // A radial vignette: clear within 200 px of the screen's centre, ramping to 0.6 alpha at 700
    // px.
    cairo_pattern_t* v = cairo_pattern_create_radial(512, 384, 200, 512, 384, 700);
    cairo_pattern_add_color_stop_rgba(v, 0, 0.1, 0.06, 0.16, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.06, 0.16, 0.6);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    // A scroll under each plate for its title.
    Painter scroll(c, kBoard);
    // Two scrolls, one under each episode plate, inset 14 px inside each plate's hit box.
    for (int i = 0; i < 2; ++i)
    {
        const Box hit = EpisodePlate(i);
        const double x = hit.x + 14, w = hit.w - 28;
        // The rolled ends are drawn before the paper, so the paper covers their inner halves.
        for (double end : {x + 6, x + w - 6})
            scroll.Body(Ellipse(end, kScrollY + kScrollH / 2.0, 12, kScrollH / 2.0 + 4), mat::kWood);
        scroll.Body(RoundRect(x + 6, kScrollY, w - 12, kScrollH, 10), kPaper);
        scroll.Stroke(RoundRect(x + 12, kScrollY + 6, w - 24, kScrollH - 12, 8), mat::kGold.base, 1.6, 0.7);
    }
    return c;
}

// ---- level selection ----

// An old map: parchment with inked hills, forests, a river and a compass, inside a wooden frame.
Canvas MapBackdrop()
{
    Canvas c(kScreenW, kScreenH);
    Painter p(c, kPanel);
    cairo_t* cr = p.Cr();
    // The plank overshoots the canvas by 20 px on every side, so its rounded edges fall
    // off-screen.
    shape::Plank(p, -20, -20, kScreenW + 40, kScreenH + 40, 0, mat::kWoodDark);
    p.Body(RoundRect(18, 18, kScreenW - 36, kScreenH - 36, 20), Mat(0xecd7a6, 0.2, 0.35));
    cairo_pattern_t* stain = cairo_pattern_create_radial(512, 400, 150, 512, 400, 640);
    cairo_pattern_add_color_stop_rgba(stain, 0, 0.6, 0.45, 0.25, 0);
    cairo_pattern_add_color_stop_rgba(stain, 1, 0.55, 0.38, 0.2, 0.4);
    // The clip to the parchment stays in force through the stain, the ink, the river, the trails
    // and the compass, until the restore after the compass.
    cairo_save(cr);
    RoundRect(18, 18, kScreenW - 36, kScreenH - 36, 20)(cr);
    cairo_clip(cr);
    cairo_set_source(cr, stain);
    cairo_paint(cr);
    cairo_pattern_destroy(stain);
    const Rgb ink = Hex(0x6b4a2e);
    Scatter s(5);
    // Inked hills and little trees scattered over the parchment.
    for (int i = 0; i < 46; ++i)
    {
        // Positions lie in x 40 to 984 and y 40 to 730, inside the parchment. k scales each mark
        // between 0.7 and 1.3.
        const double x = 40 + s.Next() * 944, y = 40 + s.Next() * 690, k = 0.7 + s.Next() * 0.6;
        if (i % 3 == 0)
            p.Stroke(
                [=](cairo_t* pc)
                {
                    cairo_move_to(pc, x - 18 * k, y);
                    cairo_curve_to(pc, x - 8 * k, y - 16 * k, x + 8 * k, y - 16 * k, x + 18 * k, y);
                },
                ink, 1.6, 0.35);
        else
        {
            p.Stroke(Polygon({{x, y - 12 * k}, {x + 6 * k, y}, {x - 6 * k, y}}), ink, 1.3, 0.3);
            p.Stroke(Polygon({{x, y}, {x, y + 4 * k}}), ink, 1.3, 0.3);
        }
    }
    p.Stroke(
        [](cairo_t* pc)
        {
            cairo_move_to(pc, 20, 610);
            cairo_curve_to(pc, 200, 560, 300, 720, 520, 660);
            cairo_curve_to(pc, 700, 610, 820, 700, 1004, 640);
        },
        Hex(0x5f8fb0), 6, 0.35);
    // A dashed trail along each row of levels.
    const double dash[] = {8, 8};
    cairo_save(cr);
    // Nested save/restore: the dash pattern applies only to the trails, while the outer clip
    // remains.
    cairo_set_dash(cr, dash, 2, 0);
    for (int row = 0; row < 3; ++row)
    {
        // The trail goes from the row's first plate to its last. For row 2 the min picks level 19,
        // since the third row holds only six plates (14 to 19).
        const Box a = LevelPlate(row * 7), z = LevelPlate(std::min(row * 7 + 6, kLevels - 1));
        const double y = a.y + a.h / 2.0;
        cairo_move_to(cr, a.x + a.w / 2.0, y);
        // Each move_to starts a new subpath, so all three trails are stroked together by the
        // single stroke below.
        cairo_curve_to(cr, a.x + 300, y - 30, z.x - 200, y + 30, z.x + z.w / 2.0, y);
    }
    cairo_set_source_rgba(cr, 0.54, 0.23, 0.16, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A compass rose in the free corner.
    const double cx = 936, cy = 520;
    p.Stroke(Circle(cx, cy, 34), ink, 1.5, 0.45);
    for (int i = 0; i < 4; ++i)
    {
        // Angle i·π/2; i = 3 is 3π/2, which points up the screen, and that point gets the red ink.
        const double a = i * kPi / 2;
        p.Flat(Polygon({{cx + std::cos(a) * 40, cy + std::sin(a) * 40},
                        {cx + std::cos(a + kPi / 4) * 8, cy + std::sin(a + kPi / 4) * 8},
                        {cx + std::cos(a - kPi / 4) * 8, cy + std::sin(a - kPi / 4) * 8}}),
               i == 3 ? Hex(0x8a3a2a) : ink, 0.55);
    }
    // Ends the parchment clip from above, so the gold rim, the corners, the banner and the rail
    // can reach over the frame.
    cairo_restore(cr);
    p.Stroke(RoundRect(18, 18, kScreenW - 36, kScreenH - 36, 20), mat::kGold.base, 2.0);
    Painter trim(c, Style{3.0});
    shape::Corners(trim, kScreenW, kScreenH, mat::kGold);
    // The title ribbon, and the rail the difficulty tabs stand on.
    const Canvas banner = Banner(860, 100, Mat(0x4f7fd9, 0.35, 0.4));
    // The 860 px ribbon is centred, at x = 82, 16 px from the top.
    Blit(cr, banner, (kScreenW - banner.Width()) / 2.0, 16);
    // The rail starts 40 px left of the first tab's left edge and spans two anchor steps plus one
    // tab width plus 80, so it reaches 40 px past the third tab's right edge.
    shape::Plank(p, kTabFirstAnchorX - kTabWidth / 2.0 - 40, kTabBottom - 2,
                 2 * kTabAnchorStep + kTabWidth + 80, 12, 6, mat::kWoodDark);
    return c;
}

// A level plate: a gold- or wood-rimmed tile whose centre stays calm for the level number.
enum class PlateKind
{
    Super,
    Complete,
    Open,
    Locked
};

Canvas LevelPlateImage(PlateKind kind)
{
    Canvas c(kLevelPlate, kLevelPlate);
    Painter p(c, Style{3.0, 0.08, 0.06});
    const double s = kLevelPlate;
    // The rim is gold for the three-star plate, stone for a locked one, and wood for complete and
    // open ones.
    const Material rim = kind == PlateKind::Super    ? mat::kGold
                         : kind == PlateKind::Locked ? mat::kStoneDark
                                                     : mat::kWood;
    const Material face = kind == PlateKind::Super      ? Mat(0xf2c14e, 0.3, 0.5)
                          : kind == PlateKind::Complete ? Mat(0x5f9a3a, 0.3, 0.35)
                          : kind == PlateKind::Open     ? Mat(0x5a8fd6, 0.3, 0.4)
                                                        : Mat(0x8d8478, 0.3, 0.3);
    p.Shadow(s / 2 + 2, s / 2 + 5, s / 2 - 6, s / 2 - 6, 0.35);
    p.Body(RoundRect(4, 3, s - 10, s - 10, 22), rim);
    p.Body(RoundRect(13, 12, s - 28, s - 28, 15), face);
    p.Stroke(RoundRect(13, 12, s - 28, s - 28, 15),
             kind == PlateKind::Locked ? mat::kStone.light : mat::kGold.light, 1.5, 0.6);
    // Four rivets, one in each corner of the rim.
    for (double x : {12.0, s - 18.0})
        for (double y : {11.0, s - 19.0})
        {
            p.Body(Circle(x, y, 2.8), mat::kIron, false);
            p.Gloss(x - 0.8, y - 0.9, 0.9);
        }
    Painter icon(c, Style{2.6});
    if (kind == PlateKind::Super)
    {
        // No number is written on a three-star plate: a crown takes the centre.
        const double cx = s / 2 - 3, cy = s / 2 - 6;
        icon.Glow(cx, cy, 40, Hex(0xfff1b0), 0.7);
        icon.Body(Polygon({{cx - 26, cy + 16},
                           {cx - 30, cy - 14},
                           {cx - 14, cy},
                           {cx, cy - 22},
                           {cx + 14, cy},
                           {cx + 30, cy - 14},
                           {cx + 26, cy + 16}}),
                  mat::kGold);
        icon.Body(RoundRect(cx - 27, cy + 12, 54, 10, 3), mat::kGold);
        shape::Gem(icon, cx, cy + 2, 7, Mat(0xe5484d, 0.35, 0.45));
        // The outer jewels sit at cy - 16, just above the crown's side points at cy - 14. The
        // middle one sits at cy - 24, just above its central point at cy - 22.
        for (double x : {cx - 30, cx, cx + 30})
            icon.Body(Circle(x, x == cx ? cy - 24 : cy - 16, 3.5), mat::kCrystal);
    }
    else if (kind == PlateKind::Locked)
        Padlock(icon, s / 2 - 3, s / 2 - 10, 22);
    else if (kind == PlateKind::Complete)
    {
        // A small flag in the corner: this level is won.
        icon.Stroke(Polygon({{s - 26, 6}, {s - 26, 30}}), mat::kWoodDark.line, 2.5);
        // The open plate gets no icon, which leaves its whole face free for the number.
        icon.Body(Polygon({{s - 25, 6}, {s - 8, 11}, {s - 25, 17}}), Mat(0xd9534f));
    }
    return c;
}

// The small board under a level plate with three star sockets at kStarStep pixels.
constexpr int kStarSlot = 41; // one star image; they overlap by its margin
// Three sockets 33 px apart plus one slot width: 2 × 33 + 41 = 107 px. The socket centres are at
// 20.5, 53.5 and 86.5.
constexpr int kStarsPlateW = 2 * kStarStep + kStarSlot, kStarsPlateH = 36;

Canvas StarsPlate()
{
    Canvas c(kStarsPlateW, kStarsPlateH);
    Painter p(c, Style{2.4, 0.1, 0.08});
    shape::Plank(p, 2, 2, kStarsPlateW - 4, kStarsPlateH - 4, 14, mat::kWoodDark);
    for (int i = 0; i < 3; ++i)
    {
        // The sockets are spaced kStarStep apart, starting half a slot in. That is where a
        // StarImage placed at the plate's origin, moved kStarStep per star, is centred.
        const double cx = kStarSlot / 2.0 + i * kStarStep, cy = kStarsPlateH / 2.0;
        p.Flat(shape::StarPath(cx, cy + 1, 12), Hex(0x2b1a20), 0.5);
    }
    return c;
}

Canvas StarImage()
{
    // One slot wide and as tall as the plate. Placed at the plate's origin, its star is centred on
    // the first socket.
    Canvas c(kStarSlot, kStarsPlateH);
    Painter p(c, Style{2.2});
    p.Glow(kStarSlot / 2.0, kStarsPlateH / 2.0, 16, Hex(0xffe27a), 0.4);
    shape::Star(p, kStarSlot / 2.0, kStarsPlateH / 2.0 + 1, 14);
    return c;
}

// ---- unlock message ----

constexpr Box kUnlockPanel{182, 110, 660, 548};
constexpr int kMedal = 132;
// Centred horizontally, at x = 446, y = 232, 132 px square.
constexpr Box kMedalBox{(kScreenW - kMedal) / 2, 232, kMedal, kMedal};

// The tower frame an unlock id shows: family (id / 10000), then the level or branch.
std::string TowerFrame(int id)
{
    // For example, 20100 gives branch 1 and the group "tower2_4a"; 30002 gives branch 0 and level
    // 2, so its group is "tower3_3".
    const int family = id / 10000, branch = id / 100 % 100, level = id % 100;
    const std::string suffix = branch == 1 ? "4a" : branch == 2 ? "4b" : std::to_string(level + 1);
    const std::string group = "tower" + std::to_string(family) + "_" + suffix;
    // Turning towers show their resting frame of heading 28 (towards the viewer); the others idle.
    return family == 1 || family == 2 ? group + "/112" : group + "/idle/00";
}

// A medallion: gold ring, sky face, and the unlocked thing inside.
Canvas Medal(int id, const std::vector<const LayoutBuilder*>& towers)
{
    Canvas c(kMedal, kMedal);
    Painter p(c, Style{3.4});
    const double m = kMedal / 2.0, r = m - 12;
    // Ids below 10000 are spells; ids with a nonzero branch digit pair are tower specialisations
    // and get a gold ring.
    const bool spell = id < 10000;
    const bool branch = !spell && id / 100 % 100 != 0;
    p.Glow(m, m, m, Hex(0xfff1b0), 0.6);
    p.Body(Circle(m, m, m - 4), branch ? mat::kGold : Mat(0xd9a05a, 0.3, 0.45));
    cairo_t* cr = p.Cr();
    // The sky gradient fills the face radius r = 54 from its top to its bottom edge, ending in
    // green at the bottom.
    Fill(cr, Circle(m, m, r),
         Vertical(m - r, m + r, {{0, Hex(0x9fd4f5)}, {0.7, Hex(0xe4f2ff)}, {1, Hex(0x8cc152)}}));
    // Clipped to the face, so the tower frame painted next stays inside the ring.
    cairo_save(cr);
    Circle(m, m, r - 1)(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // A spell's icon is drawn over the ring below: its square bezel sits on the medal.
    const Canvas* tower = spell ? nullptr : FindFrame(towers, TowerFrame(id));
    if (tower)
    {
        const Box box = OpaqueBounds(*tower);
        // Fits the frame's opaque box into 0.86 of the face's width (92.9 px) or its height plus
        // 10 (118 px), whichever allows less.
        const double s = std::min(2 * r * 0.86 / box.w, (2 * r + 10) / box.h);
        // Puts the opaque box's horizontal centre at m and its bottom at m + r + 8 = 128. That
        // lies below the clip circle, so the tower's foot is cut off by the ring.
        cairo_translate(cr, m - (box.x + box.w / 2.0) * s, m + r + 8 - (box.y + box.h) * s);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, tower->Surface(), 0, 0);
        // The best filter is set for the resampling when the frame is scaled.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
    }
    else if (!spell)
        std::cerr << "art: tower frame " << TowerFrame(id)
                  << " missing, its unlock icon shows only the medal\n";
    cairo_restore(cr);
    p.Stroke(Circle(m, m, r), mat::kGold.line, 3.0);
    if (spell)
    {
        // The spell icon is drawn after the clip has been restored, so it can reach over the gold
        // ring.
        const Canvas icon = SpellIcon(SpellNames()[static_cast<size_t>(id - 3000)], false, 1.4);
        p.Shadow(m + 2, m + 5, icon.Width() / 2.0, icon.Height() / 2.0, 0.35);
        Blit(cr, icon, m - icon.Width() / 2.0, m - icon.Height() / 2.0);
    }
    // Levels of a tower as pips on the ring, a star for a specialisation.
    if (!spell && !branch)
        for (int i = 0; i <= id % 100; ++i)
            p.Body(Circle(m + (i - (id % 100) / 2.0) * 16, kMedal - 9, 5.5), mat::kGold);
    if (branch)
        shape::Star(p, m, kMedal - 11, 11);
    return c;
}

Canvas UnlockPanel()
{
    // Starts from the shared board at the panel's size, then adds the ribbon, the rays and the
    // inset on top.
    Canvas c = Board(kUnlockPanel.w, kUnlockPanel.h);
    Painter p(c, kPanel);
    cairo_t* cr = p.Cr();
    const Canvas banner = Banner(560, 96, Mat(0x6da544, 0.35, 0.4));
    Blit(cr, banner, (kUnlockPanel.w - banner.Width()) / 2.0, 6);
    // Rays behind the medallion.
    const double cx = kMedalBox.x + kMedal / 2.0 - kUnlockPanel.x,
                 cy = kMedalBox.y + kMedal / 2.0 - kUnlockPanel.y;
    // Sixteen rays every π/8, each a thin wedge of half-angle π/28, reaching 120 px out.
    for (int i = 0; i < 16; ++i)
    {
        const double a = i * kPi / 8, d = kPi / 28;
        p.Flat(Polygon({{cx, cy},
                        {cx + std::cos(a - d) * 120, cy + std::sin(a - d) * 120},
                        {cx + std::cos(a + d) * 120, cy + std::sin(a + d) * 120}}),
               Hex(0xf2c14e), 0.22);
    }
    // The message's inset.
    p.Flat(RoundRect(44, 286, kUnlockPanel.w - 88, 132, 14), kPaper.shade, 0.4);
    p.Stroke(RoundRect(44, 286, kUnlockPanel.w - 88, 132, 14), kPaper.line, 1.5, 0.5);
    return c;
}

// Centred, at x = 342, ending at y = 634, inside the panel's bottom at 658.
constexpr Box kOkButton{(kScreenW - 340) / 2, 548, 340, 86};
} // namespace

LayoutBuilder BuildMainMenuLayout(const std::string& displayFont)
{
    LayoutBuilder l("main_menu");
    l.AddFrame("background", TitleScene(), 0, 0);
    const Canvas title = TitleLetters(displayFont);
    // An empty title means the display font could not be opened; the menu then has no "title"
    // layer.
    if (title.Width() > 0)
        l.AddFrame("title", title, 0, 0);
    l.AddFrame("menu_board", MenuBoard(), kMenuBoard.x, kMenuBoard.y);
    l.AddFrame("profile_strip", ProfileStrip(), 0, kProfileStripY);
    // The normal and over frames share kPlay's position, so swapping them keeps the button in
    // place.
    l.AddFrame("button/b2_normal", MenuButton(kPlay.w, kPlay.h, false, true), kPlay.x, kPlay.y);
    l.AddFrame("button/b2_over", MenuButton(kPlay.w, kPlay.h, true, true), kPlay.x, kPlay.y);
    AddRect(l, "button/b2_play/pos", kPlay);
    // The label frame starts 46 px in on each side, clear of the gem discs at 9 to 39 px from each
    // end.
    AddRect(l, "button/b2_play/label", {kPlay.x + 46, kPlay.y + 6, kPlay.w - 92, kPlay.h - 18});
    // The small buttons share one pair of normal and over images placed at B1(0). Each command
    // then gets its own "pos" and "label" rectangles.
    l.AddFrame("button/b1_normal", MenuButton(kB1W, kB1H, false, false), B1(0).x, B1(0).y);
    l.AddFrame("button/b1_over", MenuButton(kB1W, kB1H, true, false), B1(0).x, B1(0).y);
    for (int i = 0; i < 5; ++i)
    {
        const Box b = B1(i);
        // Layer groups take their names from kB1Commands, so the five names there must match the
        // ones the window reads.
        const std::string group = std::string("button/b1_") + kB1Commands[i];
        AddRect(l, group + "/pos", b);
        AddRect(l, group + "/label", {b.x + 16, b.y + 2, b.w - 32, b.h - 10});
    }
    // The greeting frame sits 8 px inside the plate horizontally and fills the strip's height
    // minus a 2 px margin above and below.
    AddRect(l, "text/greet",
            {kGreetPlate.x + 8, kProfileStripY + 2, kGreetPlate.w - 16, kScreenH - kProfileStripY - 4});
    return l;
}

LayoutBuilder BuildEpisodeSelectLayout()
{
    LayoutBuilder l("episode_select");
    l.AddFrame("background", EpisodeBackdrop(), 0, 0);
    l.AddFrame("caption_banner", Banner(860, 108, Mat(0x4f7fd9, 0.35, 0.4)), (kScreenW - 860) / 2, 20);
    // 40 px from the right edge: x = 788.
    const Box gems = GemCounterBox(kScreenW - 40);
    l.AddFrame("gem_counter", GemCounter(), gems.x, gems.y);
    for (int e = 0; e < 2; ++e)
    {
        const Box b = PlateImageBox(e);
        // Layers "plate_thumbs/e1" and "plate_thumbs/e2", numbered from 1 while episodes count
        // from 0.
        l.AddFrame("plate_thumbs/e" + std::to_string(e + 1), EpisodePlateImage(e), b.x, b.y);
    }
    const Box lock = PlateImageBox(1);
    // The lock is a separate layer over episode 2's plate, at that plate's position.
    l.AddFrame("plate_thumbs/e2_lock", EpisodeLock(), lock.x, lock.y);
    l.AddFrame("button/back", RoundButton("back", 88), 40, 650);
    AddRect(l, "text/campaign", {(kScreenW - 720) / 2, 28, 720, 88});
    AddRect(l, "text/gems", GemText(gems.x + gems.w));
    return l;
}

LayoutBuilder BuildLevelSelectLayout()
{
    LayoutBuilder l("level_select");
    l.AddFrame("background", MapBackdrop(), 0, 0);
    // Leaves room for the upgrade button: its left edge at 896 minus a 16 px gap gives the
    // counter's right edge at 880.
    const Box gems = GemCounterBox(kScreenW - 40 - 88 - 16);
    l.AddFrame("gem_counter", GemCounter(), gems.x, gems.y);
    const Box first = LevelPlate(0);
    // Each plate kind is one frame at the first level's box.
    l.AddFrame("plate/super", LevelPlateImage(PlateKind::Super), first.x, first.y);
    l.AddFrame("plate/complete", LevelPlateImage(PlateKind::Complete), first.x, first.y);
    l.AddFrame("plate/incomplete", LevelPlateImage(PlateKind::Open), first.x, first.y);
    l.AddFrame("plate/locked", LevelPlateImage(PlateKind::Locked), first.x, first.y);
    // Centres the 107 px stars plate under the 110 px level plate (x = 78) and lets it overlap the
    // plate's bottom by 20 px (y = 278).
    const int starsX = first.x + (first.w - kStarsPlateW) / 2, starsY = first.y + first.h + 16 - kStarsPlateH;
    l.AddFrame("stars_plate/plate", StarsPlate(), starsX, starsY);
    l.AddFrame("stars_plate/star", StarImage(), starsX, starsY);
    // Adds the tab layers with their bottom edge on kTabBottom, the line the tab rail in
    // MapBackdrop is drawn at.
    AddTabLayers(l, kTabBottom);
    l.AddFrame("button/back", RoundButton("back", 88), 40, 652);
    l.AddFrame("button/upgrade", RoundButton("upgrade", 88), kScreenW - 40 - 88, 652);
    AddRect(l, "text/episode", {0, 22, kScreenW, 80});
    AddRect(l, "text/gems", GemText(gems.x + gems.w));
    return l;
}

LayoutBuilder BuildUnlockMessageLayout(const std::vector<const LayoutBuilder*>& towers)
{
    LayoutBuilder l("data/message");
    l.AddFrame("panel", UnlockPanel(), kUnlockPanel.x, kUnlockPanel.y);
    // One medal per unlock id, all at the same box; the message shows the layer named after the
    // unlocked id.
    for (int id : UnlockIds())
        l.AddFrame("icons/id" + std::to_string(id), Medal(id, towers), kMedalBox.x, kMedalBox.y);
    l.AddFrame("button/ok", MenuButton(kOkButton.w, kOkButton.h, false, true), kOkButton.x, kOkButton.y);
    // The caption frame lies over the ribbon drawn at the panel's top, 110 px in from each side.
    AddRect(l, "text/caption", {kUnlockPanel.x + 110, kUnlockPanel.y + 10, kUnlockPanel.w - 220, 84});
    AddRect(l, "text/message", {kUnlockPanel.x + 56, kUnlockPanel.y + 290, kUnlockPanel.w - 112, 124});
    // The word's room: the button's face inside its rim, tall enough for the big font's capitals.
    AddRect(l, "text/button", {kOkButton.x + 44, kOkButton.y + 2, kOkButton.w - 88, kOkButton.h - 12});
    return l;
}
} // namespace art
