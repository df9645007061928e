// Where each step's hint lies and what its badge shows. Level hints sit at the top centre, under the
// HUD's plaques and clear of the spell tray, the wave markers at the road's ends and the skip button;
// the shop's hint covers only the shop's title.

#include "TutorialArt.h"
#include "HudShapes.h"

#include <cmath>

namespace art
{
namespace
{
struct Rect
{
    int x, y, w, h;
};

constexpr Style kBoard{3.0, 0.06, 0.05};
constexpr int kBadge = 112;
constexpr Rect kLevelBoard{192, 58, 640, 150};
constexpr Rect kShopBoard{192, 4, 640, 112};
// Level 1's first stone (spot #0 at 150, 370) and its wave marker (spawn at 8, 330).
constexpr double kSpot0X = 150, kSpot0Y = 370;
constexpr double kMarkerX = 70, kMarkerY = 322; // its right side, below its "Start!" label

void AddRect(LayoutBuilder& l, const std::string& name, Rect r)
{
    l.AddFrame(name, Canvas(r.w, r.h), r.x, r.y);
}

// A dark-faced wooden board like the HUD's plaques: the white hint text reads on its socket.
Canvas Board(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, kBoard);
    p.Shadow(w / 2.0 + 4, h / 2.0 + 8, w / 2.0 - 6, h / 2.0 - 6, 0.3);
    shape::Plank(p, 3, 3, w - 6, h - 10, 20, mat::kWood);
    shape::Socket(p, 14, 12, w - 28, h - 32, 14);
    p.Flat(RoundRect(14, 12, w - 28, h - 32, 14), Hex(0x2b1a20), 0.35);
    shape::Corners(p, w, h - 6, mat::kGold);
    return c;
}

// A gold arrow from the tail to the tip, in its own canvas; `at` receives the canvas' top-left.
Canvas Arrow(double fromX, double fromY, double toX, double toY, int& atX, int& atY)
{
    const double pad = 26;
    const double minX = std::min(fromX, toX) - pad, minY = std::min(fromY, toY) - pad;
    const int w = int(std::abs(toX - fromX) + 2 * pad), h = int(std::abs(toY - fromY) + 2 * pad);
    Canvas c(w, h);
    Painter p(c, Style{3.0, 0.2, 0.2});
    const double ax = fromX - minX, ay = fromY - minY, bx = toX - minX, by = toY - minY;
    const double len = std::hypot(bx - ax, by - ay);
    const double ux = (bx - ax) / len, uy = (by - ay) / len, nx = -uy, ny = ux;
    const double head = 26, shaft = 8;
    const double hx = bx - ux * head, hy = by - uy * head;
    p.Body(Polygon({{ax + nx * shaft, ay + ny * shaft},
                    {hx + nx * shaft, hy + ny * shaft},
                    {hx + nx * 20, hy + ny * 20},
                    {bx, by},
                    {hx - nx * 20, hy - ny * 20},
                    {hx - nx * shaft, hy - ny * shaft},
                    {ax - nx * shaft, ay - ny * shaft}}),
           mat::kGold);
    atX = int(minX);
    atY = int(minY);
    return c;
}

void AddArrow(LayoutBuilder& l, const std::string& name, double fromX, double fromY, double toX, double toY)
{
    int x = 0, y = 0;
    Canvas c = Arrow(fromX, fromY, toX, toY, x, y);
    l.AddFrame(name, c, x, y);
}

// A build stone seen from above, as the map draws them.
void Stone(Painter& p, double cx, double cy, double r)
{
    p.Body(Ellipse(cx, cy, r, r * 0.55), Mat(0xb08944));
    for (int i = 0; i < 10; ++i)
    {
        const double a = i * kPi / 5;
        p.Body(Ellipse(cx + std::cos(a) * r, cy + std::sin(a) * r * 0.55, r * 0.2, r * 0.14), mat::kStone);
    }
}

void Play(Painter& p, double cx, double cy, double r)
{
    p.Body(Circle(cx, cy, r), Mat(0x6fbf4a));
    p.Body(Polygon({{cx - 0.32 * r, cy - 0.5 * r}, {cx + 0.55 * r, cy}, {cx - 0.32 * r, cy + 0.5 * r}}),
           mat::kBone);
}

void UpArrow(Painter& p, double cx, double cy, double r)
{
    p.Body(Polygon({{cx, cy - r},
                    {cx + r * 0.8, cy - r * 0.1},
                    {cx + r * 0.32, cy - r * 0.1},
                    {cx + r * 0.32, cy + r},
                    {cx - r * 0.32, cy + r},
                    {cx - r * 0.32, cy - r * 0.1},
                    {cx - r * 0.8, cy - r * 0.1}}),
           Mat(0x6fbf4a));
}

void Tower(Painter& p, double cx, double baseY)
{
    p.Cylinder(cx, baseY, 20, 9, 46, mat::kStone, mat::kStoneDark);
    p.Body(Polygon({{cx - 24, baseY - 44}, {cx, baseY - 74}, {cx + 24, baseY - 44}}), mat::kRoofBlue);
}

void Meteor(Painter& p, double cx, double cy, double r)
{
    p.Glow(cx, cy, r * 1.6, mat::kFire.light, 0.5);
    p.Body(Blob({{cx + r * 2.0, cy - r * 2.0}, {cx + r * 0.7, cy + r * 0.9}, {cx - r * 0.9, cy + r * 0.5}}),
           mat::kFire, false);
    p.Body(Circle(cx, cy, r), Mat(0x8a5a34));
    p.Flat(Circle(cx - r * 0.3, cy + r * 0.2, r * 0.22), Hex(0x5a3a24));
}

// The round badge of a step: what to do, in the HUD's emblems.
Canvas Picture(int step)
{
    Canvas c(kBadge, kBadge);
    Painter p(c, Style{2.6, 0.22, 0.16});
    shape::Badge(p, kBadge, mat::kGold, Mat(0x4a3b6b));
    const double m = kBadge / 2.0;
    switch (step)
    {
    case 0: // build on the stone
        Stone(p, m, m + 14, 32);
        p.Body(RoundRect(m - 6, m - 40, 12, 42, 4), mat::kWood);
        p.Body(RoundRect(m - 20, m - 44, 40, 16, 5), mat::kIron);
        break;
    case 1: // press play
        Play(p, m, m, 34);
        break;
    case 2: // the gate costs lives
        shape::Heart(p, m - 12, m + 6, 26);
        shape::Skull(p, m + 22, m - 16, 18);
        break;
    case 3: // call the wave early for gold: the skull sign of the incoming wave
        shape::Skull(p, m - 8, m - 4, 30);
        shape::Coin(p, m + 26, m + 24, 15);
        break;
    case 4: // upgrade a tower
        Tower(p, m - 10, m + 38);
        UpArrow(p, m + 28, m - 4, 18);
        break;
    case 5: // pick up the gems
        shape::Gem(p, m, m + 2, 32);
        p.Sparkle(m + 30, m - 30, 10, kLightHue, 0.9);
        break;
    case 6: // gems buy upgrades
        shape::Gem(p, m - 16, m + 10, 22);
        shape::Star(p, m + 18, m - 14, 22);
        break;
    case 7: // a spell
        Meteor(p, m - 6, m + 10, 20);
        break;
    default: // buy a stone
        Stone(p, m, m + 16, 30);
        shape::Coin(p, m + 4, m - 18, 18);
        break;
    }
    return c;
}

// One hint board with its badge and text rectangle, in folder `folder`.
void AddBoard(LayoutBuilder& l, const std::string& folder, int step, Rect board)
{
    l.AddFrame(folder + "/board", Board(board.w, board.h), board.x, board.y);
    l.AddFrame(folder + "/picture", Picture(step), board.x + 18, board.y + (board.h - 6 - kBadge) / 2);
    AddRect(l, folder + "/text", {board.x + 146, board.y + 16, board.w - 176, board.h - 40});
}
} // namespace

LayoutBuilder BuildTutorialLayout()
{
    LayoutBuilder l("data/tutorial");
    for (int step = 0; step <= 8; ++step)
    {
        const std::string folder = "step" + std::to_string(step);
        AddBoard(l, folder, step, step == 6 ? kShopBoard : kLevelBoard);
        switch (step)
        {
        case 0: // level 1's first stone
            AddArrow(l, "step0/arrow", 300, 214, kSpot0X + 22, kSpot0Y - 26);
            break;
        case 1: // level 1's wave marker, at the road's start
            AddArrow(l, "step1/arrow", 250, 214, kMarkerX, kMarkerY);
            break;
        case 7: // the first spell slot
            AddArrow(l, "step7/arrow", 150, 560, 62, 680);
            break;
        default:
            break;
        }
    }
    return l;
}

LayoutBuilder BuildTutorialSkipLayout()
{
    LayoutBuilder l("data/tutorial/skip");
    // Right of the spell tray and left of the shop's exit; wide enough for the grown label.
    constexpr Rect button{400, 700, 320, 60};
    for (bool over : {false, true})
    {
        Canvas c(button.w, button.h);
        Painter p(c, Style{3.0, 0.12, 0.1});
        shape::Plank(p, 3, 4, button.w - 6, button.h - 9, 20, over ? Mat(0xd9a05a) : mat::kWood);
        p.Stroke(RoundRect(9, 10, button.w - 18, button.h - 21, 15),
                 over ? mat::kGold.light : mat::kGold.base, 2.0, over ? 1.0 : 0.7);
        l.AddFrame(over ? "button/b4_over" : "button/b4_normal", c, button.x, button.y);
    }
    return l;
}

} // namespace art
