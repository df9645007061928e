/*
 * Paints one level's map art from its road and tower-spot geometry and returns it as a
 * LayoutBuilder layout. ReadLevelGeometry loads the links, spots and art folder from the level
 * XML. BuildMapLayout places at most one pond, up to three fences and a grid scatter of trees,
 * pines, bushes and rocks, each checked against the road, the spots, the pond and earlier
 * decorations. It then paints the ground and each decoration as its own frame and adds up to six
 * effect marks. One Rng, seeded from the art folder, is drawn from in a fixed order through
 * placement, ground painting and decoration painting, so adding or removing any draw shifts every
 * later random choice.
 */
#include "MapArt.h"

#include "Palette.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>

namespace art
{
namespace
{
// This is the map canvas size in pixels. Placement bounds and the vignette centre derive from it.
constexpr int kMapW = 1024;
constexpr int kMapH = 768;

// Small deterministic generator: the same level always gives the same picture.
class Rng
{
public:
    // Runs FNV-1a over the seed bytes, so different folder names start different streams.
    explicit Rng(const std::string& seed)
    {
        for (char c : seed)
            mState = (mState ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    // Performs one xorshift64 step. The top 53 bits divided by 2^53 give a value in [0, 1).
    double Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 7;
        mState ^= mState << 17;
        return static_cast<double>(mState >> 11) / static_cast<double>(1ull << 53);
    }
    // Returns a uniform value in [a, b) for a < b.
    double Range(double a, double b) { return a + (b - a) * Next(); }

private:
    uint64_t mState = 1469598103934665603ull;
};

// Evaluates the quadratic Bezier with the anchor as its control point. t = 0 gives from, t = 1
// gives to, and t = 0.5 gives from/4 + anchor/2 + to/4.
Pt OnLink(const LevelLink& l, double t)
{
    const double u = 1.0 - t;
    return {u * u * l.from.x + 2 * t * u * l.anchor.x + t * t * l.to.x,
            u * u * l.from.y + 2 * t * u * l.anchor.y + t * t * l.to.y};
}

// Returns the unit direction of the curve's derivative. The 1e-6 floor stops a link whose three
// points coincide from dividing by zero.
Pt Tangent(const LevelLink& l, double t)
{
    const double dx = 2 * (1 - t) * (l.anchor.x - l.from.x) + 2 * t * (l.to.x - l.anchor.x);
    const double dy = 2 * (1 - t) * (l.anchor.y - l.from.y) + 2 * t * (l.to.y - l.anchor.y);
    const double len = std::max(1e-6, std::hypot(dx, dy));
    return {dx / len, dy / len};
}

// Projects p onto segment ab and clamps t to [0, 1] so the nearest point stays on the segment. A
// zero-length segment falls back to a.
double SegmentDistance(Pt p, Pt a, Pt b)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + vx * t), p.y - (a.y + vy * t));
}

// The road as one cairo path: each quadratic link as the equivalent cubic.
void RoadPath(cairo_t* cr, const LevelGeometry& level)
{
    // Each link becomes a separate sub-path starting at its from point.
    for (const LevelLink& l : level.links)
    {
        cairo_move_to(cr, l.from.x, l.from.y);
        // This is degree elevation: the cubic's controls lie two thirds of the way from each end
        // towards the anchor, which traces the same curve as the quadratic.
        cairo_curve_to(cr, l.from.x + 2.0 / 3.0 * (l.anchor.x - l.from.x),
                       l.from.y + 2.0 / 3.0 * (l.anchor.y - l.from.y),
                       l.to.x + 2.0 / 3.0 * (l.anchor.x - l.to.x), l.to.y + 2.0 / 3.0 * (l.anchor.y - l.to.y),
                       l.to.x, l.to.y);
    }
}

Material Foliage(const EpisodePalette& p)
{
    // In this leaf material the light tone mixes foliage with grassLight, and the line tone mixes
    // foliageDark with kLineHue.
    return {p.foliage, p.foliageDark, Mix(p.foliage, p.grassLight, 0.55), Mix(p.foliageDark, kLineHue, 0.6)};
}

Material Of(Rgb base, Rgb shade, Rgb light)
{
    // Builds a material from three tones and derives the outline from the shade.
    return {base, shade, light, Mix(shade, kLineHue, 0.6)};
}

double Dist(Pt a, Pt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// One decoration before it is drawn: its kind, where it stands and how much ground it covers.
struct Deco
{
    enum Kind
    {
        Tree,
        Pine,
        Bush,
        Rock,
        Fence
    } kind;
    Pt base;        // where it touches the ground
    double size;    // footprint radius (fences: post spacing)
    Pt dir{1, 0};   // fences: direction along the fence
    int posts = 0;  // fences
    double variant; // 0..1, shape variation
};

const char* KindName(Deco::Kind k)
{
    switch (k)
    {
    case Deco::Tree:
        return "tree";
    case Deco::Pine:
        return "pine";
    case Deco::Bush:
        return "bush";
    case Deco::Rock:
        return "rock";
    case Deco::Fence:
        return "fence";
    }
    return "deco";
}

// Ground points a decoration rests on; every one of them must stay off the road and the spots.
std::vector<Pt> Footprint(const Deco& d)
{
    // Every kind but a fence stands on its base point alone. A fence gives one point per post,
    // spaced size apart along dir.
    if (d.kind != Deco::Fence)
        return {d.base};
    std::vector<Pt> pts;
    for (int i = 0; i < d.posts; ++i)
        pts.push_back({d.base.x + d.dir.x * d.size * i, d.base.y + d.dir.y * d.size * i});
    return pts;
}

double FootRadius(const Deco& d)
{
    // Fence posts are tested with a fixed 4 px radius, because a fence's size is its post spacing,
    // not a footprint.
    return d.kind == Deco::Fence ? 4.0 : d.size;
}

// The picture's extent around the base point: left, top, right, bottom offsets (positive).
struct Extent
{
    double left, up, right, down;
};

Extent ExtentOf(const Deco& d)
{
    switch (d.kind)
    {
    case Deco::Tree:
        return {d.size * 1.5, d.size * 4.0, d.size * 1.5, d.size * 0.6};
    case Deco::Pine:
        return {d.size * 1.4, d.size * 4.6, d.size * 1.4, d.size * 0.6};
    case Deco::Bush:
        return {d.size * 1.5, d.size * 1.8, d.size * 1.5, d.size * 0.6};
    case Deco::Rock:
        return {d.size * 1.4, d.size * 1.6, d.size * 1.4, d.size * 0.7};
    case Deco::Fence:
    {
        // ex and ey are the offset from the first post to the last, so the picture widens on
        // whichever side the fence runs. The 34 upward margin covers the 30 px posts. For example,
        // dir (1, 0), size 20 and 4 posts give {10, 34, 70, 10}.
        const double ex = d.dir.x * d.size * (d.posts - 1), ey = d.dir.y * d.size * (d.posts - 1);
        return {std::max(0.0, -ex) + 10, std::max(0.0, -ey) + 34, std::max(0.0, ex) + 10,
                std::max(0.0, ey) + 10};
    }
    }
    return {10, 10, 10, 10};
}

// The winter world wears snow: caps on crowns and stones, ice on ponds, frost instead of flowers.
bool Snowy(const EpisodePalette& pal)
{
    // Addresses are compared, so only the object that Episode(1) returns counts as winter, not a
    // copy with the same colours.
    return &pal == &Episode(1);
}

const Rgb kSnow = Hex(0xfbfdff);

void DrawTree(Painter& p, const Deco& d, const EpisodePalette& pal, Rng& rng)
{
    const double r = d.size;
    // Layers go back to front: shadow, trunk, crown, tufts, shading arc, snow, then fruit.
    p.Shadow(0, 0, r * 1.35, r * 0.45, 0.35);
    const Material bark = Of(pal.bark, Mix(pal.bark, kShadowHue, 0.4), Mix(pal.bark, kLightHue, 0.35));
    p.Body(Polygon({{-r * 0.26, 0}, {-r * 0.16, -r * 1.3}, {r * 0.16, -r * 1.3}, {r * 0.26, 0}}), bark);
    const double cy = -r * 2.2;
    std::vector<Pt> crown;
    const int lobes = 9;
    // Nine lobe points lie around an ellipse centred 2.2r above the base. variant rotates them and
    // shifts the radius wobble, so trees of the same size still differ.
    for (int i = 0; i < lobes; ++i)
    {
        const double a = 2 * kPi * i / lobes + d.variant;
        const double rr = r * (1.3 + 0.16 * std::sin(i * 2.7 + d.variant * 9));
        crown.push_back({std::cos(a) * rr * 1.12, cy + std::sin(a) * rr * 0.92});
    }
    const Material leaf = Foliage(pal);
    p.Body(Blob(crown), leaf);
    // Leaf clusters: lighter tufts on the lit side give the crown volume.
    for (int i = 0; i < 4; ++i)
    {
        // The tufts fan out from angle -2.3, the upper left, in 0.45 steps with a little jitter.
        const double a = -2.3 + i * 0.45 + rng.Range(-0.1, 0.1);
        const double cx = std::cos(a) * r * 0.55, ccy = cy + std::sin(a) * r * 0.5;
        p.Flat(Ellipse(cx, ccy, r * 0.32, r * 0.22), leaf.light, 0.55);
    }
    p.Stroke(
        [&](cairo_t* cr)
        {
            cairo_new_path(cr);
            cairo_arc(cr, r * 0.1, cy + r * 0.15, r * 0.75, 0.3, 1.6);
        },
        leaf.shade, 2.0, 0.6);
    if (Snowy(pal))
    {
        p.Flat(Ellipse(-r * 0.1, cy - r * 0.75, r * 0.95, r * 0.5), kSnow, 0.92);
        p.Flat(Ellipse(r * 0.55, cy - r * 0.2, r * 0.4, r * 0.22), kSnow, 0.8);
    }
    // A few fruit or blossoms on summer trees.
    if (d.variant > 0.7)
        for (int i = 0; i < 3; ++i)
        {
            // Each fruit takes two draws from the shared generator.
            const double fx = rng.Range(-0.8, 0.8) * r, fy = cy + rng.Range(-0.6, 0.7) * r;
            p.Body(Circle(fx, fy, 2.8), Mat(pal.grass.r == kSummer.grass.r ? 0xe8553f : 0xf3e9ff));
        }
}

void DrawPine(Painter& p, const Deco& d, const EpisodePalette& pal)
{
    const double r = d.size;
    p.Shadow(0, 0, r * 1.2, r * 0.42, 0.35);
    const Material bark = Of(pal.bark, Mix(pal.bark, kShadowHue, 0.4), Mix(pal.bark, kLightHue, 0.35));
    p.Body(RoundRect(-r * 0.16, -r * 0.9, r * 0.32, r * 0.9, 2), bark);
    const Material needles =
        Of(Mix(pal.foliageDark, pal.foliage, 0.55), Mix(pal.foliageDark, kShadowHue, 0.3),
           Mix(pal.foliage, pal.grassLight, 0.35));
    for (int tier = 0; tier < 3; ++tier)
    {
        // Each higher tier is 0.3r narrower and starts 1.05r higher, and every tier is 1.9r tall,
        // so the tiers overlap. Tier 0 spans -0.6r to -2.5r, and tier 1 spans -1.65r to -3.55r.
        const double w = r * (1.25 - tier * 0.3), bottom = -r * (0.6 + tier * 1.05), top = bottom - r * 1.9;
        p.Body(Blob({{-w, bottom},
                     {-w * 0.35, bottom + r * 0.2},
                     {w * 0.35, bottom + r * 0.2},
                     {w, bottom},
                     {w * 0.15, top + r * 0.15},
                     {0, top},
                     {-w * 0.15, top + r * 0.15}}),
               needles);
        if (Snowy(pal))
            p.Flat(
                Polygon({{-w * 0.55, bottom - r * 0.25}, {0, top + r * 0.35}, {w * 0.3, bottom - r * 0.45}}),
                kSnow, 0.85);
    }
}

void DrawBush(Painter& p, const Deco& d, const EpisodePalette& pal, Rng& rng)
{
    const double r = d.size;
    p.Shadow(0, 0, r * 1.4, r * 0.45, 0.32);
    // A mound of three overlapping rounded clumps, the middle one tallest.
    const double k = 0.85 + 0.3 * d.variant;
    std::vector<Pt> pts{
        {-r * 1.25, 0},           {-r * 1.3, -r * 0.55}, {-r * 0.85, -r * 1.05 * k}, {-r * 0.3, -r * 1.2},
        {r * 0.2, -r * 1.45 * k}, {r * 0.8, -r * 1.15},  {r * 1.3, -r * 0.55},       {r * 1.25, 0}};
    const Material leaf = Foliage(pal);
    p.Body(Blob(pts), leaf);
    p.Flat(Ellipse(-r * 0.35, -r * 0.95, r * 0.45, r * 0.25), leaf.light, 0.55);
    p.Stroke(Polygon({{-r * 0.3, -r * 0.2}, {-r * 0.1, -r * 0.7}}), leaf.shade, 1.6, 0.6);
    p.Stroke(Polygon({{r * 0.45, -r * 0.15}, {r * 0.35, -r * 0.6}}), leaf.shade, 1.6, 0.6);
    if (Snowy(pal))
        p.Flat(Ellipse(r * 0.05, -r * 1.15 * k, r * 0.95, r * 0.3), kSnow, 0.9);
    // Yellow blossom in summer, red winter berries.
    if (d.variant > 0.6)
        for (int i = 0; i < 4; ++i)
            p.Body(Circle(rng.Range(-0.9, 0.9) * r, -r * rng.Range(0.4, 1.1), 2.2),
                   Mat(Snowy(pal) ? 0xc8323c : 0xfff3a8));
}

void DrawRock(Painter& p, const Deco& d, const EpisodePalette& pal)
{
    const double r = d.size;
    p.Shadow(r * 0.1, 0, r * 1.3, r * 0.45, 0.35);
    std::vector<Pt> pts;
    const int n = 7;
    for (int i = 0; i < n; ++i)
    {
        // Seven points sweep from angle pi to 2 pi, which is the top half because y points down.
        // The two points pushed afterwards close a flat base below.
        const double a = kPi + kPi * i / (n - 1);
        const double rr = r * (1.0 + 0.25 * std::sin(i * 2.3 + d.variant * 11));
        pts.push_back({std::cos(a) * rr * 1.2, -r * 0.3 + std::sin(a) * rr * 0.95});
    }
    pts.push_back({r * 0.8, r * 0.2});
    pts.push_back({-r * 0.9, r * 0.2});
    p.Body(Blob(pts), Of(pal.rock, pal.rockDark, Mix(pal.rock, kLightHue, 0.45)));
    // Moss on top in the summer meadows.
    p.Flat(Ellipse(-r * 0.2, -r * 1.05, r * 0.45, r * 0.16), pal.grassLight, 0.7);
}

void DrawFence(Painter& p, const Deco& d, const EpisodePalette& pal)
{
    const Material wood =
        Of(Mix(pal.bark, kLightHue, 0.15), Mix(pal.bark, kShadowHue, 0.35), Mix(pal.bark, kLightHue, 0.5));
    for (int i = 0; i < d.posts; ++i)
        p.Shadow(d.dir.x * d.size * i, d.dir.y * d.size * i, 7, 3, 0.3);
    for (int rail = 0; rail < 2; ++rail)
    {
        // Two rails run from the first post to the last, at 12 and 22 px above the ground.
        const double h = rail == 0 ? 12 : 22;
        const Pt a{0, -h}, b{d.dir.x * d.size * (d.posts - 1), d.dir.y * d.size * (d.posts - 1) - h};
        p.Body(Limb(a, b, 2.2, 2.2), wood);
    }
    for (int i = 0; i < d.posts; ++i)
    {
        const double x = d.dir.x * d.size * i, y = d.dir.y * d.size * i;
        // Each post is 6 px wide and 26 tall, with a peak reaching 30.
        p.Body(Polygon({{x - 3, y}, {x - 3, y - 26}, {x, y - 30}, {x + 3, y - 26}, {x + 3, y}}), wood);
    }
}

Canvas DrawDeco(const Deco& d, const EpisodePalette& pal, Rng& rng, int& outX, int& outY)
{
    const Extent e = ExtentOf(d);
    // The canvas is the extent plus a 4 px margin, rounded outward to whole pixels. The painter is
    // then translated so the base point becomes the origin. A size 20 tree at (100.5, 200) gives
    // left 66, top 116 and a 69 x 100 canvas.
    const int left = static_cast<int>(std::floor(d.base.x - e.left - 4));
    const int top = static_cast<int>(std::floor(d.base.y - e.up - 4));
    const int w = static_cast<int>(std::ceil(d.base.x + e.right + 4)) - left;
    const int h = static_cast<int>(std::ceil(d.base.y + e.down + 4)) - top;
    Canvas c(w, h);
    Painter p(c);
    p.Translate(d.base.x - left, d.base.y - top);
    switch (d.kind)
    {
    case Deco::Tree:
        DrawTree(p, d, pal, rng);
        break;
    case Deco::Pine:
        DrawPine(p, d, pal);
        break;
    case Deco::Bush:
        DrawBush(p, d, pal, rng);
        break;
    case Deco::Rock:
        DrawRock(p, d, pal);
        break;
    case Deco::Fence:
        DrawFence(p, d, pal);
        break;
    }
    // outX and outY receive the canvas's top-left corner in map coordinates.
    outX = left;
    outY = top;
    return c;
}

// Where towers stand above a spot: no decoration picture may cover it.
bool CoversSpot(const Deco& d, const LevelGeometry& level)
{
    const Extent e = ExtentOf(d);
    // Tests the picture rectangle against a zone around each spot: 48 px to each side, from 110 px
    // above the spot to 34 below.
    const double l = d.base.x - e.left, r = d.base.x + e.right, t = d.base.y - e.up, b = d.base.y + e.down;
    for (const Pt& s : level.spots)
        if (l < s.x + 48 && r > s.x - 48 && t < s.y + 34 && b > s.y - 110)
            return true;
    return false;
}

struct Pond
{
    Pt centre;
    double rx, ry;
};

bool FootprintClear(const Deco& d, const LevelGeometry& level, const std::vector<Pond>& ponds)
{
    for (const Pt& f : Footprint(d))
    {
        // Ground points may sit slightly beyond the map, so pictures can still reach the edges.
        if (f.x < -10 || f.x > kMapW + 10 || f.y < 0 || f.y > kMapH + 20)
            return false;
        // Both clearances grow by the footprint radius, so the whole ground disc keeps off, not
        // just its centre.
        if (DistanceToRoad(level, f) < kRoadClearance + FootRadius(d))
            return false;
        for (const Pt& s : level.spots)
            if (Dist(f, s) < kSpotClearance + FootRadius(d))
                return false;
        for (const Pond& p : ponds)
        {
            // Each pond ellipse is inflated by the footprint radius plus 6 before the inside test.
            const double nx = (f.x - p.centre.x) / (p.rx + FootRadius(d) + 6);
            const double ny = (f.y - p.centre.y) / (p.ry + FootRadius(d) + 6);
            if (nx * nx + ny * ny < 1)
                return false;
        }
    }
    return true;
}

void DrawGround(Canvas& ground, const LevelGeometry& level, const std::vector<Pond>& ponds,
                const EpisodePalette& pal, Rng& rng)
{
    Painter p(ground);
    cairo_t* cr = p.Cr();
    // Sunlit meadow: warm light from the top left fading into a deeper green.
    cairo_pattern_t* sky = cairo_pattern_create_radial(200, 120, 50, 420, 360, 900);
    const Rgb lit = Mix(pal.grass, pal.grassLight, 0.35), deep = Mix(pal.grass, pal.grassDark, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, pal.grass.r, pal.grass.g, pal.grass.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Broad soft patches break the flat fill into mown and wild meadow.
    for (int i = 0; i < 70; ++i)
    {
        // Patch centres may fall up to 50 px outside the map, so patches also shade the borders.
        const double x = rng.Range(-50, kMapW + 50), y = rng.Range(-50, kMapH + 50);
        const double rx = rng.Range(40, 140), ry = rx * rng.Range(0.4, 0.7);
        const bool light = rng.Next() < 0.5;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, rx);
        const Rgb c = light ? pal.grassLight : pal.grassDark;
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, light ? 0.22 : 0.18);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Scaling y by ry / rx about (x, y) squashes the circular gradient into an ellipse with
        // radii rx and ry.
        cairo_scale(cr, 1, ry / rx);
        cairo_translate(cr, -x, -y);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, rx, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(g);
    }
    // Ponds lie flat in the ground.
    for (const Pond& pond : ponds)
    {
        std::vector<Pt> rim;
        for (int i = 0; i < 10; ++i)
        {
            const double a = 2 * kPi * i / 10;
            // The rim wobble stays within 10 percent. It is keyed on rx rather than on the
            // generator.
            const double k = 1.0 + 0.1 * std::sin(i * 2.1 + pond.rx);
            rim.push_back(
                {pond.centre.x + std::cos(a) * pond.rx * k, pond.centre.y + std::sin(a) * pond.ry * k});
        }
        // The pond is built in order: a darker offset ring, a rim in road tones, then water scaled
        // to 86 percent across and 80 percent down.
        p.Flat(Ellipse(pond.centre.x + 3, pond.centre.y + 4, pond.rx + 9, pond.ry + 8), pal.grassDark, 0.45);
        p.Body(Blob(rim), Of(pal.roadLight, pal.roadDark, Mix(pal.roadLight, kLightHue, 0.5)));
        std::vector<Pt> water;
        for (const Pt& q : rim)
            water.push_back(
                {pond.centre.x + (q.x - pond.centre.x) * 0.86, pond.centre.y + (q.y - pond.centre.y) * 0.8});
        p.Body(Blob(water), Of(pal.water, Mix(pal.water, kShadowHue, 0.35), pal.waterLight), false);
        p.Flat(Ellipse(pond.centre.x - pond.rx * 0.25, pond.centre.y - pond.ry * 0.3, pond.rx * 0.35, 3),
               pal.waterLight, 0.8);
        p.Flat(Ellipse(pond.centre.x + pond.rx * 0.2, pond.centre.y + pond.ry * 0.15, pond.rx * 0.2, 2),
               pal.waterLight, 0.6);
        // Lily pads and reeds; in winter the pond is frozen and the pads are cracks in the ice.
        for (int i = 0; i < 3; ++i)
        {
            const double lx = pond.centre.x + rng.Range(-0.5, 0.5) * pond.rx;
            const double ly = pond.centre.y + rng.Range(-0.3, 0.4) * pond.ry;
            if (Snowy(pal))
                p.Stroke(Polygon({{lx - 12, ly - 3}, {lx - 3, ly + 2}, {lx + 4, ly - 2}, {lx + 13, ly + 3}}),
                         kSnow, 1.4, 0.9);
            else
                p.Body(Ellipse(lx, ly, 7, 4), Foliage(pal));
        }
        for (int i = 0; i < 7; ++i)
        {
            const double a = rng.Range(0.2, 2.9);
            const double rx = pond.centre.x + std::cos(a) * pond.rx * 0.95,
                         ry = pond.centre.y + std::sin(a) * pond.ry;
            p.Stroke(Polygon({{rx, ry}, {rx + rng.Range(-4, 4), ry - rng.Range(14, 24)}}), pal.foliageDark,
                     2.2);
        }
    }
    // The road: a soft worn verge, a dark rim, the packed earth, and a light middle where wheels and
    // feet have polished it.
    const auto road = [&](cairo_t* c)
    {
        cairo_new_path(c);
        RoadPath(c, level);
    };
    // Four strokes go widest first, and each narrower one covers the middle of the previous.
    p.Stroke(road, pal.grassDark, kRoadHalfWidth * 2 + 14, 0.35);
    p.Stroke(road, pal.roadDark, kRoadHalfWidth * 2 + 4);
    p.Stroke(road, pal.road, kRoadHalfWidth * 2 - 3);
    p.Stroke(road, pal.roadLight, kRoadHalfWidth * 0.9, 0.55);
    // Pebbles, ruts and grass tufts along the road edges.
    for (const LevelLink& l : level.links)
    {
        // The sample count follows the length of the control polygon, about one per 9 px and at
        // least 8. A 270 px polygon gives 30 intervals, or 31 samples.
        const int n = std::max(8, static_cast<int>(Dist(l.from, l.anchor) + Dist(l.anchor, l.to)) / 9);
        for (int i = 0; i <= n; ++i)
        {
            const double t = static_cast<double>(i) / n;
            // nm is the tangent turned by 90 degrees, so offsets along it move across the road.
            const Pt c = OnLink(l, t), tg = Tangent(l, t), nm{-tg.y, tg.x};
            if (rng.Next() < 0.35)
            {
                const double o = rng.Range(-kRoadHalfWidth + 6, kRoadHalfWidth - 6);
                const double pr = rng.Range(1.5, 3.2);
                p.Body(Ellipse(c.x + nm.x * o, c.y + nm.y * o, pr * 1.3, pr),
                       Of(pal.rock, pal.rockDark, Mix(pal.rock, kLightHue, 0.5)), false);
            }
            if (rng.Next() < 0.3)
            {
                const double o = (rng.Next() < 0.5 ? -1 : 1) * kRoadHalfWidth * 0.45;
                const Pt a{c.x + nm.x * o, c.y + nm.y * o};
                p.Stroke(Polygon({a, {a.x + tg.x * 10, a.y + tg.y * 10}}), pal.roadDark, 2, 0.3);
            }
            for (int side = -1; side <= 1; side += 2)
                if (rng.Next() < 0.6)
                {
                    const double o = side * (kRoadHalfWidth + rng.Range(0, 4));
                    const Pt a{c.x + nm.x * o, c.y + nm.y * o};
                    // At bends and junctions the offset point can land on another stretch of road,
                    // so those tufts are skipped.
                    if (DistanceToRoad(level, a) < kRoadHalfWidth - 1)
                        continue;
                    for (int b = -1; b <= 1; ++b)
                        p.Stroke(Polygon({a, {a.x + b * 3.0, a.y - rng.Range(5, 9)}}), pal.foliageDark, 1.6);
                }
        }
    }
    // A road that ends inside the field starts (or ends) at a burrow in a rocky knoll, so enemies
    // visibly come out of somewhere.
    for (const LevelLink& l : level.links)
        for (const Pt& end : {l.from, l.to})
        {
            // Counts link ends within 1 px of this end, including the link's own end, so uses == 1
            // marks a dead end. Ends within 60 px of the border get no burrow.
            int uses = 0;
            for (const LevelLink& o : level.links)
                uses += (Dist(o.from, end) < 1) + (Dist(o.to, end) < 1);
            if (uses != 1 || std::min({end.x, kMapW - end.x, end.y, kMapH - end.y}) < 60)
                continue;
            const Material stone = Of(pal.rock, pal.rockDark, Mix(pal.rock, kLightHue, 0.45));
            p.Shadow(end.x, end.y + 4, 46, 18, 0.35);
            p.Body(Blob({{end.x - 44, end.y + 6},
                         {end.x - 38, end.y - 22},
                         {end.x - 12, end.y - 40},
                         {end.x + 16, end.y - 38},
                         {end.x + 40, end.y - 18},
                         {end.x + 44, end.y + 6}}),
                   stone);
            p.Flat(Ellipse(end.x - 8, end.y - 30, 16, 5), pal.grassLight, 0.7);
            p.Body(Blob({{end.x - 20, end.y + 6},
                         {end.x - 18, end.y - 12},
                         {end.x, end.y - 20},
                         {end.x + 18, end.y - 12},
                         {end.x + 20, end.y + 6}}),
                   Of(Hex(0x2a1e2e), Hex(0x140e18), Hex(0x4a3a44)));
            p.Flat(Ellipse(end.x, end.y + 6, 22, 5), pal.roadDark, 0.8);
        }
    // Grass tufts and flowers across the meadow, off the road.
    const Rgb summerFlowers[] = {Hex(0xfff3a8), Hex(0xffffff), Hex(0xf59bc0), Hex(0xc9a4ff), Hex(0xffb347)};
    // Frost crystals on the snow in winter.
    const Rgb frost[] = {Hex(0xffffff), Hex(0xdff3ff), Hex(0xc8dcf0), Hex(0xeef6ff), Hex(0xb9d3ea)};
    // flowers points at one of the two five-colour tables.
    const Rgb* flowers = Snowy(pal) ? frost : summerFlowers;
    // 900 random points are tried. Those off the road and outside the widened ponds become flowers
    // when the sample index is a multiple of three, and grass tufts otherwise.
    for (int i = 0; i < 900; ++i)
    {
        const Pt a{rng.Range(0, kMapW), rng.Range(0, kMapH)};
        if (DistanceToRoad(level, a) < kRoadHalfWidth + 8)
            continue;
        bool wet = false;
        for (const Pond& pond : ponds)
            wet = wet || std::hypot((a.x - pond.centre.x) / (pond.rx + 10),
                                    (a.y - pond.centre.y) / (pond.ry + 10)) < 1;
        if (wet)
            continue;
        if (i % 3 == 0)
        {
            // The % 5 keeps the index inside the table.
            const Rgb fc = flowers[static_cast<int>(rng.Next() * 5) % 5];
            p.Stroke(Polygon({a, {a.x, a.y - 5}}), pal.foliageDark, 1.2);
            for (int k = 0; k < 5; ++k)
            {
                const double ang = 2 * kPi * k / 5;
                p.Flat(Circle(a.x + std::cos(ang) * 2.2, a.y - 6 + std::sin(ang) * 2.2, 1.7), fc);
            }
            p.Flat(Circle(a.x, a.y - 6, 1.2), Snowy(pal) ? Hex(0x9fc3e6) : Hex(0xf2a93b));
        }
        else
        {
            const Rgb gc = rng.Next() < 0.5 ? pal.grassDark : Mix(pal.grassLight, kLightHue, 0.2);
            for (int b = -1; b <= 1; ++b)
                p.Stroke(Polygon({a, {a.x + b * 2.5, a.y - rng.Range(4, 8)}}), gc, 1.4, 0.8);
        }
    }
    // A light vignette pulls the eye to the middle of the field.
    cairo_pattern_t* v =
        cairo_pattern_create_radial(kMapW / 2.0, kMapH / 2.0, 300, kMapW / 2.0, kMapH / 2.0, 720);
    // The vignette is fully transparent within 300 px of the centre and reaches 0.25 alpha at 720
    // px.
    cairo_pattern_add_color_stop_rgba(v, 0, 0.1, 0.08, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.08, 0.2, 0.25);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}
} // namespace

bool ReadLevelGeometry(const std::string& xmlPath, LevelGeometry& out)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(xmlPath.c_str()) != tinyxml2::XML_SUCCESS)
    {
        std::cerr << "map art: cannot read level " << xmlPath << "\n";
        return false;
    }
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    const tinyxml2::XMLElement* li = map ? map->FirstChildElement("li") : nullptr;
    // The art path is the text of map/li. A missing map or li element yields an empty string,
    // which fails the check below.
    const std::string art = li && li->GetText() ? li->GetText() : "";
    const size_t at = art.rfind("/td/data/");
    const size_t slash = art.rfind('/');
    // "/td/data/" is 9 characters long, so slash must lie past its last '/'. A path such as
    // "x/td/data/maps/forest/map.png" passes.
    if (at == std::string::npos || slash <= at + 8)
    {
        std::cerr << "map art: level " << xmlPath << " names no art under /td/data/\n";
        return false;
    }
    out = {};
    // at + 4 skips "/td/", so that path gives the artFolder "data/maps/forest".
    out.artFolder = art.substr(at + 4, slash - at - 4);
    // Points are keyed by id, and emplace keeps the first of any duplicate ids.
    std::map<int, Pt> points;
    if (const auto* ps = map->FirstChildElement("points"))
        for (const auto* e = ps->FirstChildElement(); e; e = e->NextSiblingElement())
            points.emplace(e->IntAttribute("id"), Pt{e->DoubleAttribute("x"), e->DoubleAttribute("y")});
    if (const auto* ls = map->FirstChildElement("links"))
        for (const auto* e = ls->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            // Links name their endpoints by sid and eid, while the anchor is read from the link
            // itself.
            const auto a = points.find(e->IntAttribute("sid")), b = points.find(e->IntAttribute("eid"));
            if (a == points.end() || b == points.end())
                continue; // the rules never walk it either
            out.links.push_back(
                {a->second, {e->DoubleAttribute("anchor_x"), e->DoubleAttribute("anchor_y")}, b->second});
        }
    if (const auto* ss = map->FirstChildElement("spots"))
        for (const auto* e = ss->FirstChildElement(); e; e = e->NextSiblingElement())
            out.spots.push_back({e->DoubleAttribute("x"), e->DoubleAttribute("y")});
    return true;
}

double DistanceToRoad(const LevelGeometry& level, Pt p)
{
    // With no links the result stays at 1e9, so every point counts as far from the road.
    double best = 1e9;
    constexpr int kSteps = 40;
    for (const LevelLink& l : level.links)
    {
        // Skip links whose hull is far away: the curve lies inside the triangle of its three points.
        const double minx = std::min({l.from.x, l.anchor.x, l.to.x}),
                     maxx = std::max({l.from.x, l.anchor.x, l.to.x});
        const double miny = std::min({l.from.y, l.anchor.y, l.to.y}),
                     maxy = std::max({l.from.y, l.anchor.y, l.to.y});
        // This is the distance from p to the bounding box of the link's three points, which
        // contains the curve. If even that is no closer than best, the link is skipped.
        const double dx = std::max({minx - p.x, 0.0, p.x - maxx}),
                     dy = std::max({miny - p.y, 0.0, p.y - maxy});
        if (std::hypot(dx, dy) >= best)
            continue;
        Pt prev = l.from;
        // The curve is split into 40 chords, and the result is the distance to that polyline.
        for (int i = 1; i <= kSteps; ++i)
        {
            const Pt cur = OnLink(l, static_cast<double>(i) / kSteps);
            best = std::min(best, SegmentDistance(p, prev, cur));
            prev = cur;
        }
    }
    return best;
}

LayoutBuilder BuildMapLayout(const LevelGeometry& level, int episode)
{
    const EpisodePalette& pal = Episode(episode);
    // The generator and the layout are both keyed by the art folder.
    Rng rng(level.artFolder);
    LayoutBuilder layout(level.artFolder);

    // One pond where the meadow is wide enough.
    std::vector<Pond> ponds;
    // The loop stops at the first acceptable pond, so there is at most one pond, and none if all
    // 300 tries fail.
    for (int tries = 0; tries < 300 && ponds.empty(); ++tries)
    {
        Pond p{{rng.Range(120, kMapW - 120), rng.Range(150, kMapH - 110)}, rng.Range(55, 80), 0};
        p.ry = p.rx * 0.55;
        bool ok = DistanceToRoad(level, p.centre) > p.rx + kRoadClearance + 12;
        for (const Pt& s : level.spots)
            ok = ok && Dist(s, p.centre) > p.rx + kSpotClearance + 20;
        if (ok)
            ponds.push_back(p);
    }

    std::vector<Deco> decos;
    // A decoration fits when its footprint is clear and it covers no spot. Every pair of footprint
    // points with an earlier decoration must also be at least (r1 + r2) * 1.15 + 4 apart, so two
    // size 20 trees need 50 px.
    const auto fits = [&](const Deco& d)
    {
        if (!FootprintClear(d, level, ponds) || CoversSpot(d, level))
            return false;
        for (const Deco& o : decos)
            for (const Pt& a : Footprint(d))
                for (const Pt& b : Footprint(o))
                    if (Dist(a, b) < (FootRadius(d) + FootRadius(o)) * 1.15 + 4)
                        return false;
        return true;
    };
    // Fences first, along the road side, so the scatter fills around them.
    for (int tries = 0, made = 0; tries < 80 && made < 3 && !level.links.empty(); ++tries)
    {
        // The modulo keeps the scaled draw inside the link list.
        const LevelLink& l =
            level.links[static_cast<size_t>(rng.Next() * level.links.size()) % level.links.size()];
        const double t = rng.Range(0.15, 0.85);
        const Pt c = OnLink(l, t), tg = Tangent(l, t);
        const double side = rng.Next() < 0.5 ? -1 : 1;
        const double off = kRoadClearance + 14;
        // The base is pushed off to one side along the normal by kRoadClearance + 14. The fence
        // runs along the tangent with 4 posts 20 px apart.
        Deco d{Deco::Fence, {c.x - tg.y * off * side, c.y + tg.x * off * side}, 20, tg, 4, rng.Next()};
        // Near a junction another road can pass closer than the one the fence follows: keep the
        // middle of the picture's foot clear as well.
        const Extent e = ExtentOf(d);
        const Pt foot{d.base.x + (e.right - e.left) / 2, d.base.y + e.down - 10};
        // Requiring the base to be at least off - 1 from any road rejects positions where another
        // link passes closer than the one being followed.
        if (fits(d) && DistanceToRoad(level, d.base) >= off - 1 &&
            DistanceToRoad(level, foot) > kRoadClearance)
        {
            decos.push_back(d);
            ++made;
        }
    }
    // Scatter on a jittered grid: woods thicken towards the edges and away from the road, bushes and
    // rocks line the verges.
    constexpr double kCell = 30;
    // The grid reaches slightly past the map, and each cell's point is jittered within the cell.
    for (double gy = -10; gy < kMapH + 30; gy += kCell)
        for (double gx = -10; gx < kMapW + 10; gx += kCell)
        {
            const Pt at{gx + rng.Range(0, kCell), gy + rng.Range(0, kCell)};
            const double road = DistanceToRoad(level, at);
            const double edge = std::min({at.x, kMapW - at.x, at.y, kMapH - at.y});
            // Distance from the road raises the chance. 170 px gives the 0.5 cap, 80 px gives
            // about 0.15, and the floor is 0.05. Points within 70 px of the edge add 0.35.
            double chance = std::clamp((road - 40) / 260, 0.05, 0.5) + (edge < 70 ? 0.35 : 0.0);
            // roll is drawn before the chance test, so every cell consumes the same number of
            // draws up to that test.
            const double roll = rng.Next();
            if (rng.Next() > chance)
                continue;
            Deco d{Deco::Rock, at, 10, {1, 0}, 0, rng.Next()};
            // Far from the road or near the edge, the split is 62 percent trees, 23 percent pines
            // and 15 percent bushes. Elsewhere it is 50 percent bushes, 30 percent rocks and 20
            // percent smaller trees.
            if (road > 110 || edge < 70)
            {
                d.kind = roll < 0.62 ? Deco::Tree : (roll < 0.85 ? Deco::Pine : Deco::Bush);
                d.size = d.kind == Deco::Bush ? rng.Range(11, 15) : rng.Range(17, 24);
            }
            else
            {
                d.kind = roll < 0.5 ? Deco::Bush : (roll < 0.8 ? Deco::Rock : Deco::Tree);
                d.size = d.kind == Deco::Tree ? rng.Range(15, 19) : rng.Range(7, 13);
            }
            if (fits(d))
                decos.push_back(d);
        }
    // Drawn and listed by depth so the layout order matches how they overlap.
    std::stable_sort(decos.begin(), decos.end(),
                     [](const Deco& a, const Deco& b) { return a.base.y < b.base.y; });

    Canvas ground(kMapW, kMapH);
    // The ground is painted after placement, so its random draws follow those of placement.
    DrawGround(ground, level, ponds, pal, rng);
    // The ground is added first, so it is layer 0, beneath every decoration.
    layout.AddFrame("ground", ground, 0, 0);
    std::map<std::string, int> counts;
    for (const Deco& d : decos)
    {
        int x = 0, y = 0;
        Canvas c = DrawDeco(d, pal, rng, x, y);
        const std::string kind = KindName(d.kind);
        char name[48];
        // Names are numbered per kind, for example "deco/tree_000" and then "deco/tree_001".
        std::snprintf(name, sizeof name, "deco/%s_%03d", kind.c_str(), counts[kind]++);
        layout.AddFrame(name, c, x, y);
    }
    // Ambient effect points over open meadow, spread apart.
    std::vector<Pt> fx;
    // Up to 6 points are found in 400 tries, each more than 60 px from the road, 80 px from any
    // spot and 170 px from the others.
    for (int tries = 0; tries < 400 && fx.size() < 6; ++tries)
    {
        const Pt a{rng.Range(80, kMapW - 80), rng.Range(110, kMapH - 110)};
        bool ok = DistanceToRoad(level, a) > 60;
        for (const Pt& s : level.spots)
            ok = ok && Dist(a, s) > 80;
        for (const Pt& o : fx)
            ok = ok && Dist(a, o) > 170;
        if (ok)
            fx.push_back(a);
    }
    for (size_t i = 0; i < fx.size(); ++i)
        layout.AddMark("fx/" + std::to_string(i), static_cast<int>(fx[i].x), static_cast<int>(fx[i].y));
    return layout;
}
} // namespace art
