// The HUD frames and the two panels over a level: where every button, slot and text rectangle
// lies, and the wood, stone and parchment drawn around them.

#include "HudArt.h"
#include "HudShapes.h"

#include <cmath>

namespace art
{
namespace hud
{
namespace
{
// Top-left counters plaque and top-right controls plaque.
constexpr Box kCounters{0, 0, 446, 54};
// Ends at 536 + 488 = 1024, flush with the screen's right edge.
constexpr Box kControls{536, 0, 488, 54};
// Sits in the bottom-left corner: 682 + 86 = 768.
constexpr Box kSpellTray{0, 682, 384, 86};
// Diameter of each round speed and menu button.
constexpr int kButton = 44;
// Counter rectangles; the sockets drawn behind them are a little lower and shorter.
constexpr Box kLivesText{42, 5, 122, 44};
// The coins and gems boxes leave about 40 pixels to their left for the coin and gem icons drawn in
// CountersPlaque.
constexpr Box kCoinsText{206, 5, 100, 44};
constexpr Box kGemsText{348, 5, 88, 44};
// Screen x 580, so in plaque coordinates it starts 44 in, to the right of the skull. It ends at
// 806, before the pause button at 818.
constexpr Box kWavesText{kControls.x + 44, 5, 226, 44};
} // namespace

// Slots step 72 pixels (64 icon plus 8 gap) from 16 in and 12 down the tray. Slot 4 spans x 304 to
// 368 and y 694 to 758, inside the tray.
Box SpellSlot(int i)
{
    return {kSpellTray.x + 16 + i * 72, kSpellTray.y + 12, kSpellIcon, kSpellIcon};
}

// Any name not matched falls through to the options button's box. Pause, play and speed sit 48
// apart, and options sits 58 after speed. That leaves a 14-pixel gap (958 to 972) for the notch
// drawn in ControlsPlaque.
Box SpeedButton(const std::string& name)
{
    const int y = 5;
    if (name == "pause_btn")
        return {818, y, kButton, kButton};
    if (name == "play_btn")
        return {866, y, kButton, kButton};
    if (name == "speed_btn")
        return {914, y, kButton, kButton};
    return {972, y, kButton, kButton}; // options_btn
}
} // namespace hud

namespace
{
using namespace hud;

// Large boards take thin cel bands; the default depth suits small emblems only.
constexpr Style kBoard{3.0, 0.06, 0.05};
constexpr Style kPanel{3.5, 0.025, 0.02};

// The canvas is blank and the layer adds only a named rectangle.
void AddRect(LayoutBuilder& layout, const std::string& name, Box b)
{
    // An invisible image: only its rectangle is read.
    layout.AddFrame(name, Canvas(b.w, b.h), b.x, b.y);
}

// ---- HUD ----

Canvas CountersPlaque()
{
    Canvas c(kCounters.w, kCounters.h);
    Painter p(c, kBoard);
    // Wood hung from the screen's top-left corner: only the lower and right edges show.
    p.Shadow(kCounters.w / 2.0, kCounters.h - 6, kCounters.w / 2.0, 8, 0.3);
    // The plank starts at −16 so its top and left rounded corners fall outside the canvas. Its
    // right edge ends at 444 and its bottom at 51, both inside.
    shape::Plank(p, -16, -16, kCounters.w + 14, kCounters.h + 13, 16);
    p.Stroke(RoundRect(-16, -16, kCounters.w + 14, kCounters.h + 9, 14), mat::kGold.base, 1.6, 0.8);
    for (const Box& b : {kLivesText, kCoinsText, kGemsText})
        shape::Socket(p, b.x - kCounters.x, 8, b.w, 36, 12);
    Painter icons(c, Style{3.0});
    shape::Heart(icons, 23, 26, 14);
    // Places the coin 19 left of the coins box (x 187), the same offset the gem uses.
    shape::Coin(icons, kCoinsText.x - kCounters.x - 19, 26, 13);
    shape::Gem(icons, kGemsText.x - kCounters.x - 19, 27, 14);
    return c;
}

Canvas ControlsPlaque()
{
    Canvas c(kControls.w, kControls.h);
    Painter p(c, kBoard);
    p.Shadow(kControls.w / 2.0, kControls.h - 6, kControls.w / 2.0, 8, 0.3);
    // Starts at x 2 and runs past the right edge (2 + 502 = 504 > 488), so only the left edge and
    // bottom show.
    shape::Plank(p, 2, -16, kControls.w + 14, kControls.h + 13, 16);
    p.Stroke(RoundRect(2, -16, kControls.w + 14, kControls.h + 9, 14), mat::kGold.base, 1.6, 0.8);
    shape::Socket(p, kWavesText.x - kControls.x, 8, kWavesText.w, 36, 12);
    Painter icons(c, Style{3.0});
    shape::Skull(icons, 25, 25, 13);
    // A notch between the speed buttons and the menu button.
    const double notch = SpeedButton("options_btn").x - kControls.x - 7;
    p.Stroke(Polygon({{notch, 10}, {notch, 44}}), mat::kWood.line, 2.0, 0.5);
    return c;
}

Canvas SpellTray()
{
    Canvas c(kSpellTray.w, kSpellTray.h);
    Painter p(c, kBoard);
    // Overhangs the left edge and the bottom, so only the top and right edges of the board show.
    shape::Plank(p, -16, 2, kSpellTray.w + 14, kSpellTray.h + 16, 16, mat::kWood);
    p.Stroke(RoundRect(-16, 6, kSpellTray.w + 10, kSpellTray.h + 16, 13), mat::kGold.base, 1.6, 0.8);
    // The HUD draws its spell buttons before its frames, so each socket is a hole the icon shows
    // through; the rim around it also covers the edge of an icon grown by hovering.
    for (int i = 0; i < kSpellSlots; ++i)
    {
        const Box s = SpellSlot(i);
        // Converts the slot's screen box to tray-local coordinates: slot 0 is at (16, 12).
        const double x = s.x - kSpellTray.x, y = s.y - kSpellTray.y;
        shape::Socket(p, x - 6, y - 6, s.w + 12, s.h + 12, 16);
        cairo_save(p.Cr());
        // CLEAR makes the inside of the socket fully transparent. Save and restore keep this
        // operator from affecting the rim stroke that follows.
        cairo_set_operator(p.Cr(), CAIRO_OPERATOR_CLEAR);
        RoundRect(x + 1, y + 1, s.w - 2, s.h - 2, 12)(p.Cr());
        cairo_fill(p.Cr());
        cairo_restore(p.Cr());
        p.Stroke(RoundRect(x + 1, y + 1, s.w - 2, s.h - 2, 12), Hex(0x1c1228), 2.0, 0.9);
    }
    return c;
}

// A round speed or menu button; `lit` gives the highlighted look (the current speed).
Canvas RoundButton(const std::string& name, bool lit)
{
    Canvas c(kButton, kButton);
    Painter p(c, Style{2.6});
    const double m = kButton / 2.0;
    // The glow is painted first so the button body covers its centre and only a halo shows.
    if (lit)
        p.Glow(m, m, m, Hex(0xffe27a), 0.8);
    p.Body(Circle(m, m, m - 2), lit ? mat::kGold : mat::kWoodDark);
    // The inner disc leaves a 5-pixel ring of the outer body showing: gold when lit, dark wood
    // otherwise.
    p.Body(Circle(m, m, m - 7), lit ? Mat(0x8fd14f, 0.3, 0.5) : mat::kStone);
    const Material ink = lit ? Mat(0xfff6d8) : Mat(0x5b4a6e, 0.3, 0.3);
    if (name == "pause_btn")
    {
        p.Body(RoundRect(m - 7.5, m - 8, 5.5, 16, 1.5), ink);
        p.Body(RoundRect(m + 2, m - 8, 5.5, 16, 1.5), ink);
    }
    else if (name == "play_btn")
        p.Body(Polygon({{m - 5, m - 9}, {m + 9, m}, {m - 5, m + 9}}), ink);
    else if (name == "speed_btn")
    {
        p.Body(Polygon({{m - 10, m - 8}, {m, m}, {m - 10, m + 8}}), ink);
        p.Body(Polygon({{m - 1, m - 8}, {m + 9, m}, {m - 1, m + 8}}), ink);
    }
    else
    {
        // A cog: the menu.
        std::vector<Pt> cog;
        for (int i = 0; i < 32; ++i)
        {
            const double a = i * 2 * kPi / 32;
            // i / 2 alternates every two points, so radii run 11, 11, 8, 8, …, giving 8 teeth of
            // two vertices each.
            const double r = (i / 2) % 2 == 0 ? 11.0 : 8.0;
            cog.push_back({m + std::cos(a) * r, m + std::sin(a) * r});
        }
        p.Body(Polygon(cog), ink);
        // A small hub disc drawn flat over the cog, then outlined.
        p.Flat(Circle(m, m, 3.5), lit ? mat::kGold.base : mat::kStone.base);
        p.Stroke(Circle(m, m, 3.5), ink.line, 1.5);
    }
    return c;
}

// ---- level result ----

constexpr Box kResultPanel{232, 90, 560, 600};
// Relative to the panel this is (20, 14), which centres the 520-wide ribbon in the 560-wide panel.
constexpr int kRibbonX = 252, kRibbonY = 104;

// A ribbon banner behind the result word.
Canvas Ribbon(bool won)
{
    Canvas c(520, 92);
    Painter p(c, kBoard);
    const Material cloth = won ? Mat(0x4f7fd9, 0.35, 0.4) : Mat(0x8a3a4a, 0.35, 0.3);
    const Material tails = won ? Mat(0x3a5fae) : Mat(0x6a2a3a);
    for (int s = -1; s <= 1; s += 2)
    {
        // s = −1 gives x 30 and s = +1 gives x 490. The tails point outward and are drawn first,
        // so the cloth covers their inner ends.
        const double x = 260 + s * 230;
        p.Body(
            Polygon(
                {{x - s * 40, 22}, {x + s * 28, 26}, {x + s * 14, 50}, {x + s * 28, 76}, {x - s * 40, 72}}),
            tails);
    }
    // The top and bottom edges bow upward between x 40 and 480, closed by straight sides.
    p.Body(
        [](cairo_t* cr)
        {
            cairo_move_to(cr, 40, 12);
            cairo_curve_to(cr, 180, 2, 340, 2, 480, 12);
            cairo_line_to(cr, 480, 74);
            cairo_curve_to(cr, 340, 64, 180, 64, 40, 74);
            cairo_close_path(cr);
        },
        cloth);
    p.Stroke(
        [](cairo_t* cr)
        {
            cairo_move_to(cr, 48, 20);
            cairo_curve_to(cr, 180, 10, 340, 10, 472, 20);
            // The move_to starts a separate stitch line, so the two stitched edges are not joined.
            cairo_move_to(cr, 48, 66);
            cairo_curve_to(cr, 180, 56, 340, 56, 472, 66);
        },
        won ? mat::kGold.base : Hex(0xc08a8a), 2.0, 0.9);
    return c;
}

Canvas ResultBack(bool won)
{
    Canvas c(kResultPanel.w, kResultPanel.h);
    Painter p(c, kPanel);
    // A lost level swaps the wood, paper and gold for slate, grey paper and steel.
    const Material frame = won ? mat::kWood : mat::kSlate;
    const Material paper = won ? Mat(0xf3e2b8, 0.25, 0.4) : Mat(0xc9c2cc, 0.25, 0.35);
    p.Shadow(kResultPanel.w / 2.0 + 6, kResultPanel.h / 2.0 + 10, kResultPanel.w / 2.0, kResultPanel.h / 2.0,
             0.35);
    shape::Plank(p, 4, 4, kResultPanel.w - 8, kResultPanel.h - 8, 28, frame);
    p.Body(RoundRect(22, 22, kResultPanel.w - 44, kResultPanel.h - 44, 18), paper);
    p.Stroke(RoundRect(22, 22, kResultPanel.w - 44, kResultPanel.h - 44, 18),
             won ? mat::kGold.base : mat::kSteel.base, 2.0);
    Painter trim(c, Style{3.0});
    shape::Corners(trim, kResultPanel.w, kResultPanel.h, won ? mat::kGold : mat::kSteel);
    // The result window hides both word banners, so the panel carries its own under the result word.
    const Canvas ribbon = Ribbon(won);
    // Bakes the ribbon into the panel at the same place the separate label layers use.
    cairo_set_source_surface(p.Cr(), ribbon.Surface(), kRibbonX - kResultPanel.x, kRibbonY - kResultPanel.y);
    cairo_paint(p.Cr());
    // Empty star sockets: the earned stars are drawn over them.
    for (int i = 0; i < 3; ++i)
    {
        // Centres 200, 280 and 360; the middle socket is larger and 6 higher.
        // BuildLevelResultLayout places the earned star frames on these same centres.
        const double cx = 200 + i * 80, cy = i == 1 ? 142 : 148, r = i == 1 ? 36 : 30;
        p.Flat(shape::StarPath(cx, cy + 2, r), Hex(0x2b1a20), 0.35);
        p.Stroke(shape::StarPath(cx, cy + 2, r), paper.line, 2.0, 0.6);
    }
    // The score table's inset.
    p.Flat(RoundRect(40, 286, kResultPanel.w - 80, 186, 14), paper.shade, 0.45);
    p.Stroke(RoundRect(40, 286, kResultPanel.w - 80, 186, 14), paper.line, 1.5, 0.5);
    for (int i = 1; i < 4; ++i)
        p.Stroke(Polygon({{60, 286 + i * 44.0 + 2}, {kResultPanel.w - 60, 286 + i * 44.0 + 2}}), paper.line,
                 1.0, 0.25);
    Painter icons(c, Style{3.0});
    // 493 is the vertical middle of the gems text row (472 + 42 / 2).
    shape::Gem(icons, 184, 493, 12);
    return c;
}

Canvas DifficultyPlate(bool won)
{
    Canvas c(220, 40);
    Painter p(c, Style{2.6, 0.12, 0.1});
    // Sized 220 × 40 to back the 220-wide game-name text box at (402, 280).
    shape::Plank(p, 2, 2, 216, 36, 12, won ? mat::kWoodDark : mat::kStoneDark);
    return c;
}

Canvas ResultStar(bool big)
{
    // The big size matches the middle socket's radius 36 plus room for the glow.
    const int size = big ? 80 : 68;
    Canvas c(size, size);
    Painter p(c, Style{3.0});
    p.Glow(size / 2.0, size / 2.0, size / 2.0, Hex(0xffe27a), 0.55);
    shape::Star(p, size / 2.0, size / 2.0 + 1, size / 2.0 - 5);
    return c;
}

// Round button of the result panel: done (a tick), restart (a circling arrow), menu (a map).
Canvas ResultButton(const std::string& name)
{
    constexpr int kSize = 76;
    Canvas c(kSize, kSize);
    Painter p(c, Style{3.2});
    const double m = kSize / 2.0;
    // Shadow, then a gold ring 8 pixels wide around a green disc for "done" and a blue disc
    // otherwise.
    p.Shadow(m + 2, m + 4, m - 4, m - 4, 0.35);
    p.Body(Circle(m, m - 1, m - 3), mat::kGold);
    p.Body(Circle(m, m - 1, m - 11), name == "done" ? Mat(0x6da544) : Mat(0x5a8fd6));
    const Material ink = Mat(0xfff6d8, 0.25, 0.3);
    if (name == "done")
        p.Body(Polygon({{m - 15, m},
                        {m - 8, m - 7},
                        {m - 3, m - 1},
                        {m + 10, m - 15},
                        {m + 17, m - 8},
                        {m - 3, m + 12}}),
               ink);
    else if (name == "restart")
    {
        // The arc is stroked twice, a wide dark line and then a thinner light one, which gives the
        // arrow an outline. It spans 1.8π and leaves a 0.2π gap where the arrowhead polygon sits.
        // new_sub_path stops a line being drawn from any current point.
        p.Stroke(
            [=](cairo_t* cr)
            {
                cairo_new_sub_path(cr);
                cairo_arc(cr, m, m - 1, 13, -kPi * 0.35, kPi * 1.45);
            },
            ink.line, 9);
        p.Stroke(
            [=](cairo_t* cr)
            {
                cairo_new_sub_path(cr);
                cairo_arc(cr, m, m - 1, 13, -kPi * 0.35, kPi * 1.45);
            },
            ink.base, 5);
        p.Body(Polygon({{m + 4, m - 22}, {m + 17, m - 12}, {m + 2, m - 6}}), ink);
    }
    else
    {
        // A folded map.
        p.Body(Polygon({{m - 17, m - 10},
                        {m - 6, m - 14},
                        {m + 6, m - 10},
                        {m + 17, m - 14},
                        {m + 17, m + 11},
                        {m + 6, m + 15},
                        {m - 6, m + 11},
                        {m - 17, m + 15}}),
               mat::kCloth);
        // Fold lines at the two inner corners, then a red marker dot.
        p.Stroke(Polygon({{m - 6, m - 14}, {m - 6, m + 11}}), mat::kCloth.line, 1.4);
        p.Stroke(Polygon({{m + 6, m - 10}, {m + 6, m + 15}}), mat::kCloth.line, 1.4);
        p.Flat(Circle(m + 1, m + 1, 2.6), Hex(0xd9483c));
    }
    return c;
}

// ---- in-game menu ----

constexpr Box kMenuPanel{262, 78, 500, 612};
constexpr int kMenuButtonW = 420, kMenuButtonH = 80;

// Buttons are centred in the panel (x 302) and step 92 down from y 196, a 12-pixel gap apart. The
// last one spans y 564 to 644, inside the panel, which ends at 690.
Box MenuButton(int i)
{
    return {kMenuPanel.x + (kMenuPanel.w - kMenuButtonW) / 2, 196 + i * 92, kMenuButtonW, kMenuButtonH};
}

Canvas MenuPanel()
{
    Canvas c(kMenuPanel.w, kMenuPanel.h);
    Painter p(c, kPanel);
    p.Shadow(kMenuPanel.w / 2.0 + 6, kMenuPanel.h / 2.0 + 10, kMenuPanel.w / 2.0, kMenuPanel.h / 2.0, 0.35);
    shape::Plank(p, 4, 4, kMenuPanel.w - 8, kMenuPanel.h - 8, 28, mat::kWood);
    p.Body(RoundRect(22, 22, kMenuPanel.w - 44, kMenuPanel.h - 44, 18), Mat(0xf3e2b8, 0.25, 0.4));
    p.Stroke(RoundRect(22, 22, kMenuPanel.w - 44, kMenuPanel.h - 44, 18), mat::kGold.base, 2.0);
    Painter trim(c, Style{3.0});
    shape::Corners(trim, kMenuPanel.w, kMenuPanel.h, mat::kGold);
    // A strip under the caption.
    p.Stroke(Polygon({{70, 108}, {kMenuPanel.w - 70.0, 108}}), mat::kWood.line, 2.0, 0.35);
    return c;
}

Canvas MenuButtonImage(bool over)
{
    Canvas c(kMenuButtonW, kMenuButtonH);
    Painter p(c, Style{3.0, 0.12, 0.1});
    // The plank is inset 3 at the sides and shortened at the bottom, leaving room for its shading
    // inside the 420 × 80 image.
    shape::Plank(p, 3, 4, kMenuButtonW - 6, kMenuButtonH - 9, 22, over ? Mat(0xd9a05a) : mat::kWood);
    p.Stroke(RoundRect(9, 10, kMenuButtonW - 18, kMenuButtonH - 21, 17),
             over ? mat::kGold.light : mat::kGold.base, 2.0, over ? 1.0 : 0.7);
    return c;
}

// Gem studs that cap both ends of a menu button, drawn over it.
Canvas MenuOrnament()
{
    // A 40 × 40 stud: a gold disc of radius 17 with a gem on top.
    Canvas c(40, 40);
    Painter p(c, Style{2.4});
    p.Body(Circle(20, 20, 17), mat::kGold);
    shape::Gem(p, 20, 20.5, 11);
    return c;
}
} // namespace

LayoutBuilder BuildHudLayout(const std::vector<const LayoutBuilder*>& towers)
{
    LayoutBuilder ui("ui");
    ui.AddFrame("frame_counters", CountersPlaque(), kCounters.x, kCounters.y);
    ui.AddFrame("frame_controls", ControlsPlaque(), kControls.x, kControls.y);
    ui.AddFrame("frame_spells", SpellTray(), kSpellTray.x, kSpellTray.y);
    // Each button gets two layers at one place: the normal look and the lit "_ac" look.
    for (const char* name : {"play_btn", "speed_btn", "pause_btn", "options_btn"})
    {
        const Box b = SpeedButton(name);
        ui.AddFrame(std::string("button/") + name, RoundButton(name, false), b.x, b.y);
        ui.AddFrame(std::string("button/") + name + "_ac", RoundButton(name, true), b.x, b.y);
    }
    // Spell slots are rectangles only: the icons come from the spell buttons shown through the
    // tray's cut-out sockets.
    for (int i = 0; i < kSpellSlots; ++i)
        AddRect(ui, "spell/s" + std::to_string(i), SpellSlot(i));
    AddRect(ui, "text/mana", kLivesText);
    AddRect(ui, "text/coins", kCoinsText);
    AddRect(ui, "text/crystals", kGemsText);
    AddRect(ui, "text/waves", kWavesText);
    // Adds the icon layers, drawing tower buttons from the given tower layouts' frames.
    AddHudIcons(ui, towers);
    return ui;
}

LayoutBuilder BuildLevelResultLayout()
{
    LayoutBuilder l("ui_levelresult");
    const int px = kResultPanel.x, py = kResultPanel.y;
    // Win and lose looks share one position. Each pair below likewise stacks both versions at the
    // same place.
    l.AddFrame("back_win", ResultBack(true), px, py);
    l.AddFrame("back_lose", ResultBack(false), px, py);
    l.AddFrame("victory_label", Ribbon(true), kRibbonX, kRibbonY);
    l.AddFrame("defeat_label", Ribbon(false), kRibbonX, kRibbonY);
    l.AddFrame("diffictly", DifficultyPlate(true), 402, 282);
    l.AddFrame("diffictly_lose", DifficultyPlate(false), 402, 282);
    for (int i = 0; i < 3; ++i)
    {
        const bool big = i == 1;
        const int size = big ? 80 : 68;
        const int cx = px + 200 + i * 80, cy = py + (big ? 142 : 148) + 2;
        // For the big star: cx = 232 + 280 = 512 and cy = 90 + 144 = 234, so its 80 × 80 frame
        // starts at (472, 194).
        l.AddFrame("star" + std::to_string(i), ResultStar(big), cx - size / 2, cy - size / 2);
    }
    // 90 + 600 − 38 = 652, so the 76-high buttons straddle the panel's bottom edge at 690.
    const int buttonY = py + kResultPanel.h - 38;
    // Buttons step 92 with 16 pixels between them, and the middle one is centred at x 512.
    l.AddFrame("button/menu", ResultButton("menu"), 382, buttonY);
    l.AddFrame("button/restart", ResultButton("restart"), 474, buttonY);
    l.AddFrame("button/done", ResultButton("done"), 566, buttonY);
    // The caption box lies above the panel, whose top is at y 90.
    AddRect(l, "text/caption", {262, 8, 500, 80});
    AddRect(l, "text/levelResult", {292, 108, 440, 80});
    AddRect(l, "text/gameName", {402, 280, 220, 44});
    AddRect(l, "text/levelName", {262, 326, 500, 44});
    const char* scores[] = {"killScore", "goldBonus", "lifeBonus", "totalScore"};
    for (int i = 0; i < 4; ++i)
        AddRect(l, std::string("text/") + scores[i], {282, py + 288 + i * 44, 460, 44});
    AddRect(l, "text/gems", {312, py + 472, 400, 42});
    AddRect(l, "text/bestScore", {282, py + 514, 460, 44});
    return l;
}

LayoutBuilder BuildIngameMenuLayout()
{
    LayoutBuilder l("data/ingame");
    l.AddFrame("panel", MenuPanel(), kMenuPanel.x, kMenuPanel.y);
    const char* buttons[] = {"resume", "restart", "levels", "mmenu", "options"};
    const Canvas ornament = MenuOrnament();
    for (int i = 0; i < 5; ++i)
    {
        const Box b = MenuButton(i);
        // The 40-pixel studs sit 2 pixels above the button's vertical centre: (80 − 40) / 2 − 2 =
        // 18. The left one reaches 26 pixels into the button and the right one overhangs by 14.
        // Every stud shares the one layer name.
        l.AddFrame("main_menu_ico", ornament, b.x - 14, b.y + (b.h - 40) / 2 - 2);
        l.AddFrame("main_menu_ico", ornament, b.x + b.w - 26, b.y + (b.h - 40) / 2 - 2);
    }
    const Box first = MenuButton(0);
    // One normal/over image pair is placed at the first button. Each button's own place is given
    // by its pos rectangle below.
    l.AddFrame("button/b3_normal", MenuButtonImage(false), first.x, first.y);
    l.AddFrame("button/b3_over", MenuButtonImage(true), first.x, first.y);
    for (int i = 0; i < 5; ++i)
    {
        const Box b = MenuButton(i);
        const std::string group = std::string("button/b3_") + buttons[i];
        AddRect(l, group + "/pos", b);
        // The label keeps clear of the gem studs that cap the button's ends (they reach 26 pixels in).
        AddRect(l, group + "/label", {b.x + 44, b.y, b.w - 88, b.h});
    }
    // Matches the 80-high caption band above the strip drawn at panel y 108.
    AddRect(l, "text/caption", {kMenuPanel.x + 40, kMenuPanel.y + 24, kMenuPanel.w - 80, 80});
    return l;
}
} // namespace art
