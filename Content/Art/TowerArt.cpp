/*
 * Paints every level of one tower family frame by frame and collects the frames, with their base
 * and shot marks, into one layout. BuildTowerLayout walks the five levels, derives each level's
 * frame geometry with MakeFrame, and hands each frame to DrawRotating or to DrawMortar or
 * DrawCrystal, which paint on a fresh Canvas through a Painter. Each draw call also reports the
 * point where a shot leaves the tower, taken at rest so that it is the same for every frame of
 * that level. Rotating families get one s_point mark per heading; the others get a single one.
 */
#include "TowerArt.h"

#include "Painter.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace art
{
namespace
{
struct Family
{
    // Name passed to LayoutBuilder for the whole family.
    const char* layout;
    int number; // the N of towerN_*
    // Chooses the path in BuildTowerLayout: per-heading frames and marks when true, idle and blast
    // loops when false.
    bool rotating;
};

// Indexed directly by the family argument of BuildTowerLayout, so that argument must lie in
// 0..kTowerFamilies-1.
const Family kFamilies[kTowerFamilies] = {{"towers/artillery", 3, false},
                                          {"towers/dart", 1, true},
                                          {"towers/cannon", 2, true},
                                          {"towers/support", 4, false}};

// The five levels of every family: suffix, size step (each upgrade grows the tower) and branch.
struct Level
{
    // Appended after "towerN_" to form the frame group name, e.g. family 1 level "4a" gives
    // "tower1_4a".
    const char* suffix;
    int step;   // 0..3
    int branch; // 0 linear, 1 first specialisation (a), 2 second (b)
};
// Both specialisations sit on step 3, so they share one frame size and differ only in branch.
const Level kLevels[] = {{"1", 0, 0}, {"2", 1, 0}, {"3", 2, 0}, {"4a", 3, 1}, {"4b", 3, 2}};

// Geometry of one tower level inside its frame.
struct Frame
{
    // Always multiples of 4, rounded up by MakeFrame.
    int w, h;
    double cx, baseY; // footprint centre (the base_point mark)
    double rx, ry;    // footprint radii
    double g;         // growth factor
};

// Sizes the frame from the growth factor. Step 0 gives g=1, rx=24, ry=13.2, w=ceil(82/4)*4=84,
// h=ceil(109.2/4)*4=112, cx=42, baseY=93.8; step 3 gives g=1.36 and a 100 by 152 frame.
Frame MakeFrame(const Level& lv)
{
    Frame f;
    f.g = 1.0 + 0.12 * lv.step;
    f.rx = 24 * f.g;
    f.ry = f.rx * 0.55;
    f.w = static_cast<int>(std::ceil((2 * f.rx + 34) / 4)) * 4;
    f.h = static_cast<int>(std::ceil((f.ry + 96 * f.g) / 4)) * 4;
    f.cx = f.w / 2.0;
    // Leaves the lower radius plus 5 pixels below the footprint centre, so the plinth's front
    // curve and shadow stay inside the frame.
    f.baseY = f.h - f.ry - 5;
    return f;
}

// Materials by family and level: the linear levels keep the family colours and gain trim; the
// specialisations take their own.
Material Trim(int step)
{
    // Steps 0, 1 and 2-3 map to dark wood, steel and gold.
    return step >= 2 ? mat::kGold : (step == 1 ? mat::kSteel : mat::kWoodDark);
}

void Merlons(Painter& p, double cx, double y, double rx, double ry, const Material& m, int count)
{
    // Battlements round the back half first, then the front half, so nearer stones overlap.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
        {
            // Half-step offsets keep stones off the exact left and right ends, so no stone has
            // sin(a) equal to zero.
            const double a = 2 * kPi * (i + 0.5) / count;
            const double sy = std::sin(a);
            // Pass 0 keeps only stones with sy < 0, which lie higher on the screen and so farther
            // back; pass 1 draws the rest over them.
            if ((pass == 0) != (sy < 0))
                continue;
            const double x = cx + std::cos(a) * rx * 0.92, yy = y + sy * ry * 0.92;
            p.Body(RoundRect(x - 3.2, yy - 6, 6.4, 7, 1.2), m);
        }
}

void Plinth(Painter& p, const Frame& f, const Material& side, const Material& top, double height)
{
    // Shadow is offset down and right of the footprint and drawn before the cylinder so the body
    // covers it.
    p.Shadow(f.cx + 4, f.baseY + 2, f.rx + 6, f.ry + 4, 0.35);
    p.Cylinder(f.cx, f.baseY, f.rx, f.ry, height, side, top);
    // Stone courses on the side.
    for (double y = f.baseY - height + 7; y < f.baseY - 2; y += 7)
        p.Stroke(
            [=](cairo_t* cr)
            {
                // The ellipse scale is undone before the stroke, so cairo keeps the scaled path
                // but strokes it with an unscaled line width.
                cairo_save(cr);
                cairo_translate(cr, f.cx, y);
                cairo_scale(cr, f.rx, f.ry);
                // Sweeps backwards from 171 to 9 degrees through 90, which is the bottom of the
                // ellipse in screen coordinates, so each course shows only on the visible front
                // face.
                cairo_arc_negative(cr, 0, 0, 1, kPi * 0.95, kPi * 0.05);
                cairo_restore(cr);
            },
            side.line, 0.9, 0.45);
}

// ---- Rotating turrets: dart ballista and cannon ----

struct Turret
{
    Pt centre;
    // Later multiplied by the foreshortening factor; DrawRotating sets it to 22g for the dart and
    // 20g for the cannon.
    double length; // barrel length at rest (screen pixels, before foreshortening)
};

// Draws the turret pointing at screen direction v; recoil in pixels. Returns the muzzle tip.
Pt DrawTurret(Painter& p, int family, const Level& lv, const Frame& f, const Turret& t, Pt v, double recoil,
              int fireFrame)
{
    const double ang = std::atan2(v.y, v.x);
    // A vertical heading (|v.y|=1) keeps 72% of the length; a horizontal one keeps all of it.
    const double fore = 1.0 - 0.28 * std::abs(v.y); // pointing up or down the screen looks shorter
    const double len = t.length * fore;
    // Barrels aimed up the screen are drawn before the dome so the dome hides their base; the 0.05
    // margin keeps near-horizontal headings in front.
    const bool behind = v.y < -0.05;
    const double g = f.g;
    const bool dart = family == 1;
    const Material stock = dart ? (lv.branch == 1   ? mat::kVenomDark
                                   : lv.branch == 2 ? mat::kSteel
                                                    : mat::kWood)
                                : (lv.branch == 1   ? Mat(0x9a6a3a)
                                   : lv.branch == 2 ? Mat(0x3b4150)
                                                    : mat::kIron);
    auto barrel = [&]
    {
        p.Save();
        p.Translate(t.centre.x, t.centre.y);
        p.Rotate(ang);
        // Recoil shifts along the barrel axis after rotation but before the foreshortening scale,
        // so it shrinks with the barrel.
        p.Translate(-recoil, 0);
        p.Scale(fore, 1);
        if (dart)
        {
            const double L = t.length;
            // Stock, bow and bolt.
            p.Body(RoundRect(-6 * g, -3 * g, L + 4 * g, 6 * g, 2.5 * g), stock);
            const Material bow = lv.branch == 1 ? mat::kVenom : lv.branch == 2 ? mat::kGold : mat::kWoodDark;
            // The bow is stroked twice, a wide dark line and then a thinner base line on top,
            // which leaves a dark outline.
            p.Stroke(
                [=](cairo_t* cr)
                {
                    cairo_move_to(cr, L * 0.55, -12 * g);
                    cairo_curve_to(cr, L * 0.8, -6 * g, L * 0.8, 6 * g, L * 0.55, 12 * g);
                },
                bow.line, 4.2 * g);
            p.Stroke(
                [=](cairo_t* cr)
                {
                    cairo_move_to(cr, L * 0.55, -12 * g);
                    cairo_curve_to(cr, L * 0.8, -6 * g, L * 0.8, 6 * g, L * 0.55, 12 * g);
                },
                bow.base, 2.2 * g);
            // Frames 0 and 3 show a cocked string with a bolt; frames 1 and 2 show the loosed bow
            // with the muzzle flash.
            if (fireFrame == 0 || fireFrame == 3)
            {
                // The string drawn back with a bolt, or re-cocked after the shot.
                p.Stroke(
                    [=](cairo_t* cr)
                    {
                        cairo_move_to(cr, L * 0.55, -12 * g);
                        cairo_line_to(cr, L * 0.1, 0);
                        cairo_line_to(cr, L * 0.55, 12 * g);
                    },
                    Hex(0xf4ead2), 1.0);
                const Material tip = lv.branch == 1 ? mat::kVenom : mat::kSteel;
                p.Body(RoundRect(L * 0.1, -1.2 * g, L * 0.85, 2.4 * g, 1), mat::kWood);
                p.Body(Polygon({{L * 0.95, -3 * g}, {L + 5 * g, 0}, {L * 0.95, 3 * g}}), tip);
            }
        }
        else
        {
            const double L = t.length;
            // The second cannon branch flares toward the muzzle (7.5g to 9.5g); the others taper
            // slightly (5.5g to 5g).
            const double r0 = (lv.branch == 2 ? 7.5 : 5.5) * g, r1 = (lv.branch == 2 ? 9.5 : 5) * g;
            p.Body(Polygon({{-4 * g, -r0}, {L, -r1}, {L, r1}, {-4 * g, r0}}), stock);
            // Bands and the muzzle ring.
            const Material band = lv.branch == 0 ? Trim(lv.step) : mat::kGold;
            p.Body(RoundRect(L * 0.35, -r0 - 1, 3 * g, 2 * r0 + 2, 1), band);
            p.Body(RoundRect(L - 3 * g, -r1 - 1.5, 5 * g, 2 * r1 + 3, 1.5), band);
            p.Flat(Ellipse(L + 2 * g, 0, 1.6 * g, r1 * 0.8), Hex(0x1c1228));
            if (lv.branch == 1) // quake: spiked collar
                for (int i = -1; i <= 1; i += 2)
                    p.Body(Polygon({{L * 0.5, i * r0}, {L * 0.6, i * (r0 + 5 * g)}, {L * 0.7, i * r0}}),
                           mat::kStoneDark);
        }
        p.Restore();
    };
    auto dome = [&]
    {
        const double r = (dart ? 9 : 11) * g;
        const Material m = dart ? (lv.branch == 1   ? mat::kVenom
                                   : lv.branch == 2 ? mat::kRoofBlue
                                                    : mat::kRoofRed)
                                : (lv.branch == 1   ? Mat(0xb5703a)
                                   : lv.branch == 2 ? Mat(0x4a5064)
                                                    : mat::kIron);
        // The dome is always drawn centred on the turret pivot, so the draw order chosen below
        // alone decides overlap.
        p.Body(Ellipse(t.centre.x, t.centre.y + 2, r * 1.15, r * 0.8), m);
        p.Body(Ellipse(t.centre.x, t.centre.y - 1, r * 0.55, r * 0.4),
               lv.step >= 2 ? mat::kGold : Mat(Mix(m.base, kLightHue, 0.25)));
        if (lv.branch == 2 && dart) // skyhunter wings
        {
            p.Body(Polygon({{t.centre.x - r, t.centre.y},
                            {t.centre.x - r - 9 * g, t.centre.y - 9 * g},
                            {t.centre.x - r + 3, t.centre.y - 2}}),
                   mat::kCloth);
            p.Body(Polygon({{t.centre.x + r, t.centre.y},
                            {t.centre.x + r + 9 * g, t.centre.y - 9 * g},
                            {t.centre.x + r - 3, t.centre.y - 2}}),
                   mat::kCloth);
        }
    };
    // Order of the two lambdas sets which one overlaps the other; see the comment on the behind
    // flag.
    if (behind)
    {
        barrel();
        dome();
    }
    else
    {
        dome();
        barrel();
    }
    // Tip of the moved barrel. DrawRotating discards it and recomputes the tip at rest for the
    // mark.
    const Pt tip{t.centre.x + v.x * (len - recoil * fore + (dart ? 5 * g : 2 * g)),
                 t.centre.y + v.y * (len - recoil * fore + (dart ? 5 * g : 2 * g))};
    // Only the two middle fire frames flash; frame 2 uses 0.55 of frame 1's radius.
    if (fireFrame == 1 || fireFrame == 2)
    {
        const double k = fireFrame == 1 ? 1.0 : 0.55;
        const Rgb c = dart ? (lv.branch == 1 ? Hex(0xa8ff6a) : Hex(0xfff3c4)) : Hex(0xffb347);
        p.Glow(tip.x, tip.y, (dart ? 8 : 14) * g * k, c, 0.9);
        if (!dart)
            p.Sparkle(tip.x, tip.y, 8 * g * k, Hex(0xfff3a0), 0.9);
    }
    return tip;
}

// tipOut gets the same value for every fireFrame of one heading, so the caller may overwrite it
// frame after frame.
Canvas DrawRotating(int family, const Level& lv, const Frame& f, int dir, int fireFrame, Pt& tipOut)
{
    Canvas c(f.w, f.h);
    Painter p(c);
    const bool dart = family == 1;
    const double g = f.g;
    // Dart plinth is 14 at step 0, cannon plinth 12, each adding 6 per step (30 for a step-3
    // cannon).
    const double plinthH = (dart ? 14 : 12) + 6 * lv.step;
    Material side = dart ? (lv.step == 0 ? mat::kWood : mat::kStone) : mat::kStoneDark;
    Material top = dart ? (lv.step == 0 ? mat::kWoodDark : mat::kStoneDark) : mat::kStone;
    // Specialisations replace only the side material; the top keeps the level's choice.
    if (lv.branch == 1)
        side = dart ? Mat(0x6e8a5a) : Mat(0xa0785a);
    if (lv.branch == 2)
        side = dart ? mat::kSlate : Mat(0x5a6070);
    Plinth(p, f, side, top, plinthH);
    const double topY = f.baseY - plinthH;
    if (!dart)
        Merlons(p, f.cx, topY, f.rx, f.ry, side, 8 + 2 * lv.step);
    else if (lv.step >= 1)
    {
        // Banners hanging on the side, coloured by level.
        const Material banner = lv.branch == 1   ? mat::kVenom
                                : lv.branch == 2 ? mat::kRoofBlue
                                                 : mat::kRoofRed;
        for (int i = -1; i <= 1; i += 2)
        {
            const double bx = f.cx + i * f.rx * 0.55;
            p.Body(Polygon({{bx - 4, topY + 3},
                            {bx + 4, topY + 3},
                            {bx + 4, topY + 14 + lv.step * 2},
                            {bx, topY + 11 + lv.step * 2},
                            {bx - 4, topY + 14 + lv.step * 2}}),
                   banner);
        }
    }
    if (lv.branch == 1 && dart)
        for (int i = 0; i < 3; ++i) // venom vials on the plinth
        {
            const double vx = f.cx - f.rx * 0.6 + i * f.rx * 0.6, vy = f.baseY - 3 + (i == 1 ? 3 : 0);
            p.Body(Ellipse(vx, vy - 4, 3.5, 4.5), mat::kVenom);
            p.Gloss(vx - 1, vy - 6, 1.2);
        }
    // Each dir step turns the heading by 11.25 degrees. For dir 0, h=31.5*11.25=354.4 degrees and
    // v is about (-0.10, 0.99), almost straight down the screen; dir 15 gives h=185.6 degrees,
    // about straight up.
    const double h = 0.5 * (31 - dir + 0.5) * 11.25 * kPi / 90.0;
    const Pt v{std::sin(h), std::cos(h)};
    // Pivot sits 4g above the plinth top.
    Turret t{{f.cx, topY - 4 * g}, (dart ? 22 : 20) * g};
    // Recoil eases back over frames 1 to 3: 4g, 2.5g, 1g, and none at frame 0.
    const double recoil = fireFrame == 1 ? 4 * g : fireFrame == 2 ? 2.5 * g : fireFrame == 3 ? 1 * g : 0;
    (void)DrawTurret(p, family, lv, f, t, v, recoil, fireFrame);
    // The muzzle mark is taken from the frame at rest, so every firing frame shares it.
    tipOut = {t.centre.x + v.x * (t.length * (1.0 - 0.28 * std::abs(v.y)) + (dart ? 5 * g : 2 * g)),
              t.centre.y + v.y * (t.length * (1.0 - 0.28 * std::abs(v.y)) + (dart ? 5 * g : 2 * g))};
    // Canvas is returned by value and BuildTowerLayout stores it as a frame.
    return c;
}

// ---- Non-rotating towers: the ember mortar and the crystal beam ----

Canvas DrawMortar(const Level& lv, const Frame& f, bool blast, int frame, int count, Pt& mouthOut)
{
    Canvas c(f.w, f.h);
    Painter p(c);
    const double g = f.g;
    // Phase in [0,1) over the loop, so sine terms with whole cycles per loop repeat seamlessly.
    const double t = static_cast<double>(frame) / count;
    const bool frost = lv.branch == 2, inferno = lv.branch == 1;
    const Material brick = frost ? Mat(0x8fb4d9) : inferno ? Mat(0x7a3a3a) : mat::kBrick;
    const Material top = frost ? mat::kIce : mat::kStoneDark;
    const double plinthH = 12 + 6 * lv.step;
    Plinth(p, f, brick, top, plinthH);
    const double topY = f.baseY - plinthH;
    // Fire glowing in the kiln door.
    const double flicker = 0.75 + 0.25 * std::sin(t * 2 * kPi * 2);
    const Rgb fire = frost ? Hex(0x8fe8ff) : inferno ? Hex(0xff5a2a) : Hex(0xff9a3c);
    p.Body(RoundRect(f.cx - 6 * g, f.baseY - plinthH * 0.65 + f.ry * 0.5, 12 * g, plinthH * 0.5, 5 * g),
           Mat(0x2a1a2a));
    p.Glow(f.cx, f.baseY - plinthH * 0.35 + f.ry * 0.5, 10 * g * flicker, fire, 0.8);
    Merlons(p, f.cx, topY, f.rx, f.ry, brick, 6 + 2 * lv.step);
    // Mortar tube, leaning up and right; it squashes on the shot.
    const double kick = blast ? std::max(0.0, 1 - t * 2.5) : 0.0;
    const double tubeR = (8 + (inferno ? 2 : 0)) * g;
    const double tubeL = 20 * g * (1 - 0.18 * kick);
    p.Save();
    p.Translate(f.cx, topY - 2);
    // Negative angle with y pointing down aims the tube up and to the right, about 66 degrees
    // above horizontal.
    p.Rotate(-1.15);
    const Material tubeM = frost ? mat::kSteel : inferno ? Mat(0x3a2a2a) : mat::kIron;
    p.Body(Polygon({{-4, -tubeR}, {tubeL, -tubeR * 1.15}, {tubeL, tubeR * 1.15}, {-4, tubeR}}), tubeM);
    p.Body(RoundRect(tubeL - 3 * g, -tubeR * 1.3, 5 * g, tubeR * 2.6, 2),
           lv.branch ? mat::kGold : Trim(lv.step));
    p.Restore();
    // Must match the Rotate above so the mouth lands on the drawn tube end.
    const double a = -1.15;
    const Pt mouth{f.cx + std::cos(a) * (tubeL + 2 * g), topY - 2 + std::sin(a) * (tubeL + 2 * g)};
    // Uses the unsquashed 20g length, so every idle and blast frame reports the same mouth mark.
    mouthOut = {f.cx + std::cos(a) * (20 * g + 2 * g), topY - 2 + std::sin(a) * (20 * g + 2 * g)};
    p.Flat(Ellipse(mouth.x, mouth.y, tubeR * 1.05, tubeR * 0.55), Hex(0x1c1228));
    p.Glow(mouth.x, mouth.y, tubeR * 0.9, fire, 0.6 * flicker);
    if (frost)
        for (int i = 0; i < 3; ++i)
            p.Body(Polygon({{f.cx - f.rx * 0.7 + i * 8, topY + 2},
                            {f.cx - f.rx * 0.7 + i * 8 + 3, topY - 9 - i * 2},
                            {f.cx - f.rx * 0.7 + i * 8 + 6, topY + 2}}),
                   mat::kIce);
    if (!blast)
    {
        // A lazy curl of smoke (or frost mist) rising from the mouth.
        for (int i = 0; i < 3; ++i)
        {
            // Three puffs offset by a third of the loop; fmod wraps each one back to the mouth as
            // it fades out.
            const double k = std::fmod(t + i / 3.0, 1.0);
            p.Flat(Circle(mouth.x + 4 * std::sin(k * 5 + i), mouth.y - 4 - k * 22 * g, (2.5 + k * 4) * g),
                   frost ? Hex(0xe8fbff) : Hex(0xd8d0c8), 0.55 * (1 - k));
        }
    }
    else
    {
        // Burst rises to its peak at t=0.3125 and stays at zero from t=0.625 on.
        const double burst = std::sin(std::min(1.0, t * 1.6) * kPi);
        p.Glow(mouth.x, mouth.y - 4, 20 * g * burst, fire, 0.95);
        for (int i = 0; i < 6; ++i)
        {
            const double aa = -kPi / 2 + (i - 2.5) * 0.35;
            // Sparks fly outward in a fan centred straight up, growing and shrinking as t
            // advances.
            const double d = (6 + 26 * t) * g;
            p.Flat(Circle(mouth.x + std::cos(aa) * d, mouth.y + std::sin(aa) * d, (4 - 3 * t) * g),
                   Mix(fire, Hex(0xffffff), 0.4), 1 - t);
        }
        p.Flat(Circle(mouth.x, mouth.y - 10 * g - 24 * g * t, (4 + 8 * t) * g), Hex(0xcfc6bc), 0.6 * (1 - t));
    }
    return c;
}

Canvas DrawCrystal(const Level& lv, const Frame& f, bool blast, int frame, int count, Pt& focusOut)
{
    Canvas c(f.w, f.h);
    Painter p(c);
    const double g = f.g;
    const double t = static_cast<double>(frame) / count;
    const double plinthH = 10 + 5 * lv.step;
    // Each specialisation returns early with its own focus; only the linear levels reach the beam
    // pedestal below.
    if (lv.branch == 1)
    {
        // Gem mine: a timbered entrance in a rock mound with a pile of gems.
        p.Shadow(f.cx + 4, f.baseY + 2, f.rx + 6, f.ry + 4, 0.35);
        p.Body(Blob({{f.cx - f.rx, f.baseY},
                     {f.cx - f.rx * 0.8, f.baseY - 26 * g},
                     {f.cx, f.baseY - 40 * g},
                     {f.cx + f.rx * 0.85, f.baseY - 24 * g},
                     {f.cx + f.rx, f.baseY},
                     {f.cx, f.baseY + f.ry}}),
               mat::kStoneDark);
        p.Body(RoundRect(f.cx - 12 * g, f.baseY - 26 * g, 24 * g, 28 * g, 4), Mat(0x2a1a2a));
        p.Body(RoundRect(f.cx - 15 * g, f.baseY - 30 * g, 30 * g, 5 * g, 2), mat::kWood);
        p.Body(RoundRect(f.cx - 15 * g, f.baseY - 27 * g, 5 * g, 29 * g, 2), mat::kWood);
        p.Body(RoundRect(f.cx + 10 * g, f.baseY - 27 * g, 5 * g, 29 * g, 2), mat::kWood);
        const Material gems[3] = {mat::kCrystal, Mat(0xff6fae), mat::kGold};
        for (int i = 0; i < 7; ++i)
        {
            // Gems 0 to 3 form the front row; gems 4 to 6 sit 6g higher and shift 5g right.
            const double gx = f.cx - 16 * g + (i % 4) * 10 * g + (i / 4) * 5 * g,
                         gy = f.baseY + 4 - (i / 4) * 6 * g;
            p.Body(
                Polygon(
                    {{gx, gy - 6 * g}, {gx + 4 * g, gy - 2 * g}, {gx, gy + 2 * g}, {gx - 4 * g, gy - 2 * g}}),
                gems[i % 3]);
        }
        // Idle frames pulse once per loop between 0 and 1; blast frames rise and fall once.
        const double glint = blast ? std::sin(t * kPi) : 0.5 + 0.5 * std::sin(t * 2 * kPi);
        p.Sparkle(f.cx - 10 * g + 20 * g * t, f.baseY - 4 * g, (3 + 5 * glint) * g, Hex(0xfff3a0), glint);
        if (blast)
            p.Glow(f.cx, f.baseY - 40 * g - 10 * t * g, 14 * g * std::sin(t * kPi), Hex(0xf2c14e), 0.9);
        // Fixed point on the lintel, independent of frame.
        focusOut = {f.cx, f.baseY - 30 * g};
        return c;
    }
    if (lv.branch == 2)
    {
        // Rune obelisk: a tall dark stone with runes that pulse.
        Plinth(p, f, mat::kStoneDark, mat::kStone, plinthH);
        const double topY = f.baseY - plinthH;
        const double oh = 62 * g;
        p.Body(Polygon({{f.cx - 11 * g, topY},
                        {f.cx - 8 * g, topY - oh},
                        {f.cx, topY - oh - 10 * g},
                        {f.cx + 8 * g, topY - oh},
                        {f.cx + 11 * g, topY}}),
               Mat(0x4a4a6a));
        const double pulse = blast ? std::sin(t * kPi) : 0.5 + 0.5 * std::sin(t * 2 * kPi);
        for (int i = 0; i < 4; ++i)
        {
            const double ry = topY - 12 * g - i * 13 * g;
            p.Glow(f.cx, ry, (5 + 4 * pulse) * g, mat::kRune.base, 0.5 + 0.4 * pulse);
            p.Stroke(Polygon({{f.cx - 3 * g, ry - 4 * g}, {f.cx + 3 * g, ry}, {f.cx - 3 * g, ry + 4 * g}}),
                     Mix(mat::kRune.base, Hex(0xffffff), 0.5), 1.6);
        }
        if (blast)
            p.Stroke(Ellipse(f.cx, f.baseY, f.rx * (0.6 + t), f.ry * (0.6 + t)), mat::kRune.base, 2.5, 1 - t);
        // Apex of the obelisk's straight sides, below the 10g point.
        focusOut = {f.cx, topY - oh};
        return c;
    }
    // Crystal beam: a pedestal with a floating crystal.
    Plinth(p, f, mat::kStone, mat::kStoneDark, plinthH);
    const double topY = f.baseY - plinthH;
    // Four small pillars holding the focus, growing with the level.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i)
        {
            // Pillars at 45, 135, 225 and 315 degrees; the two-pass order draws the back pair
            // first, as in Merlons.
            const double a = kPi / 4 + i * kPi / 2;
            if ((pass == 0) != (std::sin(a) < 0))
                continue;
            const double px = f.cx + std::cos(a) * f.rx * 0.7, py = topY + std::sin(a) * f.ry * 0.7;
            p.Body(RoundRect(px - 3 * g, py - (10 + 5 * lv.step) * g, 6 * g, (10 + 5 * lv.step) * g, 2),
                   mat::kStone);
            p.Body(Circle(px, py - (10 + 5 * lv.step) * g, 2.6 * g), Trim(lv.step));
        }
    // Idle bob swings by 2.5g; the blast lifts the crystal up to 4g and returns it.
    const double bob = blast ? -4 * std::sin(t * kPi) * g : 2.5 * std::sin(t * 2 * kPi) * g;
    const Pt cc{f.cx, topY - (26 + 5 * lv.step) * g + bob};
    p.Shadow(f.cx, topY + 1, 9 * g, 3.5 * g, 0.3);
    const double pulse = blast ? std::sin(t * kPi) : 0.3 + 0.2 * std::sin(t * 2 * kPi);
    p.Glow(cc.x, cc.y, (16 + 14 * pulse) * g, mat::kCrystal.base, 0.6 + 0.3 * pulse);
    const double cw = 8 * g, ch = 15 * g;
    // Moves the bright facet's middle vertex side to side, giving a turning look.
    const double turn = std::cos(t * 2 * kPi) * 0.35;
    p.Body(Polygon({{cc.x, cc.y - ch},
                    {cc.x + cw, cc.y - ch * 0.2},
                    {cc.x, cc.y + ch},
                    {cc.x - cw, cc.y - ch * 0.2}}),
           mat::kCrystal);
    p.Flat(Polygon({{cc.x, cc.y - ch}, {cc.x + cw * turn, cc.y - ch * 0.2}, {cc.x, cc.y + ch}}),
           Hex(0xffffff), 0.35);
    p.Gloss(cc.x - cw * 0.35, cc.y - ch * 0.45, 2 * g);
    if (blast)
        for (int i = 0; i < 4; ++i)
            p.Sparkle(cc.x + std::cos(i * kPi / 2 + t * 3) * 16 * g * t,
                      cc.y + std::sin(i * kPi / 2 + t * 3) * 10 * g * t, 5 * g * (1 - t), Hex(0xe8fbff),
                      1 - t);
    focusOut = {cc.x, cc.y - 2.5 * g * 0};
    // Crystal centre without the bob, so every frame of a level reports one focus mark.
    focusOut = {f.cx, topY - (26 + 5 * lv.step) * g};
    return c;
}

// Pads to at least two digits: 5 gives "05", 12 gives "12", 123 gives "123".
std::string Two(int i)
{
    return std::string(i < 10 ? "0" : "") + std::to_string(i);
}
} // namespace

LayoutBuilder BuildTowerLayout(int family)
{
    const Family& fam = kFamilies[family];
    LayoutBuilder layout(fam.layout);
    for (const Level& lv : kLevels)
    {
        // E.g. the dart family's fourth level first branch is "tower1_4a".
        const std::string group = "tower" + std::to_string(fam.number) + "_" + lv.suffix;
        const Frame f = MakeFrame(lv);
        // Base mark is the footprint centre rounded: 42, 94 for step 0.
        const int bx = static_cast<int>(std::lround(f.cx)), by = static_cast<int>(std::lround(f.baseY));
        if (fam.rotating)
        {
            Pt tips[kTowerDirections];
            for (int d = 0; d < kTowerDirections; ++d)
                for (int k = 0; k < kTowerFramesPerDirection; ++k)
                {
                    // Frames are numbered heading-major, so each heading's fire frames stay
                    // consecutive.
                    const int index = d * kTowerFramesPerDirection + k;
                    // Adds one more leading zero below 100, making names three digits: index 7
                    // becomes "007", 45 becomes "045".
                    layout.AddFrame(group + "/" + (index < 100 ? "0" : "") + Two(index),
                                    DrawRotating(fam.number == 1 ? 1 : 2, lv, f, d, k, tips[d]));
                }
            layout.AddMark(group + "/base_point/0", bx, by);
            // The game reads the muzzle of heading d from s_point frame (32 - d) mod 32 and mirrors
            // its horizontal offset about the frame centre; the marks are stored in that form so the
            // shot leaves the drawn muzzle exactly.
            for (int k = 0; k < kTowerDirections; ++k)
            {
                // k=0 maps to heading 0, k=1 to the last heading, k=2 to the one before it, and so
                // on.
                const int d = (kTowerDirections - k) % kTowerDirections;
                // Since cx is w/2, this mirrors the tip about the centre: a tip 10 pixels right of
                // centre is stored 10 pixels left of it.
                const double sx = f.w / 2.0 - (tips[d].x - f.cx);
                layout.AddMark(group + "/s_point/" + Two(k), static_cast<int>(std::lround(sx)),
                               static_cast<int>(std::lround(tips[d].y)));
            }
        }
        else
        {
            Pt focus;
            // focus is overwritten by every call; its value is the same for all frames of one
            // level, so the last call's value is the mark.
            for (int i = 0; i < kTowerIdleFrames; ++i)
                layout.AddFrame(group + "/idle/" + Two(i),
                                fam.number == 3 ? DrawMortar(lv, f, false, i, kTowerIdleFrames, focus)
                                                : DrawCrystal(lv, f, false, i, kTowerIdleFrames, focus));
            for (int i = 0; i < kTowerBlastFrames; ++i)
                layout.AddFrame(group + "/blast/" + Two(i),
                                fam.number == 3 ? DrawMortar(lv, f, true, i, kTowerBlastFrames, focus)
                                                : DrawCrystal(lv, f, true, i, kTowerBlastFrames, focus));
            layout.AddMark(group + "/base_point/0", bx, by);
            // A single shot mark serves both the idle and blast loops, since these towers do not
            // turn.
            layout.AddMark(group + "/s_point/0", static_cast<int>(std::lround(focus.x)),
                           static_cast<int>(std::lround(focus.y)));
        }
    }
    return layout;
}
} // namespace art
