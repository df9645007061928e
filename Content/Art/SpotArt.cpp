/*
 * Draws the build-spot plots in a summer and a snowy set, soft ground-shadow discs, and a set of
 * standalone screen images: two winged flyer shadows, a loading landscape and two forest side
 * bars. Helpers in the unnamed namespace either return a finished Canvas or paint into a Painter
 * passed in. Each Painter draws shapes in call order, so every scene is built back to front and
 * later calls cover earlier ones. BuildSpotLayout and BuildShadowLayout add frames to
 * LayoutBuilders, while WriteScreenImages writes PNG files straight to disk.
 */
#include "SpotArt.h"

#include "Painter.h"
#include "Palette.h"
#include "PngWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace art
{
namespace
{
// A packed-earth plot ringed with flagstones: where a tower may stand. In winter the earth is frozen
// and every stone wears a cap of snow.
Canvas Plot(const Material& stones, Rgb earth, bool snow)
{
    // Plot draws a flagstone ring around an earth ellipse on a 96x64 canvas; the same snow colour
    // serves both the drifts and the stone caps.
    const Rgb kSnow = Hex(0xfbfdff);
    // The earth is cooled before anything is drawn, so the highlight at the next steps, which is
    // mixed from earth, turns frosty as well.
    if (snow)
        earth = Mix(earth, Hex(0x9aa8b8), 0.45);
    Canvas c(96, 64);
    Painter p(c);
    // The stone ring at radii 38x20 plus a 7.5 stone reaches x = 48 + 38 + 7.5 = 93.5, which still
    // fits inside the 96-pixel width.
    const double cx = 48, cy = 30;
    // The shadow goes down first and sits a little down and right, so the earth body covers most
    // of it and only a rim shows.
    p.Shadow(cx + 2, cy + 6, 44, 22, 0.35);
    p.Body(Ellipse(cx, cy, 40, 22), Mat(earth));
    // A half-alpha lighter patch up and left of centre reads as the sunlit side of the mound.
    p.Flat(Ellipse(cx - 6, cy - 5, 24, 10), Mix(earth, kLightHue, 0.35), 0.5);
    // The drifts go onto the earth before the stones are drawn, so stones on the rim overlap them.
    if (snow)
        for (const auto& [x, y, rx, ry] :
             {std::array{cx - 22, cy + 8, 9.0, 4.0}, std::array{cx + 18, cy - 8, 7.0, 3.0},
              std::array{cx + 10, cy + 12, 6.0, 2.5}})
            p.Flat(Ellipse(x, y, rx, ry), kSnow, 0.8);
    // The twelve stones are evenly spaced on an ellipse just inside the earth's 40x22 edge; for
    // example i = 3 gives a = π/2 and a stone at (48, 50), the front of the ring. Later stones
    // overlap earlier ones.
    for (int i = 0; i < 12; ++i)
    {
        const double a = 2 * kPi * i / 12;
        const double x = cx + std::cos(a) * 38, y = cy + std::sin(a) * 20;
        p.Body(Ellipse(x, y + 1, 7.5, 5), stones);
        if (snow)
            p.Flat(Ellipse(x, y - 1.5, 6.5, 3), kSnow, 0.95);
    }
    return c;
}

// Disc makes a soft dark blob filling w by h: full alpha at the centre, 70% at six tenths of the
// radius, and zero at the rim.
Canvas Disc(int w, int h, double alpha)
{
    Canvas c(w, h);
    Painter p(c);
    cairo_t* cr = p.Cr();
    // The gradient is defined on a unit circle; the translate and scale below stretch it and the
    // arc into a w/2 by h/2 ellipse, so Disc(34, 14) gets radii 17 and 7.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.08, 0.2, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.12, 0.08, 0.2, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.08, 0.2, 0);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    // cairo_set_source keeps its own reference to the pattern, so it can be released once the fill
    // is done.
    cairo_pattern_destroy(g);
    return c;
}

// A winged shadow seen from above: body, spread wings, tail.
Canvas WingShadow(int w, int h, double sweep)
{
    // WingShadow draws a flyer's shadow with a body, two wings and a tail.
    Canvas c(w, h);
    Painter p(c);
    const double cx = w / 2.0, cy = h / 2.0;
    const Rgb ink = Hex(0x1e1430);
    // Every part is painted into a group at full strength and then composited once at 0.38 alpha,
    // so where body and wings overlap the shadow does not grow darker.
    cairo_push_group(p.Cr());
    p.Flat(Ellipse(cx, cy, w * 0.09, h * 0.3), ink);
    // The wing tip rises by sweep: with sweep 0.1 the tip sits at cy - 0.4h, and with 0.2 at cy -
    // 0.5h. The right wing at the next shape mirrors this one in x.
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
    // Parchment fills the whole surface with a vertical green gradient and then scatters 40 faint
    // grass patches over it.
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
        // The positions come from fmod of fixed multiples, so the pattern is the same on every
        // run. For example, i = 7 on a 1024x768 surface gives x 962.5 and y 639.1, radii 54 by 20,
        // and the light grass colour because 7 is odd.
        const double x = std::fmod(i * 137.5, w), y = std::fmod(i * 91.3, h);
        p.Flat(Ellipse(x, y, 30 + (i % 5) * 12, 14 + (i % 3) * 6),
               i % 2 ? kSummer.grassLight : kSummer.grassDark, 0.12);
    }
}

// HillLine samples the crest every 32 pixels from -40 to w + 40, so the band overhangs both edges.
// The product of the two sines keeps the height within baseY ± amp.
std::vector<Pt> HillLine(double w, double baseY, double amp, double phase)
{
    std::vector<Pt> pts;
    for (double x = -40; x <= w + 40; x += 32)
        pts.push_back(
            {x, baseY - amp * (0.6 + 0.4 * std::sin(x * 0.008 + phase)) * std::sin(x * 0.004 + phase * 2)});
    return pts;
}

// A rolling hill band: flat colour, a sunlit rim along its crest.
void Hills(Painter& p, double w, double baseY, Rgb colour, double amp, double phase)
{
    // Hills closes the crest into a polygon by adding two corners at y 1200, below any canvas used
    // here, so the band fills down to the bottom edge.
    std::vector<Pt> crest = HillLine(w, baseY, amp, phase);
    std::vector<Pt> pts = crest;
    pts.push_back({w + 40, 1200});
    pts.push_back({-40, 1200});
    p.Flat(Polygon(pts), colour);
    // The lambda holds its own copy of the crest. It starts a new path so the rim, traced 3 pixels
    // below the crest, is not joined to any earlier path.
    p.Stroke(
        [crest](cairo_t* cr)
        {
            cairo_new_path(cr);
            cairo_move_to(cr, crest[0].x, crest[0].y + 3);
            for (const Pt& q : crest)
                cairo_line_to(cr, q.x, q.y + 3);
        },
        Mix(colour, kLightHue, 0.45), 4, 0.7);
}

// HillY is the HillLine formula at a single x. It must stay the same as HillLine, or the keep and
// trees placed with it will float off the drawn crest.
double HillY(double w, double x, double baseY, double amp, double phase)
{
    (void)w;
    return baseY - amp * (0.6 + 0.4 * std::sin(x * 0.008 + phase)) * std::sin(x * 0.004 + phase * 2);
}

void Cloud(Painter& p, double x, double y, double s)
{
    // The cloud puffs are grouped and composited once at 0.92, so their overlaps do not stack
    // alpha. The pale blue strip drawn last shades the underside.
    cairo_push_group(p.Cr());
    p.Flat(Circle(x, y, 26 * s), Hex(0xffffff));
    p.Flat(Circle(x + 30 * s, y - 12 * s, 32 * s), Hex(0xffffff));
    p.Flat(Circle(x + 64 * s, y, 24 * s), Hex(0xffffff));
    p.Flat(RoundRect(x - 10 * s, y - 6 * s, 86 * s, 28 * s, 14 * s), Hex(0xffffff));
    p.Flat(RoundRect(x - 10 * s, y + 8 * s, 86 * s, 14 * s, 7 * s), Hex(0xd6e4f5));
    cairo_pop_group_to_source(p.Cr());
    cairo_paint_with_alpha(p.Cr(), 0.92);
}

void LittleTree(Painter& p, double x, double y, double r, Rgb leaf)
{
    // LittleTree grows up from its foot at (x, y): the trunk spans 1.2r above the foot and the
    // crown's centre sits 1.8r above it, so the crown overlaps the trunk top.
    p.Shadow(x, y, r * 1.1, r * 0.35, 0.3);
    p.Body(RoundRect(x - r * 0.18, y - r * 1.2, r * 0.36, r * 1.2, 2), mat::kWoodDark);
    p.Body(Circle(x, y - r * 1.8, r),
           Material{leaf, Mix(leaf, kShadowHue, 0.4), Mix(leaf, kLightHue, 0.45), Mix(leaf, kLineHue, 0.7)});
}

// The keep on the far hill that the road leads to.
void Keep(Painter& p, double cx, double by)
{
    // Keep draws a wall 120 wide ending at by. Six merlons 21 apart sit on top, then a door, then
    // two towers at cx ± 64 drawn after the wall so they cover its ends.
    p.Body(RoundRect(cx - 60, by - 60, 120, 60, 3), mat::kStone);
    for (int i = 0; i < 6; ++i)
        p.Body(RoundRect(cx - 60 + i * 21, by - 70, 12, 12, 2), mat::kStone);
    p.Body(RoundRect(cx - 14, by - 34, 28, 34, 12), mat::kWoodDark);
    for (int side = -1; side <= 1; side += 2)
    {
        const double tx = cx + side * 64;
        p.Cylinder(tx, by, 20, 7, 100, mat::kStone, mat::kStoneDark);
        p.Body(Polygon({{tx - 26, by - 98}, {tx, by - 150}, {tx + 26, by - 98}}), mat::kRoofRed);
        p.Stroke(Polygon({{tx, by - 150}, {tx, by - 172}}), mat::kWoodDark.line, 2);
        p.Body(Polygon({{tx, by - 172}, {tx + 22, by - 166}, {tx, by - 160}}), mat::kRoofBlue);
        p.Flat(RoundRect(tx - 4, by - 80, 8, 14, 4), Hex(0x3a2a3e));
    }
}

// A road that widens towards the viewer.
void PerspectiveRoad(Painter& p, Pt far, Pt c1, Pt c2, Pt near, double wFar, double wNear, Rgb fill, Rgb rim)
{
    // PerspectiveRoad cuts a cubic Bézier from far to near into 60 segments. Pass 0 strokes every
    // segment 5 pixels wider in the rim colour, and pass 1 lays the fill over it, leaving a
    // 2.5-pixel edge on each side with no rim crossing the fill.
    const int n = 60;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i)
        {
            const auto at = [&](double t)
            {
                const double u = 1 - t;
                return Pt{
                    u * u * u * far.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * near.x,
                    u * u * u * far.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * near.y};
            };
            const double t = static_cast<double>(i) / n;
            // The width grows linearly along t; with 10 and 120, the midpoint t = 0.5 is 65 wide.
            // The last segment ends at t = 1, exactly at near.
            const double w = wFar + (wNear - wFar) * t;
            p.Stroke(Polygon({at(t), at(t + 1.0 / n)}), pass == 0 ? rim : fill, pass == 0 ? w + 5 : w);
        }
}
} // namespace

LayoutBuilder BuildSpotLayout()
{
    // Two passes make the summer and the snowy sets. The prefixes "spots/" and "spots/w" produce
    // names such as "spots/s" and "spots/ws".
    LayoutBuilder spots("spots");
    // "spots/s", "spots/g", "spots/p" for the first episode; the second's ("spots/ws", ...) wear snow.
    for (const bool snow : {false, true})
    {
        const std::string prefix = snow ? "spots/w" : "spots/";
        spots.AddFrame(prefix + "s", Plot(Mat(0xc9bda6), Hex(0xa9834f), snow));
        {
            // A plot still overgrown, with a gold coin post: open it for gold.
            Canvas c = Plot(Mat(0xa59b8a), Hex(0x7fa04a), snow);
            // The coin post is drawn onto the finished plot canvas, so the plot stays underneath.
            Painter p(c);
            p.Body(RoundRect(45, 6, 6, 26, 2), mat::kWood);
            p.Body(Circle(48, 10, 10), mat::kGold);
            p.Flat(RoundRect(46.5, 4, 3, 12, 1.2), Mix(mat::kGold.base, kLineHue, 0.5), 0.8);
            p.Gloss(44, 6, 2.5);
            spots.AddFrame(prefix + "g", c);
        }
        {
            // A plot sealed by rune stones with a gem: open it for gems.
            Canvas c = Plot(Mat(0x9c8fc0), Hex(0x7a6a8a), snow);
            Painter p(c);
            p.Glow(48, 24, 22, mat::kCrystal.base, 0.5);
            p.Body(Polygon({{48, 4}, {58, 16}, {48, 34}, {38, 16}}), mat::kPurple);
            p.Flat(Polygon({{48, 4}, {52, 16}, {48, 30}, {44, 16}}), mat::kPurple.light, 0.5);
            p.Sparkle(56, 8, 6, kLightHue, 0.9);
            spots.AddFrame(prefix + "p", c);
        }
    }
    return spots;
}

LayoutBuilder BuildShadowLayout()
{
    LayoutBuilder shadows("shadows");
    // Each disc is sized for one shadow use; the coin shadow is a little darker at 0.45.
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
    // The error_code overload does not throw. A directory that cannot be made surfaces later,
    // through the writes into it.
    fs::create_directories(tdDir + "/data/sides", ec);
    // Each later write is placed before "&& ok", so it runs even after an earlier failure, and ok
    // ends up false if any one write fails.
    bool ok = WritePng(WingShadow(96, 64, 0.1), tdDir + "/data/wywern_shadow.png");
    ok = WritePng(WingShadow(160, 112, 0.2), tdDir + "/data/dragon_shadow.png") && ok;

    {
        Canvas c(1024, 768);
        Painter p(c);
        Parchment(p, 1024, 768);
        cairo_t* cr = p.Cr();
        // A summer sky over rolling meadows, a keep on the far hill and the road leading to it.
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 460);
        // The sky gradient runs over the top 460 pixels. Cairo pads the end colour beyond that,
        // and the rectangle covers the whole canvas.
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.6, 0.88);
        cairo_pattern_add_color_stop_rgb(sky, 1, 1.0, 0.93, 0.72);
        cairo_set_source(cr, sky);
        cairo_rectangle(cr, 0, 0, 1024, 768);
        cairo_fill(cr);
        cairo_pattern_destroy(sky);
        p.Glow(760, 260, 200, Hex(0xfff1c4), 0.9);
        p.Flat(Circle(760, 260, 44), Hex(0xfff6d8));
        Cloud(p, 90, 110, 1.2);
        Cloud(p, 420, 80, 0.8);
        Cloud(p, 820, 140, 1.0);
        Cloud(p, 600, 190, 0.6);
        // The hill bands go from the farthest and highest (base 380) to the nearest (base 700),
        // each covering the one before.
        Hills(p, 1024, 380, Hex(0xa9cf8a), 50, 0.9);
        Hills(p, 1024, 430, Hex(0x9cc862), 60, 0.3);
        // The keep stands on the crest of the 430 band at x 300, using the same amp and phase as
        // the Hills call before it, and sinks 30 pixels into that hill. The following bands then
        // hide its base.
        const double keepY = HillY(1024, 300, 430, 60, 0.3) + 30;
        Keep(p, 300, keepY);
        Hills(p, 1024, 560, Hex(0x7cb24a), 40, 1.7);
        Hills(p, 1024, 700, Hex(0x5f9a3a), 30, 2.9);
        // The road runs from the keep's base to a point below the bottom edge, so it leaves the
        // frame widening.
        PerspectiveRoad(p, {300, keepY}, {330, keepY + 80}, {640, 560}, {560, 800}, 10, 120, kSummer.road,
                        kSummer.roadDark);
        // Trees stand on the crest of the 560 band. Odd indices shift 30 pixels, so i = 3 lands at
        // 424 and i = 6 at 748; any x between 420 and 720 is skipped to keep the road and banner
        // area clear.
        for (int i = 0; i < 9; ++i)
        {
            const double x = 40 + i * 118 + (i % 2) * 30;
            if (x > 420 && x < 720)
                continue;
            LittleTree(p, x, HillY(1024, x, 560, 40, 1.7) + 40 + (i % 3) * 10, 22 + (i % 3) * 4,
                       kSummer.foliage);
        }
        // A banner across the lower third for the loading text and bar.
        p.Body(RoundRect(262, 600, 500, 90, 18), mat::kWood);
        // The banner goes on after the landscape, so it covers whatever lies under it.
        p.Body(RoundRect(276, 612, 472, 66, 12), mat::kCloth);
        ok = WritePng(c, tdDir + "/data/loading.png") && ok;
    }
    for (int side = 0; side < 2; ++side)
    {
        Canvas c(256, 768);
        Painter p(c);
        Parchment(p, 256, 768);
        // Woods at the edge of the world: a thick stand of broadleaf trees and pines, back to front.
        uint32_t h = 2166136261u + side * 7919u;
        // A shift-xor generator returns values in [0, 1) in steps of 1/10000. The seed differs per
        // side, so the two bars differ but each is the same on every run.
        const auto next = [&h]()
        {
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            return (h % 10000) / 10000.0;
        };
        const Material leaf{kSummer.foliage, kSummer.foliageDark,
                            Mix(kSummer.foliage, kSummer.grassLight, 0.5),
                            Mix(kSummer.foliageDark, kLineHue, 0.6)};
        const Material needles{
            Mix(kSummer.foliageDark, kSummer.foliage, 0.5), Mix(kSummer.foliageDark, kShadowHue, 0.3),
            Mix(kSummer.foliage, kSummer.grassLight, 0.3), Mix(kSummer.foliageDark, kLineHue, 0.6)};
        // Rows start above the canvas and columns left of it, so the jitter still covers the
        // edges. Rows go top to bottom, so lower trees overlap higher ones. Every tree draws
        // exactly four values, so adding a draw would change every later tree.
        for (double y = -20; y < 820; y += 38)
            for (double x = -10; x < 270; x += 52)
            {
                const double tx = x + next() * 40, ty = y + next() * 30, r = 18 + next() * 10;
                p.Shadow(tx, ty, r * 1.2, r * 0.4, 0.3);
                p.Body(RoundRect(tx - r * 0.2, ty - r * 1.1, r * 0.4, r * 1.1, 2), mat::kWoodDark);
                // About 35% of the trees become pines: three triangles, each 0.3r narrower and
                // 0.9r higher than the one below.
                if (next() < 0.35)
                    for (int tier = 0; tier < 3; ++tier)
                    {
                        const double w = r * (1.2 - tier * 0.3), bottom = ty - r * (0.7 + tier * 0.9);
                        p.Body(Polygon({{tx - w, bottom}, {tx, bottom - r * 1.6}, {tx + w, bottom}}),
                               needles);
                    }
                else
                    p.Body(Blob({{tx - r * 1.1, ty - r * 1.6},
                                 {tx - r * 0.6, ty - r * 2.6},
                                 {tx + r * 0.3, ty - r * 2.8},
                                 {tx + r * 1.1, ty - r * 2.0},
                                 {tx + r * 0.8, ty - r * 1.1},
                                 {tx - r * 0.5, ty - r * 1.0}}),
                           leaf);
            }
        // Shade towards the outer edge keeps the eye on the play.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 256, 0);
        // The dark stop goes at the outer edge: position 0 (x 0) for the left bar and position 1
        // (x 256) for the right.
        const double outer = side == 0 ? 0.0 : 1.0;
        cairo_pattern_add_color_stop_rgba(g, outer, 0.08, 0.06, 0.15, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1 - outer, 0.08, 0.06, 0.15, 0.05);
        cairo_set_source(p.Cr(), g);
        cairo_paint(p.Cr());
        cairo_pattern_destroy(g);
        ok = WritePng(c, tdDir + (side == 0 ? "/data/sides/l.png" : "/data/sides/r.png")) && ok;
    }
    // ok is true only if all five writes succeeded.
    return ok;
}
} // namespace art
