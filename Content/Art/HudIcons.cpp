// The HUD's icons: tower buttons of the context menu, the ability marks around them, popups, the
// range circle, the incoming-wave marker, the spot markers and the spell icons.

#include "HudArt.h"
#include "HudShapes.h"
#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace art
{
namespace
{
// Side in pixels of the square tower, upgrade and sell buttons; the centre, ring radius and the
// fixed coordinates in SellButton all assume this 60.
constexpr int kTowerButton = 60;
// Side in pixels of each ability mark; Ability centres its symbol at half of it, so at 11, 11.
constexpr int kAbilityIcon = 22;

// Draws an upward flame whose base point is (cx, by) and whose tip is h above it, leaning slightly
// right; it is 0.42 h wide on each side of cx. An inner core reaches 0.58 h up. For example, the
// burn mark passes by = y + 7 and h = 15 around centre 11: the base sits at 18, the tip at 3, and
// w = 6.3.
void Flame(Painter& p, double cx, double by, double h, const Material& outer, const Material& inner)
{
    const double w = h * 0.42;
    p.Body(Blob({{cx + w * 0.15, by - h},
                 {cx + w * 0.35, by - h * 0.7},
                 {cx + w * 0.95, by - h * 0.42},
                 {cx + w * 0.8, by - h * 0.05},
                 {cx, by},
                 {cx - w * 0.8, by - h * 0.05},
                 {cx - w * 0.95, by - h * 0.38},
                 {cx - w * 0.55, by - h * 0.6},
                 {cx - w * 0.25, by - h * 0.5}}),
           outer);
    p.Body(Blob({{cx + w * 0.1, by - h * 0.58},
                 {cx + w * 0.5, by - h * 0.25},
                 {cx + w * 0.3, by - h * 0.05},
                 {cx - w * 0.3, by - h * 0.05},
                 {cx - w * 0.45, by - h * 0.25}}),
           inner, false);
}

// The tower a button shows: one frame of the tower's layout, scaled into a round badge.
struct TowerIcon
{
    // Name under which the finished button is added to the UI layout.
    const char* icon;
    // Looked up by FindFrame across the tower layouts; when no layout has it, the button is drawn
    // without a tower.
    const char* frame; // layer of the tower layouts
    // Hex colour of the badge face behind the tower.
    uint32_t face;
    // Also picks the gold badge rim and adds the star at the upper right; otherwise dark wood is
    // used.
    bool upgrade; // specialisations wear a gold ring
};

// Twelve buttons, visited in this order by AddHudIcons. The icon numbers do not follow the table
// order; each row simply pairs an icon name with the frame it shows.
const TowerIcon kTowerIcons[] = {
    {"ui/tower_01", "tower1_1/112", 0x9fd27a, false},
    {"ui/tower_03", "tower1_4a/112", 0xb7e07a, true},
    {"ui/tower_02", "tower1_4b/112", 0x9fd2e8, true},
    {"ui/tower_05", "tower2_1/112", 0xa9b7cf, false},
    {"ui/tower_04", "tower2_4a/112", 0xc9a98a, true},
    {"ui/tower_06", "tower2_4b/112", 0xd8a27a, true},
    {"ui/tower_09", "tower3_1/idle/00", 0xf2b27a, false},
    {"ui/tower_11", "tower3_4a/idle/00", 0xf58f6a, true},
    {"ui/tower_10", "tower3_4b/idle/00", 0xaee3f5, true},
    {"ui/tower_08", "tower4_1/idle/00", 0xb9e9f0, false},
    {"ui/tower_12", "tower4_4a/idle/00", 0xf5dc8a, true},
    {"ui/tower_07", "tower4_4b/idle/00", 0xc9b0ec, true},
};

// Builds one tower button. With tower null, only the badge and its ring are drawn. The window is a
// circle of radius r = 22 around (30, 29), clipped one pixel inside.
Canvas TowerButton(const Canvas* tower, const TowerIcon& t)
{
    Canvas c(kTowerButton, kTowerButton);
    Painter p(c, Style{3.0});
    shape::Badge(p, kTowerButton, t.upgrade ? mat::kGold : mat::kWoodDark, Mat(t.face, 0.25, 0.5));
    const double cx = kTowerButton / 2.0, cy = kTowerButton / 2.0 - 1, r = kTowerButton / 2.0 - 8;
    if (tower)
    {
        cairo_t* cr = p.Cr();
        // The save/restore pair keeps the clip and the tower's scale and translation from reaching
        // the ring stroke and the star drawn afterwards.
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
        cairo_clip(cr);
        // The tower fills the badge; the foot of its plinth tucks under the ring.
        const Box box = OpaqueBounds(*tower);
        // The tower's visible part fits 92% of the window's width, or 52 px of height, whichever
        // is tighter. Example: a 80 x 120 box gives min(40.48/80, 52/120) = 0.433, so the tower is
        // drawn about 35 x 52.
        const double s = std::min(2 * r * 0.92 / box.w, (2 * r + 8) / box.h);
        // Centres the box horizontally on cx and puts its bottom edge at cy + r + 6 = 57. That
        // lies below the clip circle's bottom at 50, so the foot of the plinth is cut off by the
        // round window.
        cairo_translate(cr, cx - (box.x + box.w / 2.0) * s, cy + r + 6 - (box.y + box.h) * s);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, tower->Surface(), 0, 0);
        // The tower is usually scaled down several times, and the best filter keeps the reduction
        // smooth.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // The ring is drawn again over the tower so a tall tower tucks under it.
    p.Stroke(Circle(cx, cy, r), (t.upgrade ? mat::kGold : mat::kWoodDark).line, 2.5);
    if (t.upgrade)
        shape::Star(p, kTowerButton - 11, 11, 7);
    return c;
}

// Draws an upgrade button holding `chevrons` upward-pointing gold chevrons. Each one is 20 px tall
// and 30 px wide, and they are stacked 11 px apart.
Canvas UpgradeButton(int chevrons)
{
    Canvas c(kTowerButton, kTowerButton);
    Painter p(c, Style{3.0});
    shape::Badge(p, kTowerButton, mat::kGold, Mat(0x5a8fd6, 0.3, 0.45));
    const double cx = kTowerButton / 2.0;
    // The start row keeps the stack roughly centred. Two chevrons start at 18 and span 18..49. Any
    // other count starts at 13, so three span 13..55.
    const double top = chevrons == 2 ? 18 : 13;
    for (int i = 0; i < chevrons; ++i)
    {
        const double y = top + i * 11;
        // The apex is at (cx, y); the arms drop to y + 13 on the outer edge and y + 20 at the
        // tips, and the notch is at y + 8.
        p.Body(Polygon({{cx, y},
                        {cx + 15, y + 13},
                        {cx + 15, y + 20},
                        {cx, y + 8},
                        {cx - 15, y + 20},
                        {cx - 15, y + 13}}),
               mat::kGold);
    }
    return c;
}

// A red badge with a coin left of centre and a green arrow. The coordinates are fixed for the 60
// px button.
Canvas SellButton()
{
    Canvas c(kTowerButton, kTowerButton);
    Painter p(c, Style{3.0});
    shape::Badge(p, kTowerButton, mat::kWoodDark, Mat(0xd86a5a, 0.3, 0.45));
    shape::Coin(p, 27, 33, 13);
    // An arrow leaving towards the upper right: the tower is given back for coins.
    p.Body(Polygon({{34, 22}, {42, 14}, {39, 11}, {50, 9}, {48, 20}, {45, 17}, {37, 25}}), Mat(0x8fd14f));
    return c;
}

// The tower range circle, 336 px across and meant to be scaled to a range. It is drawn with a
// plain cairo context rather than a Painter.
Canvas RangeCircle()
{
    constexpr int kSize = 336;
    Canvas c(kSize, kSize);
    cairo_t* cr = cairo_create(c.Surface());
    const double m = kSize / 2.0;
    // The radial fill is a cream tint whose alpha rises from 0.08 at the centre to 0.16 at 80% of
    // the radius, then to 0.34 at the rim at radius 165. The disc stays see-through but its edge
    // stands out.
    cairo_pattern_t* g = cairo_pattern_create_radial(m, m, 0, m, m, m - 3);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.85, 0.08);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 0.97, 0.85, 0.16);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.75, 0.34);
    cairo_set_source(cr, g);
    cairo_arc(cr, m, m, m - 3, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Dark rim under a light one: readable on grass, road and snow alike.
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 0.11, 0.07, 0.16, 0.45);
    cairo_arc(cr, m, m, m - 3, 0, 2 * kPi);
    cairo_stroke(cr);
    // The light rim is 2 px wide at radius 164.5, so it covers 163.5..165.5. That lies inside the
    // dark 4 px rim at 161..165 (stroked at 163), leaving dark showing on both sides.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 0.98, 0.88, 0.85);
    cairo_arc(cr, m, m, m - 3.5, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return c;
}

// A small dark disc carrying one ability's symbol.
Canvas Ability(const std::function<void(Painter&, double, double)>& symbol)
{
    // The disc has radius 9.8, leaving 1.2 px for antialiasing at the edge. The symbol callback
    // gets the centre (11, 11) and is drawn over the disc.
    Canvas c(kAbilityIcon, kAbilityIcon);
    Painter p(c, Style{1.6});
    const double m = kAbilityIcon / 2.0;
    p.Body(Circle(m, m, m - 1.2), Mat(0x4a3a5e, 0.3, 0.3));
    symbol(p, m, m);
    return c;
}

// Adds each ability mark as a UI frame. Every lambda draws its symbol relative to the centre (x,
// y) that Ability passes in.
void AddAbilityIcons(LayoutBuilder& ui)
{
    ui.AddFrame(
        "ui/acid_01",
        Ability(
            [](Painter& p, double x, double y)
            {
                p.Body(
                    Blob(
                        {{x, y - 7}, {x + 5, y + 1}, {x + 3.5, y + 5.5}, {x - 3.5, y + 5.5}, {x - 5, y + 1}}),
                    mat::kVenom);
                p.Gloss(x - 1.8, y + 1, 1.3);
            }));
    ui.AddFrame("ui/beam_01", Ability(
                                  [](Painter& p, double x, double y)
                                  {
                                      const Rgb red = Hex(0xff6b5b);
                                      p.Stroke(Circle(x, y, 5.5), red, 2);
                                      // Four spokes at 0°, 90°, 180° and 270° run from radius 3 to
                                      // 8.5, ending inside the 9.8 disc, so ring and spokes read
                                      // as a crosshair.
                                      for (int i = 0; i < 4; ++i)
                                      {
                                          const double a = i * kPi / 2;
                                          p.Stroke(Polygon({{x + std::cos(a) * 3, y + std::sin(a) * 3},
                                                            {x + std::cos(a) * 8.5, y + std::sin(a) * 8.5}}),
                                                   red, 1.8);
                                      }
                                  }));
    ui.AddFrame("ui/aoe_01", Ability(
                                 [](Painter& p, double x, double y)
                                 {
                                     p.Stroke(Circle(x, y, 7.5), Hex(0xffc35a), 1.6, 0.8);
                                     p.Body(shape::StarPath(x, y, 6.5, 0.5), mat::kFire);
                                 }));
    ui.AddFrame("ui/burn_01", Ability([](Painter& p, double x, double y)
                                      { Flame(p, x, y + 7, 15, mat::kEmber, mat::kFire); }));
    ui.AddFrame("ui/dazed_01", Ability(
                                   [](Painter& p, double x, double y)
                                   {
                                       p.Stroke(Ellipse(x, y + 1, 7, 3.5), Hex(0xffe27a), 1.4, 0.9);
                                       shape::Star(p, x - 4, y - 1, 4.2);
                                       shape::Star(p, x + 4.5, y + 2.5, 3.6);
                                   }));
    ui.AddFrame("ui/hammer_01", Ability(
                                    [](Painter& p, double x, double y)
                                    {
                                        p.Body(Limb({x - 5, y + 7}, {x + 2, y - 3}, 1.8, 1.8), mat::kWood);
                                        // The head is translated to the top of the handle and
                                        // turned by π/5. Because the rounded rectangle is centred
                                        // on the origin, it turns about its own centre. Restore
                                        // undoes the transform for the next mark.
                                        p.Save();
                                        p.Translate(x + 2.5, y - 3.5);
                                        p.Rotate(kPi / 5);
                                        p.Body(RoundRect(-5.5, -3.5, 11, 7, 1.5), mat::kSteel);
                                        p.Restore();
                                    }));
    ui.AddFrame("ui/money_01", Ability([](Painter& p, double x, double y) { shape::Coin(p, x, y, 7); }));
    ui.AddFrame("ui/portal_01", Ability(
                                    [](Painter& p, double x, double y)
                                    {
                                        p.Body(Circle(x, y, 7.5), mat::kPurple);
                                        p.Stroke(
                                            [=](cairo_t* cr)
                                            {
                                                // This is an outward spiral whose radius is 1 + 0.75
                                                // t. In steps of 0.2 up to just under 2.6π (41
                                                // points), it winds about 1.3 turns out to a radius
                                                // near 7. The exact t == 0 test works because t
                                                // starts at exactly 0, so only the first point is a
                                                // move_to.
                                                for (double t = 0; t < 2.6 * kPi; t += 0.2)
                                                {
                                                    const double rr = 1 + t * 0.75;
                                                    const double px = x + std::cos(t) * rr,
                                                                 py = y + std::sin(t) * rr;
                                                    if (t == 0)
                                                        cairo_move_to(cr, px, py);
                                                    else
                                                        cairo_line_to(cr, px, py);
                                                }
                                            },
                                            mat::kPurple.light, 1.5);
                                    }));
    ui.AddFrame("ui/wing_01", Ability(
                                  [](Painter& p, double x, double y)
                                  {
                                      // A raised wing: a curved leading edge and scalloped feather tips.
                                      p.Body(Polygon({{x - 6, y + 5},
                                                      {x - 6, y - 1},
                                                      {x - 2, y - 5},
                                                      {x + 8, y - 7},
                                                      {x + 5, y - 3},
                                                      {x + 7, y - 1},
                                                      {x + 3, y + 0.5},
                                                      {x + 5, y + 3},
                                                      {x + 0, y + 3.5},
                                                      {x + 1, y + 6.5}}),
                                             Mat(0xf4f0ff, 0.3, 0.3));
                                      // A single vein line along the wing, drawn over the
                                      // feathers.
                                      p.Stroke(Polygon({{x - 3, y + 1}, {x + 4, y - 4}}), Hex(0x8a86a8), 0.9);
                                  }));
    ui.AddFrame("ui/might_01", Ability([](Painter& p, double x, double y) { shape::Star(p, x, y, 8); }));
    ui.AddFrame("ui/might_02", Ability(
                                   [](Painter& p, double x, double y)
                                   {
                                       shape::Star(p, x - 4, y + 1, 5.8);
                                       shape::Star(p, x + 4, y - 1, 5.8);
                                   }));
}

// A 24 px steel shield with an inset blue field and a highlight at the upper left.
Canvas Shield()
{
    Canvas c(24, 24);
    Painter p(c, Style{2.0});
    p.Body(Blob({{12, 2}, {20.5, 4.5}, {20, 13}, {12, 22}, {4, 13}, {3.5, 4.5}}), mat::kSteel);
    p.Body(Blob({{12, 6}, {16.5, 7.5}, {16, 12.5}, {12, 17.5}, {8, 12.5}, {7.5, 7.5}}), Mat(0x5a8fd6), false);
    p.Gloss(8.5, 7, 1.8);
    return c;
}

// A coin filling the square apart from a 2 px margin; at size 24 its centre is 12 and its radius
// 10.
Canvas CoinIcon(int size)
{
    Canvas c(size, size);
    Painter p(c, Style{2.0});
    shape::Coin(p, size / 2.0, size / 2.0, size / 2.0 - 2);
    return c;
}

Canvas GemIcon(int size)
{
    Canvas c(size, size);
    Painter p(c, Style{2.0});
    // The gem sits half a pixel below the centre.
    shape::Gem(p, size / 2.0, size / 2.0 + 0.5, size / 2.0 - 2);
    return c;
}

// Incoming wave: a round war sign with a skull and two crossed spears, read as "enemies come here".
Canvas WaveHint()
{
    constexpr int kSize = 48;
    Canvas c(kSize, kSize);
    Painter p(c, Style{2.6});
    const double m = kSize / 2.0;
    p.Glow(m, m, m, Hex(0xff8a3c), 0.55);
    // For s = -1 the shaft runs from (41, 41) up to (9, 9), with its steel head at the upper left.
    // For s = +1 it runs from (7, 41) to (39, 9), with its head at the upper right. The two shafts
    // cross at the centre.
    for (int s = -1; s <= 1; s += 2)
    {
        p.Body(Limb({m - s * 17, m + 17}, {m + s * 15, m - 15}, 2, 2), mat::kWood);
        p.Body(Polygon({{m + s * 13, m - 19}, {m + s * 20, m - 20}, {m + s * 19, m - 13}}), mat::kSteel);
    }
    // The red disc, of radius 14.5, is drawn after the spears so it hides their crossing. Only
    // their ends and heads show around it.
    p.Body(Circle(m, m, 14.5), Mat(0xd9483c, 0.35, 0.4));
    p.Stroke(Circle(m, m, 11.5), Hex(0xffd37a), 1.4, 0.9);
    shape::Skull(p, m, m - 0.5, 9.5);
    return c;
}

// A 28 px round marker: a dark wood disc of radius 12.5 with a face disc of radius 9 on it.
// `symbol` receives the centre 14, used for both x and y.
Canvas SpotMarker(const Material& face, const std::function<void(Painter&, double)>& symbol)
{
    constexpr int kSize = 28;
    Canvas c(kSize, kSize);
    Painter p(c, Style{2.0});
    p.Body(Circle(kSize / 2.0, kSize / 2.0, kSize / 2.0 - 1.5), mat::kWoodDark);
    p.Body(Circle(kSize / 2.0, kSize / 2.0, kSize / 2.0 - 5), face);
    symbol(p, kSize / 2.0);
    return c;
}

Canvas RadiusBoost()
{
    return SpotMarker(Mat(0x5a8fd6),
                      [](Painter& p, double m)
                      {
                          p.Stroke(Circle(m, m, 3.2), Hex(0xffffff), 1.6);
                          for (int i = 0; i < 4; ++i)
                          {
                              p.Save();
                              p.Translate(m, m);
                              // Each arrowhead is turned to a diagonal (45°, 135°, 225°, 315°) and
                              // points outward from 5 px to 10 px off the centre.
                              p.Rotate(kPi / 4 + i * kPi / 2);
                              p.Body(Polygon({{5, -3}, {10, 0}, {5, 3}}), Mat(0xfff6d8), false);
                              p.Restore();
                          }
                      });
}

Canvas PowerBoost()
{
    return SpotMarker(
        Mat(0xd9483c),
        [](Painter& p, double m)
        {
            // A sword, point up.
            p.Body(
                Polygon({{m, m - 9}, {m + 2.2, m - 6}, {m + 2.2, m + 3}, {m - 2.2, m + 3}, {m - 2.2, m - 6}}),
                mat::kSteel);
            // The guard crosses the blade's base at m + 2.5, and the leather grip runs on to m +
            // 9.5.
            p.Body(RoundRect(m - 5.5, m + 2.5, 11, 2.6, 1), mat::kGold);
            p.Body(RoundRect(m - 1.3, m + 5, 2.6, 4.5, 1), mat::kLeather);
        });
}

// A coin with a green upward arrow at its upper right. It is written as income.png by
// WriteHudImages rather than added to a layout.
Canvas IncomeIcon()
{
    return SpotMarker(Mat(0x6da544),
                      [](Painter& p, double m)
                      {
                          shape::Coin(p, m - 1.5, m + 1.5, 6.5);
                          p.Body(Polygon({{m + 6, m - 9},
                                          {m + 10.5, m - 3.5},
                                          {m + 7.5, m - 3.5},
                                          {m + 7.5, m + 1},
                                          {m + 4.5, m + 1},
                                          {m + 4.5, m - 3.5},
                                          {m + 1.5, m - 3.5}}),
                                 Mat(0xb8f07a));
                      });
}

// ---- spell icons ----

void SpellBack(Painter& p, uint32_t top, uint32_t bottom)
{
    // Fills only the rounded recess (6, 6, 52 x 52) with a vertical gradient from `top` at y 6 to
    // `bottom` at y 58. Save/restore drops this clip again. The spell drawings use units in which
    // the frame's outer edge reaches 64.
    cairo_t* cr = p.Cr();
    cairo_save(cr);
    RoundRect(6, 6, 52, 52, 8)(cr);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 58);
    const Rgb a = Hex(top), b = Hex(bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Clips all later drawing to the same recess. There is no matching restore here: the clip stays
// until the Restore in SpellIcon, so the art cannot spill onto the bezel.
void ClipArt(Painter& p)
{
    RoundRect(6, 6, 52, 52, 8)(p.Cr());
    cairo_clip(p.Cr());
    cairo_new_path(p.Cr());
}

void SpellFrame(Painter& p)
{
    // A stone bezel with a gold lip: the art sits in a recess.
    cairo_t* cr = p.Cr();
    cairo_save(cr);
    // With the even-odd rule, filling the outer and inner rounded rectangles together paints only
    // the ring between them: the stone bezel.
    RoundRect(1.5, 1.5, 61, 61, 12)(cr);
    RoundRect(6, 6, 52, 52, 8)(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const Material stone = mat::kStoneDark;
    cairo_set_source_rgb(cr, stone.base.r, stone.base.g, stone.base.b);
    cairo_fill(cr);
    cairo_restore(cr);
    // The strokes are layered from back to front: a faint light edge on the bezel, the gold lip on
    // the recess edge, and a dark outer line. Last comes a thin dark line over the gold, which
    // shades its inner side.
    p.Stroke(RoundRect(3.5, 3.5, 57, 57, 10.5), stone.light, 1.5, 0.7);
    p.Stroke(RoundRect(6, 6, 52, 52, 8), mat::kGold.base, 2.0);
    p.Stroke(RoundRect(1.5, 1.5, 61, 61, 12), stone.line, 3.0);
    p.Stroke(RoundRect(6, 6, 52, 52, 8), Hex(0x2a1a20), 1.0, 0.8);
}

void DrawMeteor(Painter& p)
{
    SpellBack(p, 0x2e2260, 0x8a3a6a);
    ClipArt(p);
    for (int i = 0; i < 6; ++i)
        p.Sparkle(10 + i * 8.5, 12 + (i * 7) % 13, 1.8, kLightHue, 0.8);
    // A tapering fiery trail from the upper right, in three heats.
    p.Glow(26, 40, 24, Hex(0xff7a3c), 0.9);
    // The three trail layers shrink toward the rock and get hotter: ember, then fire, then a pale
    // yellow core. Each one is drawn over the last.
    p.Body(Blob({{62, 2}, {46, 22}, {34, 36}, {20, 46}, {16, 34}, {30, 24}}), mat::kEmber, false);
    p.Flat(Blob({{58, 6}, {44, 22}, {32, 35}, {22, 42}, {20, 34}, {32, 26}}), mat::kFire.base);
    p.Flat(Blob({{52, 12}, {40, 25}, {28, 36}, {24, 34}, {34, 26}}), Hex(0xffe27a));
    // The rock, glowing along its leading edge, with magma cracks.
    const Material rock = Mat(0x6a4a42, 0.4, 0.3);
    // The rock is drawn after the trail so it covers the trail's lower end.
    p.Body(Blob({{16, 34}, {27, 31}, {33, 39}, {30, 50}, {18, 52}, {11, 44}}), rock);
    p.Stroke(Polygon({{17, 39}, {22, 43}, {20, 48}}), Hex(0xffb14a), 1.6);
    // The bright outline follows only the rock's upper right edge, the side facing along the
    // trail.
    p.Stroke(Blob({{16, 34}, {27, 31}, {33, 39}, {30, 40}, {25, 35}, {17, 36}}), Hex(0xffd37a), 1.2, 0.9);
}

void DrawFirestorm(Painter& p)
{
    SpellBack(p, 0x5a1e2a, 0xc8502f);
    ClipArt(p);
    p.Glow(32, 52, 30, Hex(0xffb14a), 0.7);
    // The two side flames are drawn first, with their bases on and below the recess bottom, where
    // ClipArt cuts them. The taller, hotter middle flame comes last and overlaps both.
    Flame(p, 18, 58, 30, mat::kEmber, mat::kFire);
    Flame(p, 46, 58, 32, mat::kEmber, mat::kFire);
    Flame(p, 32, 60, 44, mat::kFire, Mat(0xffe27a));
    // Four embers at x 14, 26, 38, 50, alternating between y 14 and 22.
    for (int i = 0; i < 4; ++i)
        p.Flat(Circle(14 + i * 12, 14 + (i % 2) * 8, 1.6), Hex(0xffd37a), 0.9);
}

// A leaf pointing along `angle` (radians) from its stem at (x, y).
void Leaf(Painter& p, double x, double y, double angle, double size)
{
    // A lens-shaped leaf: two mirrored curves from the stem at the origin to the tip at (size, 0).
    // The rotation turns the tip along `angle`. Since y grows downward, a negative angle such as
    // -2.6 points up and to the left.
    p.Save();
    p.Translate(x, y);
    p.Rotate(angle);
    p.Body(
        [=](cairo_t* cr)
        {
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, size * 0.3, -size * 0.45, size * 0.75, -size * 0.35, size, 0);
            cairo_curve_to(cr, size * 0.75, size * 0.35, size * 0.3, size * 0.45, 0, 0);
            cairo_close_path(cr);
        },
        mat::kMoss);
    p.Restore();
}

// A root curling up out of the ground: a chain of tapering segments under one outline.
void Root(Painter& p, const std::vector<Pt>& pts, double r0, const Material& m)
{
    const size_t n = pts.size();
    // The radius tapers linearly over the point count, with a floor of 0.8. With r0 = 5.5 and five
    // points, the points get 5.5, 4.4, 3.3, 2.2 and 1.1. The last point never reaches zero because
    // it divides by n, not n - 1.
    auto radius = [&](size_t i) { return std::max(r0 * (1.0 - double(i) / n), 0.8); };
    // Each pass covers every segment before the next pass starts. The widened outline pass
    // therefore never covers a neighbouring segment's body, and the joints read as one shape. With
    // fewer than two points nothing is drawn.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i + 1 < n; ++i)
        {
            // The third pass draws a thin highlight, 0.3 of the radius wide. It is shifted left by
            // 0.35 of the radius and drawn at alpha 0.7.
            const PathFn seg = pass == 0   ? Limb(pts[i], pts[i + 1], radius(i) + 1.6, radius(i + 1) + 1.6)
                               : pass == 1 ? Limb(pts[i], pts[i + 1], radius(i), radius(i + 1))
                                           : Limb({pts[i].x - radius(i) * 0.35, pts[i].y},
                                                  {pts[i + 1].x - radius(i + 1) * 0.35, pts[i + 1].y},
                                                  radius(i) * 0.3, radius(i + 1) * 0.3);
            p.Flat(seg, pass == 0 ? m.line : pass == 1 ? m.base : m.light, pass == 2 ? 0.7 : 1.0);
        }
}

void DrawRoots(Painter& p)
{
    SpellBack(p, 0x9fd27a, 0x5f7a3a);
    ClipArt(p);
    // A brown mound centred on the bottom edge; the clip cuts its lower half, leaving a hill the
    // roots grow out of.
    p.Body(Ellipse(32, 60, 34, 12), Mat(0x7a5530));
    const Material root = Mat(0xa0703e);
    Root(p, {{14, 58}, {12, 44}, {18, 32}, {14, 22}, {20, 14}}, 5.5, root);
    Root(p, {{50, 58}, {52, 44}, {44, 34}, {48, 22}, {42, 12}}, 5.5, root);
    Root(p, {{32, 60}, {30, 46}, {36, 36}, {32, 26}}, 6.5, root);
    Leaf(p, 17, 30, -2.6, 13);
    Leaf(p, 46, 26, -0.5, 13);
    Leaf(p, 34, 38, 0.2, 11);
    Leaf(p, 13, 46, 2.8, 10);
}

void DrawPlague(Painter& p)
{
    SpellBack(p, 0x3a2a4e, 0x4f5a3a);
    ClipArt(p);
    const Material cloud = Mat(0x9fd14f, 0.3, 0.4);
    p.Glow(32, 34, 28, Hex(0x9fd14f), 0.55);
    // A puffy cloud: one outline round a cluster of puffs.
    const PathFn puffs = [](cairo_t* cr)
    {
        const double c[][3] = {{18, 38, 10}, {30, 28, 13}, {44, 32, 11},
                               {48, 44, 9},  {32, 46, 11}, {16, 48, 7}};
        for (const auto& q : c)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, q[0], q[1], q[2], 0, 2 * kPi);
        }
    };
    // The 5 px outline is stroked first and the body filled over it. That hides the outline's
    // inner half and the seams between puffs, leaving one outline round the whole cluster.
    p.Stroke(puffs, cloud.line, 5.0);
    p.Body(puffs, cloud, false);
    shape::Skull(p, 32, 37, 11);
    // Four small droplets of the same material are scattered near the corners.
    for (const Pt& b : {Pt{12, 58}, Pt{50, 58}, Pt{22, 60}, Pt{56, 20}})
        p.Body(Circle(b.x, b.y, 2.6), cloud);
}

void DrawDrums(Painter& p)
{
    SpellBack(p, 0xf2b24e, 0xb0502f);
    ClipArt(p);
    p.Glow(32, 36, 26, Hex(0xfff1c4), 0.5);
    p.Cylinder(32, 52, 17, 7, 20, mat::kBrick, mat::kCloth);
    // Rope zig-zag round the drum's side.
    std::vector<Pt> rope;
    // Seven rope points run from x 15 to x 49 in steps of about 5.67, alternating between y 36 and
    // 50. They form a zig-zag over the drum's side.
    for (int i = 0; i <= 6; ++i)
        rope.push_back({15 + i * 34.0 / 6, (i % 2 == 0) ? 36.0 : 50.0});
    p.Stroke(
        [rope](cairo_t* cr)
        {
            cairo_move_to(cr, rope[0].x, rope[0].y);
            for (size_t i = 1; i < rope.size(); ++i)
                cairo_line_to(cr, rope[i].x, rope[i].y);
        },
        mat::kCloth.base, 1.8);
    // Two crossed drumsticks come in from the upper corners, each with a cloth-wrapped head at its
    // outer end.
    p.Body(Limb({12, 12}, {30, 30}, 2.2, 2.4), mat::kWood);
    p.Body(Circle(12, 12, 4), mat::kCloth);
    p.Body(Limb({52, 12}, {36, 30}, 2.2, 2.4), mat::kWood);
    p.Body(Circle(52, 12, 4), mat::kCloth);
}

// The cooling look: the same picture in dim grey, so the icon keeps its shape but reads as unusable.
void Desaturate(const Canvas& c)
{
    // The pixels are read as 32-bit words with alpha in the top byte. flush() before reading and
    // mark_dirty() after writing keep cairo in step with the direct edits.
    cairo_surface_flush(c.Surface());
    unsigned char* data = cairo_image_surface_get_data(c.Surface());
    const int stride = c.Stride();
    for (int y = 0; y < c.Height(); ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < c.Width(); ++x)
        {
            const uint32_t v = row[x];
            const uint32_t a = v >> 24;
            // Luminance uses the weights 0.3, 0.59 and 0.11 and is then dimmed to 72%. Opaque
            // white (255) becomes 183.
            const double lum = 0.3 * ((v >> 16) & 0xff) + 0.59 * ((v >> 8) & 0xff) + 0.11 * (v & 0xff);
            // Clamping the grey to alpha keeps the premultiplied colour valid. A fully transparent
            // pixel stays 0 in every channel.
            const uint32_t g = std::min<uint32_t>(a, static_cast<uint32_t>(lum * 0.72));
            row[x] = (a << 24) | (g << 16) | (g << 8) | g;
        }
    }
    cairo_surface_mark_dirty(c.Surface());
}
} // namespace

// Returns the first layer named `name` with a non-empty image, searching the layouts in list
// order. It returns nullptr when no layout has one.
const Canvas* FindFrame(const std::vector<const LayoutBuilder*>& layouts, const std::string& name)
{
    for (const LayoutBuilder* layout : layouts)
        for (const auto& l : layout->Layers())
            if (l.name == name && l.image.Width() > 0)
                return &l.image;
    return nullptr;
}

Box OpaqueBounds(const Canvas& c)
{
    // The minimums start past the far edges and the maximums at -1. Any pixel that passes the test
    // pulls them in.
    int x0 = c.Width(), y0 = c.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.Height(); ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(c.Pixels() + y * c.Stride());
        for (int x = 0; x < c.Width(); ++x)
            if ((row[x] >> 24) > 40)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    // With no pixel above the threshold, the whole canvas is returned.
    if (x1 < 0)
        return {0, 0, c.Width(), c.Height()};
    // The bounds are inclusive, hence the +1. A single counted pixel at (5, 7) gives {5, 7, 1, 1}.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

const std::vector<std::string>& SpellNames()
{
    // Order fixes the order in which WriteHudImages writes the files. Each name must match a
    // branch in SpellIcon.
    static const std::vector<std::string> names = {"meteor", "firestorm", "roots", "plague", "drums"};
    return names;
}

Canvas SpellIcon(const std::string& spell, bool off, double scale)
{
    // The side is the base spell icon size times `scale`, rounded to whole pixels. Painter's Scale
    // then maps the drawing units onto it.
    const int size = static_cast<int>(std::lround(hud::kSpellIcon * scale));
    Canvas c(size, size);
    {
        // The Painter lives in its own block, so it has gone out of scope before Desaturate works
        // on the raw pixels.
        Painter p(c, Style{2.2});
        p.Scale(scale, scale);
        // This Save is paired with the Restore after the art. It removes the clip that ClipArt
        // set, so SpellFrame can draw the bezel outside the recess.
        p.Save();
        if (spell == "meteor")
            DrawMeteor(p);
        else if (spell == "firestorm")
            DrawFirestorm(p);
        else if (spell == "roots")
            DrawRoots(p);
        else if (spell == "plague")
            DrawPlague(p);
        else
            DrawDrums(p);
        p.Restore();
        SpellFrame(p);
    }
    // With `off`, the same icon is greyed; the rest of the picture is drawn identically.
    if (off)
        Desaturate(c);
    return c;
}

namespace
{
// The tutorial's glow around what its hint names: a soft gold halo with a bright ring, drawn
// pulsing and scaled to the thing (128 pixels across at scale 1).
Canvas HintGlow()
{
    // Cairo's default gradient extend pads with the end colours. Inside radius 0.45 m the fill
    // therefore takes the first stop, which is fully transparent.
    constexpr int kSize = 128;
    Canvas c(kSize, kSize);
    cairo_t* cr = cairo_create(c.Surface());
    const double m = kSize / 2.0;
    cairo_pattern_t* g = cairo_pattern_create_radial(m, m, m * 0.45, m, m, m);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.86, 0.35, 0);
    // The 0.55 stop lies at radius 0.45 m + 0.55 × 0.55 m ≈ 0.75 m, about 48 px. That puts the
    // brightest part of the halo just outside the ring at 0.72 m, about 46 px.
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 0.86, 0.35, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.25, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9);
    cairo_arc(cr, m, m, m * 0.72, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return c;
}
} // namespace

// Adds every HUD frame to `ui`; tower buttons take their pictures from `towers`. The coin canvas
// is added twice, under two names.
void AddHudIcons(LayoutBuilder& ui, const std::vector<const LayoutBuilder*>& towers)
{
    ui.AddFrame("ui/hint_glow", HintGlow());
    ui.AddFrame("ui/context_money", CoinIcon(24));
    ui.AddFrame("ui/context_gem", GemIcon(24));
    ui.AddFrame("ui/radius", RangeCircle());
    ui.AddFrame("ui/lvl2", UpgradeButton(2));
    ui.AddFrame("ui/lvl3", UpgradeButton(3));
    ui.AddFrame("ui/sell", SellButton());
    for (const TowerIcon& t : kTowerIcons)
    {
        const Canvas* frame = FindFrame(towers, t.frame);
        // A missing tower frame is only reported. The badge-only button is still added, so its
        // name exists in the layout either way.
        if (!frame)
            std::cerr << "art: tower frame " << t.frame << " missing, its button shows only the badge\n";
        ui.AddFrame(t.icon, TowerButton(frame, t));
    }
    AddAbilityIcons(ui);
    ui.AddFrame("ui/immune", Shield());
    ui.AddFrame("ui/money", CoinIcon(24));
    ui.AddFrame("ui/wave_hint", WaveHint());
    ui.AddFrame("ui/radius_boost", RadiusBoost());
    ui.AddFrame("ui/power_boost", PowerBoost());
}

bool WriteHudImages(const std::string& tdDir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path spells = fs::path(tdDir) / "data" / "spells";
    const fs::path small = fs::path(tdDir) / "data" / "context" / "small_icons";
    // Directory errors go into ec and are not checked. A directory that could not be made shows up
    // as a failed write below.
    fs::create_directories(spells, ec);
    fs::create_directories(small, ec);
    bool ok = true;
    for (const std::string& name : SpellNames())
    {
        // WritePng is called before `&& ok`, so every file is attempted even after an earlier
        // failure. With the operands swapped, short-circuiting would skip the remaining writes.
        ok = WritePng(SpellIcon(name, false), (spells / (name + ".png")).string()) && ok;
        ok = WritePng(SpellIcon(name, true), (spells / (name + "_off.png")).string()) && ok;
    }
    ok = WritePng(IncomeIcon(), (small / "income.png").string()) && ok;
    if (!ok)
        std::cerr << "art: cannot write the spell or income icons under " << tdDir << "\n";
    return ok;
}
} // namespace art
