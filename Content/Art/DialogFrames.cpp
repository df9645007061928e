// Where the pieces of the profile list and the message box lie, and the wood, parchment and gold
// drawn around them. Text rectangles and button places are invisible layers: only their rectangles
// are read.

#include "DialogArt.h"
#include "HudShapes.h"

#include <string>

namespace art
{
namespace
{
struct Rect
{
    int x, y, w, h;
};

constexpr Style kPanel{3.5, 0.025, 0.02};

void AddRect(LayoutBuilder& layout, const std::string& name, Rect r)
{
    layout.AddFrame(name, Canvas(r.w, r.h), r.x, r.y);
}

// A parchment sheet on a wooden board with gem studs in the corners.
Canvas Panel(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, kPanel);
    p.Shadow(w / 2.0 + 6, h / 2.0 + 10, w / 2.0, h / 2.0, 0.35);
    shape::Plank(p, 4, 4, w - 8, h - 8, 28, mat::kWood);
    p.Body(RoundRect(22, 22, w - 44, h - 44, 18), Mat(0xf3e2b8, 0.25, 0.4));
    p.Stroke(RoundRect(22, 22, w - 44, h - 44, 18), mat::kGold.base, 2.0);
    Painter trim(c, Style{2.4});
    for (double cx : {22.0, w - 22.0})
        for (double cy : {22.0, h - 22.0})
        {
            trim.Body(Circle(cx, cy, 15), mat::kGold);
            shape::Gem(trim, cx, cy + 0.5, 9);
        }
    p.Stroke(Polygon({{70, 104}, {w - 70.0, 104}}), mat::kWood.line, 2.0, 0.35);
    return c;
}

// A wooden button plate; `over` gives the lit look shown while it is pressed.
Canvas ButtonPlate(int w, int h, bool over)
{
    Canvas c(w, h);
    Painter p(c, Style{3.0, 0.12, 0.1});
    shape::Plank(p, 3, 4, w - 6, h - 9, 20, over ? Mat(0xd9a05a) : mat::kWood);
    p.Stroke(RoundRect(9, 10, w - 18, h - 21, 15), over ? mat::kGold.light : mat::kGold.base, 2.0,
             over ? 1.0 : 0.7);
    return c;
}

// A sunken parchment field (a name slot, the input field).
Canvas Field(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, Style{2.5, 0.08, 0.06});
    p.Body(RoundRect(2, 2, w - 4, h - 4, 12), Mat(0xd9c08c, 0.2, 0.3));
    p.Stroke(RoundRect(5, 5, w - 10, h - 10, 10), mat::kWood.line, 2.0, 0.45);
    return c;
}

// The marker over the current profile: a lit gold-rimmed plate that covers the slot beneath.
Canvas Marker(int w, int h, bool over)
{
    Canvas c(w, h);
    Painter p(c, Style{2.6, 0.1, 0.08});
    p.Body(RoundRect(2, 2, w - 4, h - 4, 12), over ? Mat(0x8a5cc2) : Mat(0x6e4aa8));
    p.Stroke(RoundRect(4, 4, w - 8, h - 8, 10), mat::kGold.light, 2.5);
    Painter gems(c, Style{2.2});
    shape::Gem(gems, 14, h / 2.0, 7, mat::kGold);
    shape::Gem(gems, w - 14.0, h / 2.0, 7, mat::kGold);
    return c;
}

void AddMenuButton(LayoutBuilder& l, const std::string& style, const std::string& command, Rect r, int inset)
{
    const std::string group = "button/" + style + "_" + command;
    AddRect(l, group + "/pos", r);
    AddRect(l, group + "/label", {r.x + inset, r.y, r.w - 2 * inset, r.h});
}
} // namespace

// Profile list: the caption, five name slots with a marker each, a hint line and two rows of
// buttons.
LayoutBuilder BuildProfilesLayout()
{
    LayoutBuilder l("data/profiles");
    // The panel ends above the main menu's greeting strip, which it is opened over.
    constexpr Rect panel{157, 20, 710, 664};
    constexpr int slotW = 520, slotH = 62, slotX = 512 - slotW / 2, slotY0 = 130, slotStep = 70;
    constexpr int buttonW = 212, buttonH = 62;
    l.AddFrame("panel", Panel(panel.w, panel.h), panel.x, panel.y);
    const Canvas field = Field(slotW, slotH);
    for (int i = 0; i < 5; ++i)
        l.AddFrame("slot", field, slotX, slotY0 + i * slotStep);
    l.AddFrame("button/b1_normal", ButtonPlate(buttonW, buttonH, false), 0, 0);
    l.AddFrame("button/b1_over", ButtonPlate(buttonW, buttonH, true), 0, 0);
    l.AddFrame("button/b4_normal", Marker(slotW, slotH, false), slotX, slotY0);
    l.AddFrame("button/b4_over", Marker(slotW, slotH, true), slotX, slotY0);
    const char* top[] = {"create", "rename", "delete"};
    for (int i = 0; i < 3; ++i)
        AddMenuButton(l, "b1", top[i],
                      {512 - (3 * buttonW + 16) / 2 + i * (buttonW + 8), 534, buttonW, buttonH}, 14);
    AddMenuButton(l, "b1", "back", {512 - buttonW - 4, 602, buttonW, buttonH}, 10);
    AddMenuButton(l, "b1", "confirm", {512 + 4, 602, buttonW, buttonH}, 10);
    for (int i = 0; i < 5; ++i)
    {
        const Rect slot{slotX, slotY0 + i * slotStep, slotW, slotH};
        AddMenuButton(l, "b4", "p" + std::to_string(i + 1), slot, 24);
        AddRect(l, "text/profile" + std::to_string(i + 1), {slot.x + 24, slot.y, slot.w - 48, slot.h});
    }
    AddRect(l, "text/caption", {panel.x + 40, panel.y + 18, panel.w - 80, 80});
    AddRect(l, "text/select", {panel.x + 50, 480, panel.w - 100, 50});
    return l;
}

// Message box and name input: caption, message, the input field and two buttons. The second button
// ("ok") lies left of the first ("cancel"): a message box moves it 120 pixels right, to the middle.
LayoutBuilder BuildModalLayout()
{
    LayoutBuilder l("data/mm");
    constexpr Rect panel{172, 200, 680, 372};
    constexpr int buttonW = 200, buttonH = 64, buttonY = 478;
    l.AddFrame("panel", Panel(panel.w, panel.h), panel.x, panel.y);
    l.AddFrame("input", Field(460, 64), 512 - 230, 348);
    l.AddFrame("button/b5_normal", ButtonPlate(buttonW, buttonH, false), 0, 0);
    l.AddFrame("button/b5_over", ButtonPlate(buttonW, buttonH, true), 0, 0);
    // Listed in this order: the first group is "cancel", the second "ok".
    AddMenuButton(l, "b5", "cancel", {632 - buttonW / 2, buttonY, buttonW, buttonH}, 16);
    AddMenuButton(l, "b5", "ok", {392 - buttonW / 2, buttonY, buttonW, buttonH}, 16);
    AddRect(l, "text/caption", {panel.x + 40, panel.y + 18, panel.w - 80, 80});
    AddRect(l, "text/message", {panel.x + 50, 312, panel.w - 100, 150});
    return l;
}
} // namespace art

namespace art
{
namespace
{
// A round wooden button with a sign: '-', '+' or 'x' (close); `lit` is the active look.
Canvas RoundSign(int size, char sign, bool lit)
{
    Canvas c(size, size);
    Painter p(c, Style{2.6, 0.1, 0.08});
    const double r = size / 2.0 - 3;
    p.Body(Circle(size / 2.0, size / 2.0, r), lit ? Mat(0xd9a05a) : mat::kWood);
    p.Stroke(Circle(size / 2.0, size / 2.0, r - 4), lit ? mat::kGold.light : mat::kGold.base, 2.0);
    const double m = size / 2.0, a = size * 0.2;
    const Rgb ink = lit ? Hex(0xfff6d8) : Hex(0xf3e2b8);
    Painter mark(c, Style{0.0});
    if (sign == 'x')
    {
        mark.Stroke(Polygon({{m - a, m - a}, {m + a, m + a}}), Hex(0x2a1a10), 7.0);
        mark.Stroke(Polygon({{m + a, m - a}, {m - a, m + a}}), Hex(0x2a1a10), 7.0);
        mark.Stroke(Polygon({{m - a, m - a}, {m + a, m + a}}), ink, 4.0);
        mark.Stroke(Polygon({{m + a, m - a}, {m - a, m + a}}), ink, 4.0);
        return c;
    }
    mark.Stroke(Polygon({{m - a, m}, {m + a, m}}), Hex(0x2a1a10), 8.0);
    mark.Stroke(Polygon({{m - a, m}, {m + a, m}}), ink, 4.5);
    if (sign == '+')
    {
        mark.Stroke(Polygon({{m, m - a}, {m, m + a}}), Hex(0x2a1a10), 8.0);
        mark.Stroke(Polygon({{m - a, m}, {m + a, m}}), ink, 4.5);
        mark.Stroke(Polygon({{m, m - a}, {m, m + a}}), ink, 4.5);
    }
    return c;
}

// The slider's groove, its fill, the rim over the fill and the gem knob.
Canvas Groove(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, Style{2.0, 0.05, 0.04});
    p.Body(RoundRect(1, 1, w - 2, h - 2, h / 2.0 - 1), Mat(0x3a2a1e, 0.2, 0.2));
    return c;
}

Canvas Fill(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, Style{0.0, 0.1, 0.1});
    p.Body(RoundRect(0, 0, w, h, h / 2.0), Mat(0x58b85a, 0.3, 0.5), false);
    p.Flat(RoundRect(4, 3, w - 8, h / 3.0, h / 6.0), Hex(0xffffff), 0.25);
    return c;
}

Canvas Rim(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, Style{0.0});
    p.Stroke(RoundRect(2, 2, w - 4, h - 4, h / 2.0 - 2), mat::kGold.base, 3.0);
    p.Stroke(RoundRect(0.5, 0.5, w - 1, h - 1, h / 2.0), Hex(0x2a1a10), 1.5, 0.8);
    return c;
}

Canvas Knob(int w, int h)
{
    Canvas c(w, h);
    Painter p(c, Style{2.4});
    p.Body(RoundRect(3, 3, w - 6, h - 6, 9), mat::kGold);
    Painter gem(c, Style{2.0});
    shape::Gem(gem, w / 2.0, h / 2.0 + 0.5, w * 0.27, mat::kPurple);
    return c;
}

// A display switch: a plate that carries its label. `look` 0 not selected, 1 lit (hover), 2 selected.
Canvas SwitchPlate(int w, int h, int look)
{
    Canvas c(w, h);
    Painter p(c, Style{3.0, 0.12, 0.1});
    const Material wood = look == 2 ? Mat(0x6e4aa8) : (look == 1 ? Mat(0xd9a05a) : mat::kWood);
    shape::Plank(p, 3, 4, w - 6, h - 9, 18, wood);
    p.Stroke(RoundRect(9, 10, w - 18, h - 21, 13), look == 0 ? mat::kGold.base : mat::kGold.light, 2.0,
             look == 0 ? 0.7 : 1.0);
    return c;
}

// An icon drawn on the panel beside a volume row: a speaker (sound) or a note (music).
void RowIcon(Painter& p, double cx, double cy, bool music)
{
    const Rgb ink = Hex(0x5a3a22);
    if (music)
    {
        p.Flat(Ellipse(cx - 6, cy + 9, 7, 5.5), ink);
        p.Flat(Ellipse(cx + 10, cy + 5, 7, 5.5), ink);
        p.Stroke(Polygon({{cx, cy + 9}, {cx, cy - 12}, {cx + 16, cy - 16}, {cx + 16, cy + 5}}), ink, 3.0);
        return;
    }
    p.Flat(Polygon({{cx - 14, cy - 6},
                    {cx - 6, cy - 6},
                    {cx + 4, cy - 14},
                    {cx + 4, cy + 14},
                    {cx - 6, cy + 6},
                    {cx - 14, cy + 6}}),
           ink);
    p.Stroke(Polygon({{cx + 10, cy - 7}, {cx + 13, cy}, {cx + 10, cy + 7}}), ink, 2.5);
    p.Stroke(Polygon({{cx + 15, cy - 12}, {cx + 20, cy}, {cx + 15, cy + 12}}), ink, 2.5);
}

constexpr Rect kOptionsPanel{192, 74, 640, 620};
constexpr int kStepSize = 52;
constexpr Rect kSoundRow{340, 236, 360, 40};
constexpr Rect kMusicRow{340, 306, 360, 40};
constexpr Rect kWindowSwitch{262, 440, 240, 80};
constexpr Rect kFullSwitch{522, 440, 240, 80};
} // namespace

// The options dialog: the board with its headings, two volume rows (minus, slider, plus), two
// display switches, the close ("menu") and "ok" buttons.
LayoutBuilder BuildOptionsLayout()
{
    LayoutBuilder l("options");
    constexpr Rect panel = kOptionsPanel;
    {
        Canvas board = Panel(panel.w, panel.h);
        Painter icons(board, Style{0.0});
        RowIcon(icons, kSoundRow.x - kStepSize - 40 - panel.x, kSoundRow.y + kSoundRow.h / 2.0 - panel.y,
                false);
        RowIcon(icons, kMusicRow.x - kStepSize - 40 - panel.x, kMusicRow.y + kMusicRow.h / 2.0 - panel.y,
                true);
        l.AddFrame("title", board, panel.x, panel.y);
    }
    AddRect(l, "main_options/options_title", {panel.x + 60, panel.y + 20, panel.w - 120, 80});
    AddRect(l, "main_options/sounds_and_music", {panel.x + 50, 186, panel.w - 100, 40});
    AddRect(l, "main_options/game_type", {panel.x + 50, 376, panel.w - 100, 40});
    AddRect(l, "main_options/window_type", {panel.x + 50, 532, panel.w - 100, 34});

    // Volume rows: the groove traps clicks, the fill is cut at the knob, the rim lies over both.
    for (bool music : {false, true})
    {
        const Rect row = music ? kMusicRow : kSoundRow;
        const std::string name = music ? "music" : "sound";
        const std::string prefix = "main_options/" + name + "/" + name;
        l.AddFrame(prefix + "_back", Groove(row.w, row.h), row.x, row.y);
        l.AddFrame(prefix + "_bar", Fill(row.w - 8, row.h - 8), row.x + 4, row.y + 4);
        l.AddFrame(prefix + "_frame", Rim(row.w, row.h), row.x, row.y);
        l.AddFrame(prefix + "_begunok", Knob(34, 50), row.x + 4, row.y + row.h / 2 - 25);
        const int stepY = row.y + row.h / 2 - kStepSize / 2;
        for (bool up : {false, true})
        {
            const std::string folder = "buttons/" + name + (up ? "_inc/" : "_dec/");
            const int x = up ? row.x + row.w + 12 : row.x - kStepSize - 12;
            l.AddFrame(folder + "b_in", RoundSign(kStepSize, up ? '+' : '-', false), x, stepY);
            l.AddFrame(folder + "b_ac", RoundSign(kStepSize, up ? '+' : '-', true), x, stepY);
        }
    }

    // Display switches; the selected look is the purple plate.
    for (bool full : {false, true})
    {
        const Rect s = full ? kFullSwitch : kWindowSwitch;
        const std::string folder = full ? "main_options/fullscreen/" : "main_options/window/";
        l.AddFrame(folder + (full ? "fullscreen_nonselected" : "window_nonselected"),
                   SwitchPlate(s.w, s.h, 0), s.x, s.y);
        l.AddFrame(folder + (full ? "fullscreen_ac" : "window_ac"), SwitchPlate(s.w, s.h, 1), s.x, s.y);
        l.AddFrame(folder + (full ? "main_menu_in" : "window_in"), SwitchPlate(s.w, s.h, 2), s.x, s.y);
        Canvas shadow(s.w, s.h + 10);
        Painter(shadow).Shadow(s.w / 2.0, s.h - 2.0, s.w / 2.0 - 6, 9, 0.3);
        l.AddFrame(folder + (full ? "main_menu_sh" : "window_sh"), shadow, s.x, s.y);
    }

    // Close in the board's top-right corner; its shadow image is shared by every button and so is
    // left empty: the plates carry their own.
    const int close = 56;
    l.AddFrame("buttons/menu/menu_in", RoundSign(close, 'x', false), panel.x + panel.w - close - 8,
               panel.y + 8);
    l.AddFrame("buttons/menu/menu_ac", RoundSign(close, 'x', true), panel.x + panel.w - close - 8,
               panel.y + 8);
    l.AddFrame("buttons/menu/menu_sh", Canvas(2, 2), panel.x + panel.w - close / 2 - 8,
               panel.y + close / 2 + 8);
    constexpr Rect ok{512 - 110, 592, 220, 72};
    l.AddFrame("buttons/close/ok_in", ButtonPlate(ok.w, ok.h, false), ok.x, ok.y);
    l.AddFrame("buttons/close/ok_ac", ButtonPlate(ok.w, ok.h, true), ok.x, ok.y);
    AddRect(l, "buttons/close/close_caption", {ok.x + 16, ok.y, ok.w - 32, ok.h - 6});
    return l;
}
} // namespace art
