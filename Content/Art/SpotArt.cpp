#include "SpotArt.h"

#include "Painter.h"
#include "Palette.h"
#include "PngWriter.h"

#include <cmath>
#include <filesystem>

namespace art
{
namespace
{
// A packed-earth plot ringed with flagstones: where a tower may stand.
Canvas Plot(const Material& stones, Rgb earth)
{
    Canvas c(96, 64);
    Painter p(c);
    const double cx = 48, cy = 30;
    p.Shadow(cx + 2, cy + 6, 44, 22, 0.35);
    p.Body(Ellipse(cx, cy, 40, 22), Mat(earth));
    p.Flat(Ellipse(cx - 6, cy - 5, 24, 10), Mix(earth, kLightHue, 0.35), 0.5);
    for (int i = 0; i < 12; ++i)
    {
        const double a = 2 * kPi * i / 12;
        const double x = cx + std::cos(a) * 38, y = cy + std::sin(a) * 20;
        p.Body(Ellipse(x, y + 1, 7.5, 5), stones);
    }
    return c;
}

Canvas Disc(int w, int h, double alpha)
{
    Canvas c(w, h);
    Painter p(c);
    cairo_t* cr = p.Cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.08, 0.2, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.12, 0.08, 0.2, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.08, 0.2, 0);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

// A winged shadow seen from above: body, spread wings, tail.
Canvas WingShadow(int w, int h, double sweep)
{
    Canvas c(w, h);
    Painter p(c);
    const double cx = w / 2.0, cy = h / 2.0;
    const Rgb ink = Hex(0x1e1430);
    cairo_push_group(p.Cr());
    p.Flat(Ellipse(cx, cy, w * 0.09, h * 0.3), ink);
    p.Flat(Blob({{cx - w * 0.05, cy - h * 0.1},
                 {cx - w * 0.3, cy - h * (0.3 + sweep)},
                 {cx - w * 0.48, cy - h * 0.05},
                 {cx - w * 0.3, cy + h * 0.05},
                 {cx - w * 0.05, cy + h * 0.1}}),
           ink);
    p.Flat(Blob({{cx + w * 0.05, cy - h * 0.1},
                 {cx + w * 0.3, cy - h * (0.3 + sweep)},
                 {cx + w * 0.48, cy - h * 0.05},
                 {cx + w * 0.3, cy + h * 0.05},
                 {cx + w * 0.05, cy + h * 0.1}}),
           ink);
    p.Flat(Polygon({{cx - w * 0.03, cy + h * 0.2}, {cx, cy + h * 0.48}, {cx + w * 0.03, cy + h * 0.2}}), ink);
    cairo_pop_group_to_source(p.Cr());
    cairo_paint_with_alpha(p.Cr(), 0.38);
    return c;
}

// Soft stone-and-meadow panel for loading and bars: a parchment field framed by wood.
void Parchment(Painter& p, double w, double h)
{
    cairo_t* cr = p.Cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = Hex(0x7fb24a), bottom = Hex(0x3f6e30);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 40; ++i)
    {
        const double x = std::fmod(i * 137.5, w), y = std::fmod(i * 91.3, h);
        p.Flat(Ellipse(x, y, 30 + (i % 5) * 12, 14 + (i % 3) * 6),
               i % 2 ? kSummer.grassLight : kSummer.grassDark, 0.12);
    }
}

void Hills(Painter& p, double w, double baseY, Rgb colour, double amp, double phase)
{
    std::vector<Pt> pts{{-20, baseY + 400}};
    for (double x = -20; x <= w + 40; x += 40)
        pts.push_back(
            {x, baseY - amp * (0.6 + 0.4 * std::sin(x * 0.008 + phase)) * std::sin(x * 0.004 + phase * 2)});
    pts.push_back({w + 40, baseY + 400});
    p.Body(Polygon(pts), Mat(colour), false);
}
} // namespace

LayoutBuilder BuildSpotLayout()
{
    LayoutBuilder spots("spots");
    const Material stone = Mat(0xc9bda6);
    spots.AddFrame("spots/s", Plot(stone, Hex(0xa9834f)));
    {
        // A plot still overgrown, with a gold coin post: open it for gold.
        Canvas c = Plot(Mat(0xa59b8a), Hex(0x7fa04a));
        Painter p(c);
        p.Body(RoundRect(45, 6, 6, 26, 2), mat::kWood);
        p.Body(Circle(48, 10, 10), mat::kGold);
        p.Flat(RoundRect(46.5, 4, 3, 12, 1.2), Mix(mat::kGold.base, kLineHue, 0.5), 0.8);
        p.Gloss(44, 6, 2.5);
        spots.AddFrame("spots/g", c);
    }
    {
        // A plot sealed by rune stones with a gem: open it for gems.
        Canvas c = Plot(Mat(0x9c8fc0), Hex(0x7a6a8a));
        Painter p(c);
        p.Glow(48, 24, 22, mat::kCrystal.base, 0.5);
        p.Body(Polygon({{48, 4}, {58, 16}, {48, 34}, {38, 16}}), mat::kPurple);
        p.Flat(Polygon({{48, 4}, {52, 16}, {48, 30}, {44, 16}}), mat::kPurple.light, 0.5);
        p.Sparkle(56, 8, 6, kLightHue, 0.9);
        spots.AddFrame("spots/p", c);
    }
    return spots;
}

LayoutBuilder BuildShadowLayout()
{
    LayoutBuilder shadows("shadows");
    shadows.AddFrame("shadows/money_shadow", Disc(34, 14, 0.45));
    shadows.AddFrame("shadows/small", Disc(30, 12, 0.4));
    shadows.AddFrame("shadows/medium", Disc(46, 18, 0.4));
    shadows.AddFrame("shadows/large", Disc(70, 26, 0.4));
    return shadows;
}

bool WriteScreenImages(const std::string& tdDir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(tdDir + "/data/sides", ec);
    bool ok = WritePng(WingShadow(96, 64, 0.1), tdDir + "/data/wywern_shadow.png");
    ok = WritePng(WingShadow(160, 112, 0.2), tdDir + "/data/dragon_shadow.png") && ok;

    {
        Canvas c(1024, 768);
        Painter p(c);
        Parchment(p, 1024, 768);
        cairo_t* cr = p.Cr();
        // Evening sky over rolling meadows, a keep on the far hill.
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 460);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.58, 0.86);
        cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.9, 0.66);
        cairo_set_source(cr, sky);
        cairo_rectangle(cr, 0, 0, 1024, 768);
        cairo_fill(cr);
        cairo_pattern_destroy(sky);
        p.Glow(760, 300, 160, Hex(0xfff1c4), 0.8);
        p.Flat(Circle(760, 300, 46), Hex(0xfff6d8));
        for (int i = 0; i < 5; ++i)
            p.Flat(Blob({{100.0 + i * 200, 120.0 + (i % 2) * 50},
                         {160.0 + i * 200, 95.0 + (i % 2) * 50},
                         {230.0 + i * 200, 120.0 + (i % 2) * 50},
                         {165.0 + i * 200, 135.0 + (i % 2) * 50}}),
                   Hex(0xffffff), 0.75);
        Hills(p, 1024, 430, Hex(0x9cc862), 60, 0.3);
        p.Cylinder(300, 400, 30, 10, 90, mat::kStone, mat::kStoneDark);
        p.Body(Polygon({{264, 312}, {300, 250}, {336, 312}}), mat::kRoofRed);
        Hills(p, 1024, 520, Hex(0x7cb24a), 50, 1.7);
        Hills(p, 1024, 640, Hex(0x5f9a3a), 40, 2.9);
        // A road winding to the keep.
        p.Stroke(
            [](cairo_t* c2)
            {
                cairo_new_path(c2);
                cairo_move_to(c2, 520, 800);
                cairo_curve_to(c2, 420, 650, 620, 560, 320, 410);
            },
            kSummer.roadDark, 40);
        p.Stroke(
            [](cairo_t* c2)
            {
                cairo_new_path(c2);
                cairo_move_to(c2, 520, 800);
                cairo_curve_to(c2, 420, 650, 620, 560, 320, 410);
            },
            kSummer.road, 32);
        // A banner across the lower third for the loading text and bar.
        p.Body(RoundRect(262, 600, 500, 90, 18), mat::kWood);
        p.Body(RoundRect(276, 612, 472, 66, 12), mat::kCloth);
        ok = WritePng(c, tdDir + "/data/loading.png") && ok;
    }
    for (int side = 0; side < 2; ++side)
    {
        Canvas c(256, 768);
        Painter p(c);
        Parchment(p, 256, 768);
        // Woods at the edge of the world: layered trunks and crowns, darker away from the field.
        for (int i = 0; i < 14; ++i)
        {
            const double x = std::fmod(i * 73.0 + side * 31, 256), y = 40.0 + i * 54;
            p.Shadow(x, y + 6, 34, 10, 0.3);
            p.Body(RoundRect(x - 5, y - 24, 10, 30, 3), mat::kWoodDark);
            p.Body(Circle(x, y - 40, 28), Material{kSummer.foliage, kSummer.foliageDark,
                                                   Mix(kSummer.foliage, kSummer.grassLight, 0.5),
                                                   Mix(kSummer.foliageDark, kLineHue, 0.6)});
        }
        // Shade towards the game field keeps the eye on the play.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 256, 0);
        const double inner = side == 0 ? 1.0 : 0.0;
        cairo_pattern_add_color_stop_rgba(g, 1 - inner, 0.08, 0.06, 0.15, 0.15);
        cairo_pattern_add_color_stop_rgba(g, inner, 0.08, 0.06, 0.15, 0.55);
        cairo_set_source(p.Cr(), g);
        cairo_paint(p.Cr());
        cairo_pattern_destroy(g);
        ok = WritePng(c, tdDir + (side == 0 ? "/data/sides/l.png" : "/data/sides/r.png")) && ok;
    }
    return ok;
}
} // namespace art
