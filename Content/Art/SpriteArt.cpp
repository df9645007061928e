/*
 * Draws animated sprite sheets for bullets, spell effects and on-map marks. Each kSprites row
 * gives a layout name, a frame prefix, a size, a frame count, an outline width, a draw function
 * and a pivot. BuildSpriteLayouts passes each row to Sprite, which uses AddAnimation to paint
 * every frame on a fresh canvas and name it prefix plus a two-digit index, then adds a "pivot/0"
 * mark. Draw functions get the frame index and t = f / frames. Looping ones use functions of t
 * that return to their start at t = 1, while spells treat t as progress. Hash01 supplies fixed
 * jitter, so each run draws the same pixels.
 */
#include "SpriteArt.h"

#include "Painter.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art
{
namespace
{
// t runs over [0, 1) across the animation; frame is its index.
using DrawFn = std::function<void(Painter& p, int frame, double t)>;

std::string Two(int i)
{
    // Two pads to two digits: 3 becomes "03" and 12 stays "12", so names up to 99 frames share one
    // width.
    return std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// A stable pseudo-random value in [0, 1) for (a, b): the same art on every run.
double Hash01(int a, int b)
{
    // Both inputs are cast to uint32 before multiplying, so negative values wrap rather than
    // overflow. The mixed value is reduced modulo 10007 and divided by 10007, giving one of 10007
    // steps in [0, 1).
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^ 0x9e3779b9u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 10007u) / 10007.0;
}

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Smooth rise from 0 to 1 as v goes from a to b.
double Ramp(double v, double a, double b)
{
    // Inputs below a clamp to 0 and above b to 1, and in between the ease is x²(3 − 2x). For
    // example, Ramp(0.25, 0, 1) gives 0.0625 × 2.5 = 0.15625.
    const double x = Clamp01((v - a) / (b - a));
    return x * x * (3 - 2 * x);
}

PathFn Line(Pt a, Pt b)
{
    // Path builders capture their points by value, so the returned PathFn can be replayed after
    // the builder has returned.
    return [=](cairo_t* cr)
    {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    };
}

PathFn Polyline(std::vector<Pt> pts)
{
    // The first point moves and the rest draw lines; an empty list adds nothing to the path.
    return [pts = std::move(pts)](cairo_t* cr)
    {
        for (size_t i = 0; i < pts.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, pts[i].x, pts[i].y);
    };
}

PathFn Curve(Pt a, Pt c1, Pt c2, Pt b)
{
    return [=](cairo_t* cr)
    {
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    };
}

// An elliptic arc (ground rings seen at the map's slant).
PathFn Arc(double cx, double cy, double rx, double ry, double a0, double a1)
{
    return [=](cairo_t* cr)
    {
        // The arc is traced on a unit circle under a translate and scale, then the matrix is
        // restored. Cairo stores path points in device space, so the ellipse shape remains but the
        // stroke width is not scaled.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Radii are floored at 0.01 so the scale never becomes zero, which would make the matrix
        // singular.
        cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
        // A new sub-path keeps the arc from being joined by a line to the current point of any
        // earlier path.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
    };
}

// A stroke with a dark rim: the house outline for lines (vines, rings, streaks).
void InkedStroke(Painter& p, const PathFn& path, const Material& m, double width, double alpha = 1.0)
{
    // InkedStroke draws the dark line twice the style's line width wider first, then the base
    // colour on top, leaving an outline of style.line on each side.
    p.Stroke(path, m.line, width + 2 * p.GetStyle().line, alpha);
    p.Stroke(path, m.base, width, alpha);
}

// Draws every frame of one animation into `layout` under `prefix` ("shot/", "fire/" or "").
void AddAnimation(LayoutBuilder& layout, const std::string& prefix, int w, int h, int frames, double line,
                  const DrawFn& draw)
{
    for (int f = 0; f < frames; ++f)
    {
        // Each frame gets a fresh canvas, and its Painter lives in an inner scope. The painter is
        // therefore gone before the canvas is handed to AddFrame.
        Canvas c(w, h);
        {
            Style style;
            style.line = line;
            Painter p(c, style);
            // t = f / frames never reaches 1; with 4 frames it takes 0, 0.25, 0.5 and 0.75, so a
            // loop does not show its first pose twice.
            draw(p, f, static_cast<double>(f) / frames);
        }
        layout.AddFrame(prefix + Two(f), c);
    }
}

LayoutBuilder Sprite(const std::string& name, const std::string& prefix, int w, int h, int frames,
                     double line, const DrawFn& draw, Pt pivot)
{
    LayoutBuilder layout(name);
    AddAnimation(layout, prefix, w, h, frames, line, draw);
    // The pivot is rounded to whole pixels; the spells' pivot kC = 64 is already whole.
    layout.AddMark("pivot/0", static_cast<int>(std::lround(pivot.x)), static_cast<int>(std::lround(pivot.y)));
    return layout;
}

// ---- Bullets: centred in their frame, pointing right ----

// Two short wind lines trailing behind a bullet, sliding back over the loop.
void SpeedLines(Painter& p, double x0, double x1, double cy, double spread, double t, double alpha)
{
    for (int i = 0; i < 2; ++i)
    {
        // The two lines run half a loop apart. As k goes from 0 to 1, each slides back by up to
        // 60% of x1 − x0 and fades out. At t = 0.25 the second line has k = 0.75.
        const double k = std::fmod(t + i * 0.5, 1.0);
        const double shift = -k * (x1 - x0) * 0.6;
        const double y = cy + (i == 0 ? -spread : spread);
        p.Stroke(Line({x0 + shift + (x1 - x0) * 0.4, y}, {x1 + shift, y}), kLightHue, 1.2, alpha * (1 - k));
    }
}

// A fletched bolt along the frame's centre line, tip at x = tipX.
void Bolt(Painter& p, double tailX, double tipX, double cy, double flutter, const Material& shaft,
          const Material& head, const Material& fletch, double thick)
{
    // The head's length is 2.6 times the thickness. The shaft ends one pixel past the head's base
    // so no gap shows. The two fletches are mirror triangles whose outer points spread by flutter.
    const double headLen = thick * 2.6;
    p.Body(
        Polygon(
            {{tailX, cy - 0.6}, {tailX + thick * 2.8, cy - 0.6}, {tailX - 0.5, cy - thick * 1.7 - flutter}}),
        fletch);
    p.Body(
        Polygon(
            {{tailX, cy + 0.6}, {tailX + thick * 2.8, cy + 0.6}, {tailX - 0.5, cy + thick * 1.7 + flutter}}),
        fletch);
    p.Body(RoundRect(tailX, cy - thick / 2, tipX - tailX - headLen + 1, thick, thick / 2), shaft);
    p.Body(Polygon({{tipX - headLen, cy - thick * 1.3}, {tipX, cy}, {tipX - headLen, cy + thick * 1.3}}),
           head);
}

void Dart(Painter& p, int, double t)
{
    // The frame is 28x14 with its centre line at y 7. The flutter is one sine over the loop, so
    // frame 0 and the frame after the last match.
    SpeedLines(p, 0, 9, 7, 2.6, t, 0.55);
    Bolt(p, 4, 25, 7, 0.6 * std::sin(2 * kPi * t), mat::kWood, mat::kSteel, mat::kRoofRed, 2.6);
}

void VenomDart(Painter& p, int, double t)
{
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    // The glow radius swings between 6 and 7 with the pulse.
    p.Glow(22, 7, 6 + pulse, mat::kVenom.base, 0.55);
    // Venom drips shaken off the head, falling behind.
    for (int i = 0; i < 2; ++i)
    {
        // Two drips, half a loop apart, slide from x 17 back to 4, fall 3 pixels and shrink from
        // 1.6 to 1.0 in radius.
        const double k = std::fmod(t + i * 0.5, 1.0);
        p.Body(Circle(17 - k * 13, 8.5 + k * 3, 1.6 - k * 0.6), mat::kVenom);
    }
    Bolt(p, 3, 26, 7, 0.6 * std::sin(2 * kPi * t), mat::kVenomDark, mat::kVenom, Mat(0x6a3a8a), 2.6);
    p.Flat(Circle(23, 6.3, 0.9), Hex(0xf4ffd0), 0.9);
}

void WindDart(Painter& p, int, double t)
{
    // A heavy harpoon wrapped in spiralling gusts.
    for (int i = 0; i < 2; ++i)
    {
        // Each gust is the right half of a small ellipse. It slides from x 22 to x 2 and fades as
        // k nears 1.
        const double k = std::fmod(t + i * 0.5, 1.0);
        const double x = 22 - k * 20;
        p.Stroke(Arc(x, 8, 4, 5.5, -kPi * 0.5, kPi * 0.5), Hex(0xffffff), 1.4, 0.85 * (1 - k));
    }
    Bolt(p, 3, 31, 8, 0.5 * std::sin(2 * kPi * t), mat::kSteel, mat::kGold, Mat(0xdfeaf5), 3.0);
    // Barbs behind the head.
    p.Body(Polygon({{22, 6.5}, {25, 6.5}, {21, 3.5}}), mat::kGold);
    p.Body(Polygon({{22, 9.5}, {25, 9.5}, {21, 12.5}}), mat::kGold);
}

// A round shot with a band that turns as it spins and a smoky smear behind it.
void Ball(Painter& p, double cx, double cy, double r, double t, const Material& m, const Material& band)
{
    // The smoky smear is centred 0.9r behind the ball and drawn first, so the ball covers its
    // front.
    p.Flat(Ellipse(cx - r * 0.9, cy, r * 1.1, r * 0.75), Hex(0x8a8694), 0.35);
    p.Body(Circle(cx, cy, r), m);
    const double a = 2 * kPi * t;
    // The band sits at cos(a) × 0.75r across the face, and its curve bulges 25% further out. Its
    // alpha is 0.5 + 0.5|sin a|: at t = 0 it is at the right edge at alpha 0.5, and at t = 0.25 it
    // crosses the middle at full alpha.
    const double bx = std::cos(a) * r * 0.75;
    p.Stroke(Curve({cx + bx, cy - r * 0.95}, {cx + bx * 1.25, cy - r * 0.3}, {cx + bx * 1.25, cy + r * 0.3},
                   {cx + bx, cy + r * 0.95}),
             band.base, std::max(1.0, r * 0.28), std::abs(std::sin(a)) * 0.5 + 0.5);
    p.Gloss(cx - r * 0.35, cy - r * 0.4, r * 0.3);
}

void Cannonball(Painter& p, int, double t)
{
    SpeedLines(p, 0, 8, 8, 3.5, t, 0.5);
    Ball(p, 12, 8, 5.5, t, mat::kIron, mat::kSteel);
}

void QuakeShell(Painter& p, int, double t)
{
    const double cx = 12, cy = 10, r = 6.5;
    const double a = 2 * kPi * t / 6; // six spikes: a sixth of a turn loops seamlessly
    for (int i = 0; i < 6; ++i)
    {
        // d is the spike's direction and n its normal. The base spans ±2.2 pixels at 0.7r, and the
        // tip reaches r + 3.5 out, so the ball drawn afterwards hides the bases.
        const double s = a + 2 * kPi * i / 6;
        const Pt d{std::cos(s), std::sin(s)};
        const Pt n{-d.y, d.x};
        p.Body(Polygon({{cx + d.x * r * 0.7 + n.x * 2.2, cy + d.y * r * 0.7 + n.y * 2.2},
                        {cx + d.x * (r + 3.5), cy + d.y * (r + 3.5)},
                        {cx + d.x * r * 0.7 - n.x * 2.2, cy + d.y * r * 0.7 - n.y * 2.2}}),
               mat::kSteel);
    }
    Ball(p, cx, cy, r, t, Mat(0x9a6a3a), mat::kGold);
    // Glowing cracks: the shell is about to burst.
    const double glow = 0.6 + 0.4 * std::sin(2 * kPi * t);
    // The crack's alpha swings between 0.2 and 1 once per loop.
    p.Stroke(Polyline({{cx - 2, cy - 3}, {cx + 0.5, cy - 0.5}, {cx - 1, cy + 1.5}, {cx + 2, cy + 3.5}}),
             Hex(0xffb347), 1.1, glow);
}

void SiegeBall(Painter& p, int, double t)
{
    const double cx = 15, cy = 11, r = 8;
    SpeedLines(p, 0, 7, cy, 5, t, 0.45);
    Ball(p, cx, cy, r, t, Mat(0x3b4150), mat::kGold);
    // The stub at the ball's back holds the fuse.
    p.Body(RoundRect(cx - r - 3, cy - 1.5, 4, 3, 1), mat::kGold);
    // The burning fuse at the back.
    const double flick = 0.7 + 0.3 * std::sin(2 * kPi * t * 2);
    // The fuse flickers twice per loop, which still returns to its start at t = 1.
    p.Sparkle(cx - r - 3.5, cy, 3.5 * flick, Hex(0xffd36b), 1.0);
}

// A flame tongue pointing along -x from its root (the lobbed pot's trail) or up (the fire sprite).
void Flame(Painter& p, double rootX, double rootY, double len, double width, double flick, bool up)
{
    // pt maps (along, side) into the frame: along runs to −x for a sideways flame, or to −y when
    // up is set.
    auto pt = [&](double along, double side) {
        return up ? Pt{rootX + side, rootY - along} : Pt{rootX - along, rootY + side};
    };
    // With flick in [−1, 1], the width scales from 0.75 to 1.05 and the length from 0.65 to 1.05.
    const double w = width * (0.9 + 0.15 * flick);
    const double l = len * (0.85 + 0.2 * flick);
    p.Glow(pt(l * 0.35, 0).x, pt(l * 0.35, 0).y, l * 0.7, mat::kFire.base, 0.45);
    p.Body(Blob({pt(0, -w), pt(l * 0.45, -w * 0.9), pt(l, w * 0.15 * flick), pt(l * 0.5, w * 0.8), pt(0, w),
                 pt(-w * 0.6, 0)}),
           mat::kEmber);
    p.Flat(Blob({pt(0, -w * 0.55), pt(l * 0.4, -w * 0.4), pt(l * 0.72, 0), pt(l * 0.4, w * 0.45),
                 pt(0, w * 0.55), pt(-w * 0.35, 0)}),
           mat::kFire.base);
    // The hot core's ellipse axes are swapped for an upright flame, so it always lies lengthwise
    // along the flame.
    p.Flat(Ellipse(pt(l * 0.12, 0).x, pt(l * 0.12, 0).y, up ? w * 0.35 : l * 0.18, up ? l * 0.18 : w * 0.35),
           Hex(0xfff1a8));
}

void FirePot(Painter& p, int, double t)
{
    // The phase offset and double rate vary the flicker while it still loops. The flame is drawn
    // first, so the pot centred 3 pixels ahead covers its root.
    const double flick = std::sin(2 * kPi * t * 2 + 0.7);
    Flame(p, 14, 10, 13, 4.5, flick, false);
    p.Body(Circle(17, 10, 6), mat::kBrick);
    p.Body(Ellipse(13.5, 10, 2, 4), Mat(0x7d3b2a)); // the open mouth, facing back
    p.Flat(Ellipse(13.8, 10, 1.1, 2.6), Hex(0xffd36b));
    p.Gloss(18.5, 7.5, 1.6);
}

void FrostShard(Painter& p, int, double t)
{
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    p.Glow(16, 7, 10, mat::kIce.base, 0.45 + 0.2 * pulse);
    p.Body(Polygon({{2, 7}, {9, 2.5}, {25, 7}, {9, 11.5}}), mat::kIce);
    p.Flat(Polygon({{5, 7}, {9, 3.8}, {23, 7}}), Hex(0xffffff), 0.55);
    // Small splinters flaking off behind.
    for (int i = 0; i < 2; ++i)
    {
        const double k = std::fmod(t + i * 0.5, 1.0);
        p.Sparkle(6 - k * 5, 7 + (i ? 3 : -3) * (0.5 + k), 2.6 * (1 - k * 0.6), mat::kIce.light, 1 - k * 0.7);
    }
    // The glint travels from x 8 to x 22 with alpha sin(πt), which is zero at the loop's start and
    // near zero at its end, hiding the jump back.
    p.Sparkle(8 + 14 * t, 6, 2.6, Hex(0xffffff), 0.9 * std::sin(kPi * t));
}

void BeamOrb(Painter& p, int, double t)
{
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    p.Glow(9, 9, 8.5, mat::kCrystal.base, 0.6 + 0.3 * pulse);
    p.Body(Polygon({{9, 3.5}, {14, 9}, {9, 14.5}, {4, 9}}), mat::kCrystal);
    p.Flat(Polygon({{9, 4.5}, {11.5, 9}, {9, 9}, {5.5, 9}}), Hex(0xffffff), 0.6);
    for (int i = 0; i < 3; ++i)
    {
        // Three motes a third of a loop apart orbit on a flattened 7 by 3.5 ellipse.
        const double a = 2 * kPi * (t + i / 3.0);
        p.Flat(Circle(9 + std::cos(a) * 7, 9 + std::sin(a) * 3.5, 1.1), mat::kCrystal.light, 0.95);
    }
}

void Coin(Painter& p, int, double t)
{
    const double c = std::cos(2 * kPi * t);
    // The coin's width is 5.5|cos| with a floor of 1.3, so it never vanishes when seen edge-on. At
    // t = 0.25, cos is 0, rx is 1.3, and the rim layer is skipped.
    const double rx = std::max(1.3, 5.5 * std::abs(c));
    p.Glow(8, 8, 8, mat::kGold.base, 0.35);
    if (rx > 1.5)
        p.Body(Ellipse(8 - 0.6, 8, rx, 5.5), mat::kGold);
    // The back face, where cos is below zero, uses a darker gold. Only the front half gets a
    // sparkle, since its size is 3 × max(0, c).
    p.Body(Ellipse(8, 8, rx, 5.5), c >= 0 ? mat::kGold : Mat(0xe0a93a));
    if (rx > 3)
        p.Stroke(Ellipse(8, 8, rx * 0.6, 3.3), mat::kGold.line, 0.9, 0.6);
    p.Sparkle(10.5, 4.5, 3 * std::max(0.0, c), Hex(0xffffff), 0.95);
}

void RuneStone(Painter& p, int, double t)
{
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    p.Glow(9, 9, 9, mat::kRune.base, 0.4 + 0.35 * pulse);
    p.Body(Polygon({{3, 5}, {9, 2.5}, {15, 5}, {15, 13}, {9, 15.5}, {3, 13}}), mat::kSlate);
    // The glyph brightens from a 30% to a 70% mix toward white as the pulse rises.
    const Rgb glyph = Mix(mat::kRune.base, Hex(0xffffff), 0.3 + 0.4 * pulse);
    p.Flat(Polygon({{6.5, 6}, {12.5, 9}, {6.5, 12}}), glyph);
    p.Stroke(Line({5.5, 5.5}, {5.5, 12.5}), glyph, 1.2);
}

void Portal(Painter& p, int, double t)
{
    const double cx = 16, cy = 16;
    p.Glow(cx, cy, 16, mat::kPurple.base, 0.55);
    p.Body(Ellipse(cx, cy, 11, 11), Mat(0x3a1f5c));
    // Spiral arms turning inwards; four arms, so a quarter turn loops.
    for (int i = 0; i < 4; ++i)
    {
        // The four arms turn a quarter turn per loop; with four-fold symmetry, t = 1 looks like t
        // = 0.
        const double a = 2 * kPi * (i / 4.0) + kPi / 2 * t;
        p.Stroke(
            [=](cairo_t* c)
            {
                for (int k = 0; k <= 12; ++k)
                {
                    // Each arm has 13 points. Its radius shrinks from 10 to 1.5, and its angle
                    // sweeps 2.4 radians inward.
                    const double s = k / 12.0;
                    const double r = 10 * (1 - s * 0.85);
                    const double ang = a + s * 2.4;
                    if (k == 0)
                        cairo_move_to(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r);
                    else
                        cairo_line_to(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r);
                }
            },
            Mix(mat::kPurple.light, Hex(0xff9ef0), 0.4), 1.6, 0.9);
    }
    p.Glow(cx, cy, 5, Hex(0xffc8ff), 0.9);
    // The rim outline is drawn after the arms so their outer ends tuck under it.
    p.Stroke(Ellipse(cx, cy, 11, 11), Mat(0x3a1f5c).line, 1.6);
}

void FireSprite(Painter& p, int, double t)
{
    // Flicker mixes a once-per-loop sine with a faster twice-per-loop one. Both are periodic in t,
    // so the flame loops.
    const double flick = std::sin(2 * kPi * t + 0.4) * 0.8 + std::sin(4 * kPi * t) * 0.2;
    Flame(p, 12, 26, 20, 6.5, flick, true);
    for (int i = 0; i < 2; ++i)
    {
        // Two sparks half a loop apart rise 18 pixels, sway sideways by sin(πk) and fade out.
        const double k = std::fmod(t + i * 0.5, 1.0);
        p.Flat(Circle(12 + (i ? 4 : -4) * std::sin(kPi * k), 20 - k * 18, 1.2 * (1 - k) + 0.3), Hex(0xffd36b),
               1 - k);
    }
}

// ---- Spells: 128 x 128, the point of impact at the centre, ground drawn at the map's slant ----

constexpr int kSpellSize = 128;
// Spells play once over these frames, so t in the spell functions is progress, not a loop phase.
constexpr int kSpellFrames = 12;
constexpr double kC = kSpellSize / 2.0;

void ScorchedGround(Painter& p, double rx, double alpha, Rgb colour)
{
    // The ground ellipse is half as tall as it is wide, matching the map's slant; the inner ring
    // is darker and fainter.
    p.Flat(Ellipse(kC, kC, rx, rx * 0.5), colour, alpha);
    p.Flat(Ellipse(kC, kC, rx * 0.7, rx * 0.35), Mix(colour, kLineHue, 0.4), alpha * 0.6);
}

// A burning rock: glow, a tapered fire trail towards `back`, the rock with a molten crack.
void FireRock(Painter& p, Pt at, Pt back, double r)
{
    p.Glow(at.x, at.y, r * 3, mat::kFire.base, 0.75);
    // dx and dy point from the rock toward the trail's end. l is floored so that back equal to at
    // does not divide by zero, and n is the unit normal.
    const double dx = back.x - at.x, dy = back.y - at.y, l = std::max(0.01, std::hypot(dx, dy));
    const Pt n{-dy / l, dx / l};
    const Rgb layers[3] = {mat::kEmber.base, mat::kFire.base, Hex(0xfff1a8)};
    for (int i = 0; i < 3; ++i)
    {
        // There are three trail layers. The outer one is full width and full length and gets an
        // outline; the inner two shrink to 0.85r and 0.55r wide and to 0.75 and 0.5 of the length.
        const double w = r * (1.15 - 0.3 * i), len = 1.0 - 0.25 * i;
        const Pt tip{at.x + dx * len, at.y + dy * len};
        // The last blob point lies w ahead of the rock, away from the trail, which rounds off the
        // fire's front.
        const auto path =
            Blob({{at.x + n.x * w, at.y + n.y * w},
                  {at.x + dx * 0.45 * len + n.x * w * 0.6, at.y + dy * 0.45 * len + n.y * w * 0.6},
                  tip,
                  {at.x + dx * 0.45 * len - n.x * w * 0.6, at.y + dy * 0.45 * len - n.y * w * 0.6},
                  {at.x - n.x * w, at.y - n.y * w},
                  {at.x - dx / l * w, at.y - dy / l * w}});
        if (i == 0)
            p.Body(path, mat::kEmber);
        else
            p.Flat(path, layers[i]);
    }
    p.Body(Blob({{at.x - r, at.y - r * 0.2},
                 {at.x - r * 0.3, at.y - r},
                 {at.x + r * 0.8, at.y - r * 0.6},
                 {at.x + r, at.y + r * 0.4},
                 {at.x + r * 0.1, at.y + r},
                 {at.x - r * 0.8, at.y + r * 0.7}}),
           Mat(0x5e4438));
    p.Stroke(Polyline({{at.x - r * 0.6, at.y + r * 0.1},
                       {at.x - r * 0.1, at.y + r * 0.3},
                       {at.x + r * 0.2, at.y - r * 0.1},
                       {at.x + r * 0.6, at.y + r * 0.2}}),
             Hex(0xffb347), r * 0.22);
}

void Meteor(Painter& p, int f, double)
{
    // Frames 0–3 show the fall, frame 4 the impact flash, and frames 5–11 the aftermath.
    const int impact = 4;
    if (f < impact)
    {
        // Falling in from the upper right, its shadow growing on the ground.
        const double k = 0.4 + 0.6 * f / (impact - 1);
        // k = 0.4 + 0.6f/3 runs from 0.4 to 1 over the fall, and the shadow under the landing
        // point grows with it.
        p.Shadow(kC, kC + 2, 10 + 16 * k, 5 + 8 * k, 0.2 + 0.35 * k);
        const Pt at{kC + 8 + 44 * (1 - k), kC - 8 - 50 * (1 - k)};
        // For frame 0, at is (98.4, 26), and reach = min(1, 18 / 38.4) ≈ 0.47, so the trail's end
        // lands at y ≈ 8, still inside the frame.
        const double reach = std::min(1.0, (at.y - 8) / (36 + 6 * k)); // the trail stays inside the frame
        FireRock(p, at, {at.x + (30 + 6 * k) * reach, at.y - (36 + 6 * k) * reach}, 8 + 4 * k);
        return;
    }
    // k runs from 0 at the impact frame to 1 at the last frame, (f − 4) / 7, and fade stays at 1
    // until k passes 0.5.
    const double k = static_cast<double>(f - impact) / (kSpellFrames - 1 - impact); // 0 at impact .. 1
    const double fade = 1 - Ramp(k, 0.5, 1.0);
    // Crater and scorch.
    ScorchedGround(p, 34 + 8 * k, 0.6 * fade, Hex(0x3a2a1e));
    p.Body(Ellipse(kC, kC + 2, 19, 8.5), Mat(0x5a4030));
    p.Flat(Ellipse(kC, kC + 3.5, 14, 5.5), Hex(0x2a1c16), 0.9);
    p.Flat(Ellipse(kC, kC + 3.5, 8, 3), Hex(0xff7a2f), 0.8 * (1 - k));
    for (int i = 0; i < 7; ++i)
    {
        // Seven cracks radiate at jittered angles and fade with the scorch.
        const double a = 2 * kPi * (i + 0.3 * Hash01(i, 1)) / 7;
        p.Stroke(Polyline({{kC + std::cos(a) * 19, kC + 2 + std::sin(a) * 8.5},
                           {kC + std::cos(a + 0.12) * 26, kC + 2 + std::sin(a + 0.12) * 11},
                           {kC + std::cos(a) * (32 + 8 * Hash01(i, 2)),
                            kC + 2 + std::sin(a) * (14 + 4 * Hash01(i, 3))}}),
                 Hex(0x2a1c16), 1.8, 0.85 * fade);
    }
    // Shock ring racing outwards.
    const double ring = 22 + 40 * Ramp(k, 0, 0.8);
    // The shock ring grows from 22 to 62 by k = 0.8 and thins and fades as k nears 1.
    p.Stroke(Ellipse(kC, kC + 2, ring, ring * 0.5), Hex(0xfff1c4), 5 * (1 - k) + 1, 0.9 * (1 - k));
    // The impact frame returns after its flash, so the flying rocks and the fire ball start on the
    // next frame.
    if (f == impact)
    {
        // The blow itself: a flash of fiery spikes.
        p.Glow(kC, kC - 4, 62, Hex(0xffb347), 1.0);
        const Rgb fill[3] = {mat::kEmber.base, mat::kFire.base, Hex(0xfff1a8)};
        for (int layer = 0; layer < 3; ++layer)
        {
            std::vector<Pt> star;
            const int spikes = 11;
            // Twenty-two points alternate between an outer radius of 34 plus jitter and an inner
            // radius of 16. Each layer is 28% smaller than the last, and y is squashed to 0.75.
            for (int i = 0; i < spikes * 2; ++i)
            {
                const double a = kPi * i / spikes + 0.2;
                const double r = (i % 2 ? 16 : 34 + 10 * Hash01(i, 9)) * (1 - 0.28 * layer);
                star.push_back({kC + std::cos(a) * r, kC - 6 + std::sin(a) * r * 0.75});
            }
            if (layer == 0)
                p.Body(Polygon(star), mat::kEmber);
            else
                p.Flat(Polygon(star), fill[layer]);
        }
        p.Flat(Circle(kC, kC - 6, 9), Hex(0xffffff));
        return;
    }
    // Rocks thrown out on arcs.
    for (int i = 0; i < 8; ++i)
    {
        const double a = 2 * kPi * (i + 0.5 * Hash01(i, 6)) / 8;
        const double d = 54 * k * (0.7 + 0.4 * Hash01(i, 7));
        // The lift k(1 − k) peaks at k = 0.5 and returns to zero at the last frame, so each rock
        // lands on the ground again.
        const double lift = 70 * k * (1 - k) * (0.6 + 0.8 * Hash01(i, 8));
        const double x = kC + std::cos(a) * d, y = kC + std::sin(a) * d * 0.5 - lift;
        p.Body(
            Polygon({{x - 3, y - 1}, {x, y - 3.5}, {x + 3.5, y - 0.5}, {x + 1, y + 3}, {x - 2.5, y + 2.5}}),
            Mat(0x6b4a3a));
    }
    // A fire ball that rises and cools into smoke.
    const double heat = 1 - Ramp(k, 0.1, 0.75);
    // heat stays at 1 until k = 0.1 and reaches 0 by 0.75, fading the glow and each puff's bright
    // core.
    p.Glow(kC, kC - 12, 50, Hex(0xffb347), 0.7 * heat);
    struct Puff
    {
        double x, y, r;
        int i;
    };
    Puff puffs[8];
    for (int i = 0; i < 8; ++i)
    {
        const double a = 2 * kPi * i / 8 + 0.4;
        const double d = (10 + 14 * Ramp(k, 0, 0.6)) * (0.7 + 0.5 * Hash01(i, 4));
        puffs[i] = {kC + std::cos(a) * d * 1.3, kC - 10 + std::sin(a) * d * 0.6 - 22 * k,
                    (10 + 6 * Hash01(i, 5)) * (0.75 + 0.45 * k), i};
    }
    // Sorting by y draws the higher, farther puffs first, so the lower ones overlap them. The
    // original index travels in the struct so the alternating shade survives the sort.
    std::sort(puffs, puffs + 8, [](const Puff& a, const Puff& b) { return a.y < b.y; });
    // The puff colour moves from yellow to orange over k 0–0.3, then toward grey smoke over
    // 0.2–0.7.
    const Rgb puff =
        Mix(Mix(Hex(0xffc94a), Hex(0xff7a2f), Ramp(k, 0, 0.3)), Hex(0x8a8092), Ramp(k, 0.2, 0.7));
    for (const Puff& pf : puffs)
    {
        p.Body(Circle(pf.x, pf.y, pf.r), Mat(pf.i % 2 ? puff : Mix(puff, kShadowHue, 0.12), 0.3, 0.4));
        if (heat > 0.1)
            p.Flat(Circle(pf.x - pf.r * 0.2, pf.y - pf.r * 0.25, pf.r * 0.45), Hex(0xfff1a8), 0.8 * heat);
    }
}

void Firestorm(Painter& p, int, double t)
{
    // end fades every flame and ember over the last fifth of the spell.
    const double end = Ramp(t, 0.8, 1.0);
    ScorchedGround(p, 52, 0.5 * Ramp(t, 0.1, 0.5), Hex(0x4a2a1e));
    struct Spot
    {
        double x, y, land;
    };
    Spot spots[7];
    for (int i = 0; i < 7; ++i)
    {
        const double a = 2 * kPi * (i + 0.4 * Hash01(i, 11)) / 7;
        // Spot 0 is at the centre. Landing times cycle 0.1, 0.18, 0.26 and 0.34 with i % 4, so i =
        // 5 lands at 0.18.
        const double d = i == 0 ? 0 : 0.55 + 0.45 * Hash01(i, 12);
        spots[i] = {kC + std::cos(a) * 44 * d, kC + std::sin(a) * 22 * d, 0.08 * (i % 4) + 0.1};
    }
    // Spots are drawn far to near, sorted by y; the loop below then uses the sorted position for
    // its flicker seed.
    std::sort(spots, spots + 7, [](const Spot& a, const Spot& b) { return a.y < b.y; });
    for (int i = 0; i < 7; ++i)
    {
        const Spot& s = spots[i];
        // Until its landing time, a spot shows a small burning rock that starts 70 pixels above it
        // and falls straight down onto it.
        if (t < s.land)
        {
            // A burning drop still falling onto its spot.
            const double k = t / s.land;
            const double y = s.y - 70 * (1 - k);
            FireRock(p, {s.x, y}, {s.x + 7, y - 20}, 3.5);
            continue;
        }
        // After landing, a flame grows to full size over 0.15, then shrinks to 40% as end rises.
        // The dark patch under it always keeps a minimum size.
        const double grow = Ramp(t, s.land, s.land + 0.15) * (1 - 0.6 * end);
        const double flick = std::sin(2 * kPi * (t * 3 + Hash01(i, 13)));
        p.Flat(Ellipse(s.x, s.y, 9 * grow + 2, 4 * grow + 1), Hex(0x2a1610), 0.6);
        if (grow > 0.05)
            Flame(p, s.x, s.y + 2, (22 + 12 * Hash01(i, 14)) * grow, 7 * grow, flick, true);
    }
    // Embers drifting up.
    for (int i = 0; i < 10; ++i)
    {
        // Embers rise 1.5 times over the spell, each with its own start and x jitter, and appear
        // only after t = 0.15.
        const double k = std::fmod(t * 1.5 + Hash01(i, 15), 1.0);
        const double x = kC + (Hash01(i, 16) - 0.5) * 80 + std::sin(k * 6 + i) * 4;
        const double y = kC + 10 - k * 70;
        if (t > 0.15)
            p.Flat(Circle(x, y, 1.6 * (1 - k) + 0.4), Hex(0xffd36b), (1 - k) * (1 - end));
    }
}

// A pointed leaf from `stem` leaning to `side` (+1 right, -1 left).
void Leaf(Painter& p, Pt stem, double side, double size)
{
    p.Body(Blob({stem,
                 {stem.x + side * size * 0.5, stem.y - size * 0.7},
                 {stem.x + side * size * 1.3, stem.y - size * 0.9},
                 {stem.x + side * size * 0.8, stem.y - size * 0.2}}),
           Mat(0x8cc152));
}

// A vine of `width` from `root`, growing along a curve to `tip`; `g` in 0..1 is how far it has grown.
void Vine(Painter& p, Pt root, Pt c1, Pt c2, Pt tip, double width, double g, int seed)
{
    // Vine draws only the part of the curve from 0 to g, split into 16 segments; nothing is drawn
    // until g passes 0.02.
    if (g <= 0.02)
        return;
    const int n = 16;
    auto at = [&](double s)
    {
        const double u = 1 - s;
        return Pt{u * u * u * root.x + 3 * u * u * s * c1.x + 3 * u * s * s * c2.x + s * s * s * tip.x,
                  u * u * u * root.y + 3 * u * u * s * c1.y + 3 * u * s * s * c2.y + s * s * s * tip.y};
    };
    const Material vine = Mat(0x3f7a2e, 0.4, 0.5);
    // Tapering body: round segments from thick root to thin tip, outline first, then a lit edge.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < n; ++i)
        {
            // Three full passes lay every segment's outline, then every fill, then the lit edge.
            // Because all outlines go under all fills, no outline crosses a fill. The width tapers
            // from width at the root to 35% at s = 1.
            const double s0 = g * i / n, s1 = g * (i + 1) / n;
            const double w = width * (1 - 0.65 * s1);
            if (pass == 0)
                p.Stroke(Line(at(s0), at(s1)), vine.line, w + 2.6);
            else if (pass == 1)
                p.Stroke(Line(at(s0), at(s1)), vine.base, w);
            else
                p.Stroke(Line({at(s0).x - w * 0.22, at(s0).y}, {at(s1).x - w * 0.22, at(s1).y}), vine.light,
                         w * 0.3, 0.8);
        }
    // Thorns and a leaf at the tip.
    for (int i = 1; i < 4; ++i)
    {
        // Thorns sit at the quarter points of the grown length, on sides that alternate with seed.
        // A point 0.05 further along gives the local direction.
        const double s = g * i / 4;
        const Pt a = at(s), b = at(std::min(1.0, s + 0.05));
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::max(0.01, std::hypot(dx, dy));
        const double side = (i + seed) % 2 ? 1 : -1;
        const Pt nrm{-dy / l * side, dx / l * side};
        const double w = width * (1 - 0.6 * s) * 0.5;
        p.Body(Polygon({{a.x + nrm.x * w - dx / l * 1.5, a.y + nrm.y * w - dy / l * 1.5},
                        {a.x + nrm.x * (w + 4), a.y + nrm.y * (w + 4)},
                        {a.x + nrm.x * w + dx / l * 1.5, a.y + nrm.y * w + dy / l * 1.5}}),
               Mat(0xcfe08a));
    }
    // The leaf sits on the grown tip, so it moves up as the vine grows.
    const Pt e = at(g);
    Leaf(p, e, seed % 2 ? 1 : -1, 6);
}

void Roots(Painter& p, int, double t)
{
    ScorchedGround(p, 48, 0.5 * Ramp(t, 0, 0.3), Hex(0x5a3f22));
    struct V
    {
        Pt root;
        double start, dir;
        int seed;
    };
    const int count = 7;
    V vines[count];
    for (int i = 0; i < count; ++i)
    {
        // Seven roots sit on a 40 by 20 ellipse scaled by 0.7 to 1, with start times staggered 0,
        // 0.06, 0.12 and 0.18.
        const double a = 2 * kPi * (i + 0.3 * Hash01(i, 21)) / count;
        const double d = 0.7 + 0.3 * Hash01(i, 22);
        // dir points toward the centre: roots on the right (cos > 0) arch left.
        vines[i] = {{kC + std::cos(a) * 40 * d, kC + std::sin(a) * 20 * d},
                    0.06 * (i % 4),
                    std::cos(a) > 0 ? -1.0 : 1.0,
                    i};
    }
    // Sorting by root y draws far roots first, so the near ones overlap them.
    std::sort(vines, vines + count, [](const V& a, const V& b) { return a.root.y < b.root.y; });
    for (const V& v : vines)
    {
        // Roots break out of the ground, arch over and curl in towards the centre: a cage.
        const double g = Ramp(t, v.start, v.start + 0.4) * (1 - 0.2 * Ramp(t, 0.85, 1.0));
        // Each root grows over 0.4 from its start and sinks back by 20% in the last 15% of the
        // spell. h varies its height between 40 and 54.
        const double h = 40 + 14 * Hash01(v.seed, 23);
        const double open = Ramp(t, v.start, v.start + 0.1);
        // The hole and the clods on either side open fully over the first 0.1 after the root's
        // start.
        p.Flat(Ellipse(v.root.x, v.root.y + 1, 8 * open, 3.5 * open), Hex(0x3a2a1e), 0.85);
        for (int c = -1; c <= 1; c += 2)
            p.Body(Ellipse(v.root.x + c * 8 * open, v.root.y + 1.5, 2.6 * open + 0.1, 1.8 * open + 0.1),
                   Mat(0x8a6a44));
        // The control points rise, pass dir × 20 beyond the root and come back to dir × 14, which
        // bends each root into an arch over the centre.
        Vine(p, v.root, {v.root.x - v.dir * 6, v.root.y - h * 0.6},
             {v.root.x + v.dir * 20, v.root.y - h * 1.05}, {v.root.x + v.dir * 14, v.root.y - h * 0.6}, 8, g,
             v.seed);
    }
    // Leaves thrown up as the ground bursts.
    const double burst = Ramp(t, 0, 0.45);
    // Six leaves fly outward from 10 to 54 pixels on a parabolic lift, and disappear once burst
    // reaches 1 at t = 0.45.
    if (burst < 1)
        for (int i = 0; i < 6; ++i)
        {
            const double a = 2 * kPi * (i + Hash01(i, 24)) / 6;
            const double d = 10 + 44 * burst;
            const double x = kC + std::cos(a) * d, y = kC + std::sin(a) * d * 0.5 - 50 * burst * (1 - burst);
            Leaf(p, {x, y}, i % 2 ? 1 : -1, 5);
        }
}

void Plague(Painter& p, int, double t)
{
    // Sickly lime and bruise-violet: poison at a glance, and apart from the grass.
    const Material gas = Mat(0xcfe85a, 0.45, 0.45);
    // The dark material is used for every third puff, by original index.
    const Material gasDark = Mat(0x8a5aa8, 0.45, 0.35);
    ScorchedGround(p, 50, 0.45 * Ramp(t, 0, 0.4), Hex(0x4a2f5a));
    const double grow = Ramp(t, 0, 0.45);
    struct Puff
    {
        double x, y, r;
        int i;
    };
    Puff puffs[10];
    for (int i = 0; i < 10; ++i)
    {
        // Puffs 0–8 take jittered ninths of a circle, and puff 9 sits at the centre at 1.4 times
        // the size.
        const double a = 2 * kPi * (i + 0.5 * Hash01(i, 31)) / 9;
        const double d = i == 9 ? 0 : 0.45 + 0.55 * Hash01(i, 32);
        // Each puff rises at its own rate, up to 18 pixels by the end.
        const double rise = (8 + 10 * Hash01(i, 33)) * t;
        puffs[i] = {kC + std::cos(a) * 40 * d * (0.5 + 0.5 * grow),
                    kC + std::sin(a) * 18 * d - rise - 8 * grow,
                    (9 + 5 * Hash01(i, 34)) * (0.3 + 0.7 * grow) * (i == 9 ? 1.4 : 1), i};
    }
    std::sort(puffs, puffs + 10, [](const Puff& a, const Puff& b) { return a.y < b.y; });
    for (const Puff& pf : puffs)
        p.Body(Circle(pf.x, pf.y, pf.r), pf.i % 3 == 0 ? gasDark : gas);
    // A grinning skull in the middle of the cloud.
    const double skull = Ramp(t, 0.25, 0.45) * (1 - Ramp(t, 0.75, 0.95));
    // The skull fades in over t 0.25–0.45 and out over 0.75–0.95, and drifts up 6 pixels across
    // the spell.
    if (skull > 0.01)
    {
        const double sx = kC, sy = kC - 14 - 6 * t;
        p.Flat(Circle(sx, sy, 9), Hex(0xe8f5c0), 0.85 * skull);
        p.Flat(RoundRect(sx - 5, sy + 4, 10, 7, 2.5), Hex(0xe8f5c0), 0.85 * skull);
        p.Flat(Circle(sx - 3.5, sy, 2.6), Hex(0x2f3a1c), skull);
        p.Flat(Circle(sx + 3.5, sy, 2.6), Hex(0x2f3a1c), skull);
        p.Flat(Polygon({{sx, sy + 3}, {sx - 1.4, sy + 5.5}, {sx + 1.4, sy + 5.5}}), Hex(0x2f3a1c), skull);
        for (int i = -1; i <= 1; ++i)
            p.Stroke(Line({sx + i * 2.6, sy + 7.5}, {sx + i * 2.6, sy + 10.5}), Hex(0x2f3a1c), 1.0, skull);
    }
    // Bubbles rising and popping.
    for (int i = 0; i < 7; ++i)
    {
        // Bubbles appear after t = 0.1. Each grows until k = 0.85, then over the last 15% becomes
        // a ring widening from 5 to 8 as it fades.
        const double k = std::fmod(t * 1.4 + Hash01(i, 35), 1.0);
        const double x = kC + (Hash01(i, 36) - 0.5) * 80;
        const double y = kC + 8 - k * 60;
        if (t < 0.1)
            continue;
        if (k < 0.85)
            p.Body(Circle(x, y, 2 + 2 * k), Mat(0xdff27a));
        else
            p.Stroke(Circle(x, y, 5 + (k - 0.85) * 20), Hex(0xe8f5c0), 1.2, 1 - (k - 0.85) / 0.15);
    }
}

void Drums(Painter& p, int f, double t)
{
    // Shock rings of every beat so far, racing outwards.
    for (int beat = 0; beat < kSpellFrames; beat += 3)
    {
        // Beats fall on frames 0, 3, 6 and 9, and each ring lives for 6 frames. At f = 7 the first
        // beat has k = 7/6 and is skipped, the second has k = 4/6, the third k = 1/6, and the
        // fourth has not happened yet.
        if (f < beat)
            break;
        const double k = (f - beat) / 6.0;
        if (k > 1)
            continue;
        const double r = 22 + 40 * k;
        // A wide dark stroke goes under a narrower light one, outlining the ring.
        p.Stroke(Ellipse(kC, kC + 8, r, r * 0.5), mat::kGold.line, 6 * (1 - k) + 2.5, 0.6 * (1 - k));
        p.Stroke(Ellipse(kC, kC + 8, r, r * 0.5), mat::kGold.light, 4 * (1 - k) + 1, 0.95 * (1 - k));
    }
    p.Shadow(kC + 2, kC + 10, 22, 9, 0.4);
    // The war drum.
    p.Cylinder(kC, kC + 8, 17, 7, 20, mat::kRoofRed, mat::kCloth);
    // Each pair of lines forms a V, and six of them make the gold cord zigzag around the drum.
    for (int i = 0; i < 6; ++i)
    {
        const double x0 = kC - 15 + i * 6;
        p.Stroke(Line({x0, kC - 10}, {x0 + 3, kC + 12}), mat::kGold.base, 1.2);
        p.Stroke(Line({x0 + 6, kC - 10}, {x0 + 3, kC + 12}), mat::kGold.base, 1.2);
    }
    p.Stroke(Arc(kC, kC - 12, 17, 7, 0, kPi), mat::kGold.base, 2.2);
    p.Stroke(Arc(kC, kC + 8, 17, 7, 0, kPi), mat::kGold.base, 2.2);
    // Two sticks beating in turn: down on the beat frames.
    const bool down = f % 3 == 0;
    // On beat frames one stick strikes. Even beat numbers (f / 3) belong to the left stick and odd
    // ones to the right. The striking stick sits at lift 0, its owner's stick rests at 10 between
    // beats, and the other stick sits at 16. At f = 3 the right stick strikes and the left one is
    // at 16.
    for (int side = -1; side <= 1; side += 2)
    {
        const bool mine = ((f / 3) % 2 == 0) == (side < 0);
        const double lift = mine && down ? 0 : (mine ? 10 : 16);
        const Pt head{kC + side * 6, kC - 14 - lift};
        p.Body(Limb({kC + side * 24, kC - 34 - lift * 0.5}, head, 1.8, 1.8), mat::kWood);
        p.Body(Circle(head.x, head.y, 3.2), mat::kCloth);
    }
    if (down)
    {
        p.Glow(kC, kC - 12, 26, Hex(0xffd36b), 0.7);
        p.Sparkle(kC, kC - 16, 14, Hex(0xfff1c4), 0.9);
    }
    // Golden chevrons rising: every tower grows stronger.
    for (int i = 0; i < 4; ++i)
    {
        // Four chevrons a quarter apart rise 46 pixels, 1.5 times over the spell, at x offsets of
        // ±34 and ±46. Their alpha sin(πk) is zero at both ends of each rise.
        const double k = std::fmod(t * 1.5 + i * 0.25, 1.0);
        const double x = kC + (i % 2 ? 34 : -34) + (i < 2 ? 0 : (i % 2 ? 12 : -12));
        const double y = kC + 4 - k * 46;
        const double a = std::sin(kPi * k);
        p.Stroke(Polyline({{x - 6, y + 4}, {x, y - 2}, {x + 6, y + 4}}), mat::kGold.line, 5, a);
        p.Stroke(Polyline({{x - 6, y + 4}, {x, y - 2}, {x + 6, y + 4}}), mat::kGold.light, 2.6, a);
    }
}

// ---- Marks ----

// Poison bubbles rising from a unit's feet (pivot) over its body and popping.
void MobDot(Painter& p, int, double t)
{
    const Material venom = Mat(0xd8f25a, 0.45, 0.5);
    for (int i = 0; i < 5; ++i)
    {
        // Five bubbles a fifth of a loop apart rise from y 42 to y 4. Over the last 18% of each
        // rise a bubble becomes a widening ring that fades.
        const double k = std::fmod(t + i / 5.0, 1.0);
        const double x = 16 + (i % 2 ? 6 : -6) * (0.4 + 0.6 * Hash01(i, 41)) + std::sin(k * 7 + i) * 2.5;
        const double y = 42 - k * 38;
        if (k < 0.82)
        {
            p.Body(Circle(x, y, 2.6 + 3 * k), venom);
            p.Gloss(x - 1.1, y - 1.3, 1 + 0.7 * k, 0.9);
        }
        else
        {
            const double q = (k - 0.82) / 0.18;
            p.Stroke(Circle(x, y, 5.5 + 4 * q), venom.line, 3.0, 1 - q);
            p.Stroke(Circle(x, y, 5.5 + 4 * q), venom.light, 1.6, 1 - q);
        }
    }
}

// Green crosses rising from the feet while a ring of light spreads on the ground.
void MobHeal(Painter& p, int, double t)
{
    // The ground ring spreads over the first 70% of the animation as it fades; the glow fades over
    // the last 40%.
    const double ring = Ramp(t, 0, 0.7);
    p.Stroke(Ellipse(20, 56, 6 + 13 * ring, 3 + 5 * ring), Hex(0xb8ff9a), 2.2, 1 - ring);
    p.Glow(20, 40, 18, Hex(0x8aff6a), 0.35 * (1 - Ramp(t, 0.6, 1.0)));
    const Material green = Mat(0x8dff7a, 0.35, 0.6); // brighter than any grass
    for (int i = 0; i < 3; ++i)
    {
        // The crosses start 0.2 apart and each lasts 0.75 of the animation. Cross 2 at t = 0.9 has
        // k = 0.667.
        const double k = Clamp01((t - i * 0.2) / 0.75);
        if (k <= 0 || k >= 1)
            continue;
        const double x = 20 + (i == 1 ? 8 : (i == 2 ? -7 : 0));
        const double y = 48 - k * 40;
        // The size reaches full by k = 0.25 and shrinks by 30% toward the end. Crosses smaller
        // than 2 pixels are skipped.
        const double s = (i == 0 ? 8 : 6) * std::min(1.0, k * 4) * (1 - 0.3 * k);
        if (s < 2)
            continue;
        // The twelve points trace a plus sign whose arms are 2a = 0.72s wide.
        const double a = s * 0.36;
        p.Body(Polygon({{x - a, y - s},
                        {x + a, y - s},
                        {x + a, y - a},
                        {x + s, y - a},
                        {x + s, y + a},
                        {x + a, y + a},
                        {x + a, y + s},
                        {x - a, y + s},
                        {x - a, y + a},
                        {x - s, y + a},
                        {x - s, y - a},
                        {x - a, y - a}}),
               green);
        p.Sparkle(x + s + 1, y - s, 3.5 * std::sin(kPi * k), Hex(0xeaffd8), 0.9);
    }
}

// A "no" sign over a blocked tower: a red ring struck through a small tower, pulsing.
void DisableTower(Painter& p, int, double t)
{
    const double cx = 22, cy = 22;
    const double pulse = std::sin(2 * kPi * t);
    // The ring's radius swings between 13.8 and 16.2 once per loop.
    const double r = 15 + 1.2 * pulse;
    p.Glow(cx, cy, r + 8, Hex(0xff4a3a), 0.35 + 0.15 * pulse);
    p.Flat(Circle(cx, cy, r), Hex(0xfff6ea), 0.92);
    // The tower being held.
    p.Body(RoundRect(cx - 5, cy - 5, 10, 13, 1.5), mat::kStoneDark);
    for (int i = 0; i < 3; ++i)
        p.Body(RoundRect(cx - 6 + i * 4.5, cy - 8.5, 3, 4, 0.8), mat::kStoneDark);
    const Material red = Mat(0xe8403a, 0.35, 0.4);
    InkedStroke(p, Circle(cx, cy, r), red, 4.2);
    // With d = 0.7r, each end of the slash lies 0.7√2 ≈ 0.99r from the centre, so the slash just
    // meets the ring.
    const double d = r * 0.7;
    InkedStroke(p, Line({cx - d, cy - d}, {cx + d, cy + d}), red, 4.2);
}

// The dropped gem: bobbing, a glint sweeping over its facets and a star flashing at its tip.
void Crystall(Painter& p, int f, double t)
{
    const double bob = -1.5 * std::sin(2 * kPi * t);
    const double cx = 16, cy = 17 + bob;
    // A touch larger than the rest of the small marks: it is the one the player wants to click.
    p.Translate(cx, cy);
    // The translate, scale and translate scale everything drawn afterwards by 1.15 about the
    // bobbing centre, glint and sparkle included.
    p.Scale(1.15, 1.15);
    p.Translate(-cx, -cy);
    const double pulse = 0.5 + 0.5 * std::cos(2 * kPi * t);
    const Material gem = Mat(0xb45cf0, 0.4, 0.55);
    p.Glow(cx, cy, 14, Hex(0xe49aff), 0.45 + 0.25 * pulse);
    const Pt tl{cx - 5, cy - 7}, tr{cx + 5, cy - 7}, gl{cx - 10, cy - 2}, gr{cx + 10, cy - 2},
        tip{cx, cy + 10};
    auto gemPath = Polygon({tl, tr, gr, tip, gl});
    p.Body(gemPath, gem);
    // Facets: the crown lit, the pavilion in alternating bands.
    p.Flat(Polygon({tl, tr, {cx + 6, cy - 2}, {cx - 6, cy - 2}}), gem.light, 0.8);
    p.Flat(Polygon({gl, tl, {cx - 6, cy - 2}}), Hex(0xffffff), 0.5);
    p.Flat(Polygon({{cx - 6, cy - 2}, {cx, cy - 2}, tip}), gem.light, 0.45);
    p.Flat(Polygon({{cx + 6, cy - 2}, gr, tip}), gem.shade, 0.6);
    p.Stroke(Polyline({gl, gr}), gem.line, 0.8, 0.6);
    // The glint: a bright band crossing the gem once a turn.
    const double g = std::fmod(t * 1.6, 1.6);
    // g = 1.6t is below 1 only while t < 0.625, so the glint crosses in the first 62.5% of the
    // loop and then pauses.
    if (g < 1)
    {
        cairo_t* cr = p.Cr();
        // The clip to the gem's outline sits between save and restore, so it ends with the glint
        // and the outline stroke after it is unclipped.
        cairo_save(cr);
        gemPath(cr);
        cairo_clip(cr);
        // The band sweeps from cx − 14 to cx + 14, across the gem's full width.
        const double x = cx - 14 + g * 28;
        p.Flat(Polygon({{x - 2, cy - 10}, {x + 2.5, cy - 10}, {x - 5.5, cy + 12}, {x - 10, cy + 12}}),
               Hex(0xffffff), 0.75);
        cairo_restore(cr);
    }
    p.Stroke(gemPath, gem.line, 1.4);
    // The table gives the tip star's size per frame, peaking at frame 4. Indexing with f %
    // kCrystallFrames keeps the index inside the table.
    const double star[kCrystallFrames] = {0, 0, 0.3, 0.8, 1, 0.6, 0.2, 0};
    p.Sparkle(cx + 6, cy - 7.5, 6.5 * star[f % kCrystallFrames], Hex(0xffffff), 1.0);
    p.Gloss(cx - 3, cy - 5, 1.4, 0.9);
}

// The focus ring under the selected enemy: four arcs turning a quarter turn per loop.
void EnemySpot(Painter& p, int, double t)
{
    const double cx = 28, cy = 16, rx = 22, ry = 10;
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    p.Flat(Ellipse(cx, cy, rx, ry), Hex(0xffe066), 0.14 + 0.1 * pulse);
    const Material gold = Mat(0xffd84a, 0.3, 0.5);
    InkedStroke(p, Ellipse(cx, cy, rx, ry), gold, 1.2);
    for (int i = 0; i < 4; ++i)
    {
        // The four arcs start a quarter turn apart and each spans π/4. Each moves a quarter turn
        // per loop, so with four-fold symmetry the loop is seamless.
        const double a = kPi / 2 * (i + t);
        InkedStroke(p, Arc(cx, cy, rx, ry, a, a + kPi / 2 * 0.5), gold, 3.4);
        // A thinner light stroke inset on each arc gives it a highlight.
        p.Stroke(Arc(cx, cy, rx, ry, a + 0.1, a + kPi / 2 * 0.3), Hex(0xfff6d8), 1.2, 0.9);
    }
}

// The spell-targeting cursor: a rune circle on the ground turning slowly, ticks pointing in.
void SpellCast(Painter& p, int, double t)
{
    const double cx = 36, cy = 24, rx = 30, ry = 17;
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    const Material ring = Mat(0xffcf4a, 0.3, 0.5);
    p.Glow(cx, cy, 26, Hex(0xffb347), 0.2 + 0.15 * pulse);
    p.Flat(Ellipse(cx, cy, rx, ry), Hex(0xfff1c4), 0.14);
    InkedStroke(p, Ellipse(cx, cy, rx, ry), ring, 2.2);
    p.Stroke(Ellipse(cx, cy, rx * 0.62, ry * 0.62), ring.base, 1.4, 0.8);
    // Eight runes riding the ring; an eighth of a turn per loop repeats seamlessly.
    for (int i = 0; i < 8; ++i)
    {
        // Each rune sits at 0.81 of the ring's radii and moves an eighth of a turn over the loop.
        const double a = 2 * kPi * (i + t) / 8;
        const double x = cx + std::cos(a) * rx * 0.81, y = cy + std::sin(a) * ry * 0.81;
        p.Body(Polygon({{x, y - 3}, {x + 2.2, y}, {x, y + 3}, {x - 2.2, y}}), Mat(0xff7a2f, 0.3, 0.5));
    }
    for (int i = 0; i < 4; ++i)
    {
        const double a = kPi / 2 * i;
        // Four ticks run from just outside the ring inward, with insets of 7 on x and 5 on y to
        // suit the flattened ring.
        const Pt o{cx + std::cos(a) * (rx + 2), cy + std::sin(a) * (ry + 2)};
        const Pt in{cx + std::cos(a) * (rx - 7), cy + std::sin(a) * (ry - 5)};
        InkedStroke(p, Line(o, in), ring, 2.0);
    }
    p.Sparkle(cx, cy, 5 + 2 * pulse, Hex(0xfff6d8), 1.0);
}

struct SpriteDef
{
    const char* name; // layout path under td/
    // The prefix of each frame's name: "shot/", "fire/" or empty.
    const char* animation;
    int w, h, frames;
    // The outline width given to the Style for every frame of this sprite.
    double line;
    void (*draw)(Painter&, int, double);
    // The pixel position saved as the layout's "pivot/0" mark, rounded to whole pixels.
    Pt pivot;
};

// Frame counts: bullets loop at their sheet fps (12); spells play once at 15 fps; the marks use the
// sprite default of 20 fps except the gem (8 fps).
const SpriteDef kSprites[] = {
    {"ammo1_1", "shot/", 28, 14, 4, 1.0, Dart, {14, 7}},
    {"ammo1_4a", "shot/", 28, 14, 4, 1.0, VenomDart, {14, 7}},
    {"ammo1_4b", "shot/", 32, 16, 4, 1.0, WindDart, {16, 8}},
    {"ammo2_1", "shot/", 18, 16, 4, 1.2, Cannonball, {12, 8}},
    {"ammo2_4a", "shot/", 24, 20, 4, 1.2, QuakeShell, {12, 10}},
    {"ammo2_4b", "shot/", 26, 22, 4, 1.3, SiegeBall, {15, 11}},
    {"ammo3_1", "shot/", 24, 20, 4, 1.2, FirePot, {17, 10}},
    {"ammo3_4b", "shot/", 28, 14, 4, 1.0, FrostShard, {14, 7}},
    {"ammo4_1", "shot/", 18, 18, 4, 1.0, BeamOrb, {9, 9}},
    {"ammo4_4a", "shot/", 16, 16, 8, 1.0, Coin, {8, 8}},
    {"ammo4_4b", "shot/", 18, 18, 4, 1.0, RuneStone, {9, 9}},
    {"portal", "shot/", 32, 32, 8, 1.2, Portal, {16, 16}},
    {"tower3_1b", "fire/", 24, 32, 8, 1.2, FireSprite, {12, 26}},
    {"spell_meteor", "", kSpellSize, kSpellSize, kSpellFrames, 1.8, Meteor, {kC, kC}},
    {"spell_fire", "", kSpellSize, kSpellSize, kSpellFrames, 1.6, Firestorm, {kC, kC}},
    {"spell_roots", "", kSpellSize, kSpellSize, kSpellFrames, 1.6, Roots, {kC, kC}},
    {"spell_plague", "", kSpellSize, kSpellSize, kSpellFrames, 1.6, Plague, {kC, kC}},
    {"spell_drums", "", kSpellSize, kSpellSize, kSpellFrames, 1.8, Drums, {kC, kC}},
    {"mob_dot", "", 32, 48, 8, 1.1, MobDot, {16, 44}},
    {"mob_heal", "", 40, 64, 12, 1.2, MobHeal, {20, 58}},
    {"disabletower", "", 44, 44, 8, 1.3, DisableTower, {22, 22}},
    {"crystall", "", 32, 34, kCrystallFrames, 1.1, Crystall, {16, 17}},
    {"enemy_spot", "", 56, 32, 16, 1.2, EnemySpot, {28, 16}},
    {"spell_cast", "", 72, 48, 16, 1.3, SpellCast, {36, 24}},
};
} // namespace

std::vector<LayoutBuilder> BuildSpriteLayouts()
{
    std::vector<LayoutBuilder> layouts;
    // Each kSprites row becomes one layout, in table order.
    for (const SpriteDef& s : kSprites)
        layouts.push_back(Sprite(s.name, s.animation, s.w, s.h, s.frames, s.line, s.draw, s.pivot));
    return layouts;
}
} // namespace art
