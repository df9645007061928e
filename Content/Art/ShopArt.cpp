// The shop's panel and pieces. A wooden board framed like the level-result panel, a parchment well
// for the list, a gem counter and the exit button in the footer; the tabs stand on the list's top.

#include "ShopArt.h"

#include "HudShapes.h"
#include "TabArt.h"

#include <cmath>

namespace art
{
namespace
{
using namespace shop;

// Screen boxes as x, y, width, height; kWell spans the list rows with 4 pixels to spare above and
// below.
constexpr Box kPanel{142, 14, 740, 740};
constexpr Box kWell{160, kListTop - 4, 704, kListBottom - kListTop + 8};
// Shallow bands for the large board: on a 700-pixel shape the shade band is 17.5 pixels deep,
// against 154 under the default 0.22.
constexpr Style kPanelStyle{3.5, 0.025, 0.02};
constexpr int kIcon = 78;
constexpr Box kIconAt{10, 9, kIcon, kIcon}; // relative to the plate
// Name, description, stars, gem, price and buy boxes are plate-relative like the icon;
// BuildShopLayout adds the plate origin.
constexpr Box kName{96, 4, 333, 32};
constexpr Box kDescription{96, 38, 333, 50}; // two lines, clear of the plate's rim
// Five stars 28 wide stepping 30 leave 2-pixel gaps, and the socket strip is 4 * 30 + 28 = 148
// wide.
constexpr int kStarsX = 440, kStarsY = 8, kStar = 28, kStarStep = 30;
constexpr Box kGemAt{440, 50, 30, 30};
constexpr Box kPrice{468, 46, 70, 38};
constexpr Box kBuy{540, 38, 68, 50};
constexpr Box kBar{806, 214, 28, 272};
constexpr int kSlider = 38;
// The arrows sit just outside the bar: up ends at 210, 4 above the bar's top at 214, and down
// starts at 490, 4 below its bottom at 486.
constexpr Box kUp{800, 174, 40, 36};
constexpr Box kDown{800, 490, 40, 36};
constexpr Box kExit{762, 646, 84, 84};
constexpr Box kGemsText{412, 612, 200, 52};

// Adds a fresh canvas of the box's size at the box's position, marking a region such as a text
// area.
void AddRect(LayoutBuilder& layout, const std::string& name, Box b)
{
    layout.AddFrame(name, Canvas(b.w, b.h), b.x, b.y);
}

Canvas Panel()
{
    Canvas c(kPanel.w, kPanel.h);
    Painter p(c, kPanelStyle);
    // The shadow is offset 6 right and 8 down from the board's centre.
    p.Shadow(kPanel.w / 2.0 + 6, kPanel.h / 2.0 + 8, kPanel.w / 2.0, kPanel.h / 2.0, 0.35);
    shape::Plank(p, 4, 4, kPanel.w - 8, kPanel.h - 8, 28, mat::kWood);
    // The well's screen box is moved into panel-local coordinates by subtracting the panel's
    // origin.
    const double wx = kWell.x - kPanel.x, wy = kWell.y - kPanel.y;
    p.Body(RoundRect(wx, wy, kWell.w, kWell.h, 14), Mat(0xf3e2b8, 0.25, 0.4));
    p.Stroke(RoundRect(wx, wy, kWell.w, kWell.h, 14), mat::kGold.base, 2.0);
    // The gem counter's socket in the footer.
    shape::Socket(p, kGemsText.x - kPanel.x - 44, kGemsText.y - kPanel.y + 2, kGemsText.w + 52,
                  kGemsText.h - 4, 16);
    Painter icons(c, Style{3.0});
    shape::Gem(icons, kGemsText.x - kPanel.x - 18, kGemsText.y - kPanel.y + kGemsText.h / 2.0 + 1, 16);
    for (int corner = 0; corner < 4; ++corner)
    {
        // Corner 0 is top left, 1 top right, 2 bottom left, 3 bottom right; mirroring with a
        // negative scale lets one corner shape serve all four, e.g. corner 3 maps (4, 4) to (736,
        // 736).
        const bool right = corner % 2 == 1, bottom = corner >= 2;
        icons.Save();
        icons.Translate(right ? kPanel.w : 0, bottom ? kPanel.h : 0);
        icons.Scale(right ? -1 : 1, bottom ? -1 : 1);
        icons.Body(Blob({{4, 4}, {46, 6}, {40, 14}, {18, 18}, {14, 40}, {6, 46}}), mat::kGold);
        icons.Body(Circle(14, 14, 4), mat::kIron);
        icons.Restore();
    }
    return c;
}

// The rows of the panel from `top` to `bottom` (screen y), transparent elsewhere.
Canvas PanelRows(const Canvas& panel, int top, int bottom)
{
    Canvas c(kPanel.w, bottom - top);
    cairo_t* cr = cairo_create(c.Surface());
    // Offsetting the source by kPanel.y - top puts screen row `top` at row 0 of a canvas bottom -
    // top rows tall.
    cairo_set_source_surface(cr, panel.Surface(), 0, kPanel.y - top);
    cairo_paint(cr);
    cairo_destroy(cr);
    return c;
}

Canvas PlateBack()
{
    Canvas c(kPlate.w, kPlate.h);
    Painter p(c, Style{2.6, 0.1, 0.08});
    p.Body(RoundRect(2, 2, kPlate.w - 4, kPlate.h - 4, 14), Mat(0xe6cf9a, 0.2, 0.35));
    // The icon socket leaves 3 pixels round the 78-pixel icon box.
    shape::Socket(p, kIconAt.x - 3, kIconAt.y - 3, kIcon + 6, kIcon + 6, 14);
    // A faint rule 1 pixel under the name box, ending 10 short of its right edge.
    p.Stroke(
        Polygon({{kName.x, kName.y + kName.h + 1.0}, {kName.x + kName.w - 10.0, kName.y + kName.h + 1.0}}),
        mat::kWood.line, 1.2, 0.3);
    return c;
}

Canvas StarSockets()
{
    Canvas c(kStarStep * 4 + kStar, kStar);
    Painter p(c, Style{2.0});
    for (int i = 0; i < 5; ++i)
    {
        // Socket i is centred at i * 30 + 14, y 15, radius 12, the same centre and radius
        // StarImage uses, so each star frame lands on its socket.
        const double cx = i * kStarStep + kStar / 2.0;
        p.Flat(shape::StarPath(cx, kStar / 2.0 + 1, kStar / 2.0 - 2), Hex(0x2b1a20), 0.3);
        p.Stroke(shape::StarPath(cx, kStar / 2.0 + 1, kStar / 2.0 - 2), mat::kWood.line, 1.4, 0.55);
    }
    return c;
}

Canvas StarImage()
{
    Canvas c(kStar, kStar);
    Painter p(c, Style{2.0});
    shape::Star(p, kStar / 2.0, kStar / 2.0 + 1, kStar / 2.0 - 2);
    return c;
}

Canvas GemImage()
{
    Canvas c(kGemAt.w, kGemAt.h);
    Painter p(c, Style{2.2});
    // Radius 12 leaves 3 pixels of margin inside the 30-pixel box.
    shape::Gem(p, kGemAt.w / 2.0, kGemAt.h / 2.0 + 1, kGemAt.w / 2.0 - 3);
    return c;
}

// The buy button: a green plaque with a plus; the highlighted look glows.
Canvas BuyButton(bool lit)
{
    Canvas c(kBuy.w, kBuy.h);
    Painter p(c, Style{2.6, 0.12, 0.1});
    if (lit)
        p.Glow(kBuy.w / 2.0, kBuy.h / 2.0, kBuy.w / 2.0, Hex(0xffe27a), 0.6);
    p.Body(RoundRect(3, 3, kBuy.w - 6, kBuy.h - 6, 12), lit ? Mat(0x8fd14f, 0.3, 0.5) : Mat(0x6da544));
    p.Stroke(RoundRect(7, 7, kBuy.w - 14, kBuy.h - 14, 9), lit ? mat::kGold.light : mat::kGold.base, 1.6);
    const double m = kBuy.w / 2.0, n = kBuy.h / 2.0;
    // Two 26 by 8 bars crossed at the centre make the plus.
    p.Body(RoundRect(m - 13, n - 4, 26, 8, 2), Mat(0xfff6d8, 0.25, 0.3));
    p.Body(RoundRect(m - 4, n - 13, 8, 26, 2), Mat(0xfff6d8, 0.25, 0.3));
    return c;
}

Canvas ScrollBar()
{
    Canvas c(kBar.w, kBar.h);
    Painter p(c, Style{2.4});
    // Corner radius (28 - 8) / 2 = 10, half the socket's width, rounds the ends into a pill.
    shape::Socket(p, 4, 2, kBar.w - 8, kBar.h - 4, (kBar.w - 8) / 2.0);
    return c;
}

Canvas Slider()
{
    Canvas c(kSlider, kSlider);
    Painter p(c, Style{2.6});
    // A gold disc of radius 16 holding a gem of radius 9.
    p.Body(Circle(kSlider / 2.0, kSlider / 2.0, kSlider / 2.0 - 3), mat::kGold);
    shape::Gem(p, kSlider / 2.0, kSlider / 2.0 + 1, 9);
    return c;
}

Canvas Arrow(bool up)
{
    Canvas c(kUp.w, kUp.h);
    Painter p(c, Style{2.4});
    // s flips the triangle: for up, s is -1, so with m 20 and n 18 the base is at y 27 and the tip
    // at y 7.
    const double m = kUp.w / 2.0, n = kUp.h / 2.0, s = up ? -1 : 1;
    p.Body(Polygon({{m - 16, n - s * 9}, {m + 16, n - s * 9}, {m, n + s * 11}}), mat::kGold);
    return c;
}

// The round exit buttons: "return" goes on (a play arrow), "back" returns (an arrow to the left).
Canvas ExitButton(bool onward)
{
    Canvas c(kExit.w, kExit.h);
    Painter p(c, Style{3.2});
    // m is 42, half the square; the gold disc has radius 39 and the coloured face 31, leaving an
    // 8-pixel rim.
    const double m = kExit.w / 2.0;
    p.Shadow(m + 2, m + 4, m - 4, m - 4, 0.35);
    p.Body(Circle(m, m - 1, m - 3), mat::kGold);
    p.Body(Circle(m, m - 1, m - 11), onward ? Mat(0x6da544) : Mat(0x5a8fd6));
    const Material ink = Mat(0xfff6d8, 0.25, 0.3);
    // Onward draws a right-pointing triangle; otherwise a left arrow whose shaft runs from m - 3
    // to m + 18.
    if (onward)
        p.Body(Polygon({{m - 10, m - 18}, {m + 18, m - 1}, {m - 10, m + 16}}), ink);
    else
        p.Body(Polygon({{m - 20, m - 1},
                        {m - 3, m - 17},
                        {m - 3, m - 8},
                        {m + 18, m - 8},
                        {m + 18, m + 6},
                        {m - 3, m + 6},
                        {m - 3, m + 15}}),
               ink);
    return c;
}

// ---- upgrade icons: a badge, ringed in the colour of the shop tab, with an emblem ----

struct IconStyle
{
    const char* name;
    uint32_t face;
};
// Badge face colour per upgrade name; this order is also the order of ShopIconNames.
constexpr IconStyle kIcons[] = {
    {"dart_power", 0xc8664a},     {"cannon_power", 0xc8664a},   {"mortar_power", 0xc8664a},
    {"beam_focus", 0xc8664a},     {"mine_yield", 0xc8664a},     {"eagle_eye", 0x4f7fd9},
    {"guild_discount", 0x4f7fd9}, {"meteor_mastery", 0x4f7fd9}, {"long_drums", 0x4f7fd9},
    {"stout_walls", 0x6da544},    {"bounty", 0x6da544},         {"war_chest", 0x6da544},
};

void Bolt(Painter& p, double cx, double cy, double len)
{
    // A dart with a barbed head and fletching, pointing up and right.
    p.Save();
    p.Translate(cx, cy);
    p.Rotate(-kPi / 4);
    // Before rotation, with len 40, the shaft spans x -20 to 12, the head 12 to its tip at 26 with
    // its notch at 14.4, and the red vanes trail behind -20.
    p.Body(RoundRect(-len / 2, -2.5, len * 0.8, 5, 2), mat::kWood);
    p.Body(Polygon({{len * 0.3, -8}, {len / 2 + 6, 0}, {len * 0.3, 8}, {len * 0.36, 0}}), mat::kSteel);
    p.Body(Polygon({{-len / 2, -2}, {-len / 2 - 8, -9}, {-len / 2 + 6, -2}}), mat::kRoofRed);
    p.Body(Polygon({{-len / 2, 2}, {-len / 2 - 8, 9}, {-len / 2 + 6, 2}}), mat::kRoofRed);
    p.Restore();
}

void Flame(Painter& p, double cx, double by, double h)
{
    // A five-point outer flame of height h standing on base y `by`, then a lighter core 0.6h tall
    // drawn without outline.
    p.Body(Blob({{cx, by - h},
                 {cx + h * 0.38, by - h * 0.35},
                 {cx + h * 0.28, by},
                 {cx - h * 0.28, by},
                 {cx - h * 0.38, by - h * 0.35}}),
           mat::kFire);
    p.Body(Blob({{cx, by - h * 0.6}, {cx + h * 0.18, by - h * 0.2}, {cx, by}, {cx - h * 0.18, by - h * 0.2}}),
           Mat(0xffe27a, 0.2, 0.5), false);
}

void Emblem(Painter& p, const std::string& name, double m)
{
    // Names match exactly; any name not listed, not only war_chest, reaches the final branch.
    if (name == "dart_power")
        Bolt(p, m, m, 40);
    else if (name == "cannon_power")
    {
        p.Body(Circle(m - 3, m + 4, 15), mat::kIron);
        p.Gloss(m - 8, m - 2, 4);
        Flame(p, m + 13, m - 4, 18);
    }
    else if (name == "mortar_power")
    {
        p.Cylinder(m, m + 16, 15, 6, 16, Mat(0x8d5a3c), Mat(0x5b3a28));
        Flame(p, m, m - 2, 22);
    }
    else if (name == "beam_focus")
    {
        // Six rays 60 degrees apart from radius 12 to 24, drawn before the gem so it covers their
        // inner ends.
        for (int i = 0; i < 6; ++i)
        {
            const double a = i * kPi / 3;
            p.Stroke(Polygon({{m + std::cos(a) * 12, m + std::sin(a) * 12},
                              {m + std::cos(a) * 24, m + std::sin(a) * 24}}),
                     mat::kCrystal.light, 3, 0.9);
        }
        shape::Gem(p, m, m + 2, 14, mat::kCrystal);
    }
    else if (name == "mine_yield")
    {
        shape::Coin(p, m - 8, m + 8, 11);
        shape::Coin(p, m + 8, m + 6, 11);
        shape::Coin(p, m, m - 6, 12);
    }
    else if (name == "eagle_eye")
    {
        p.Body(Ellipse(m, m, 22, 13), mat::kCloth);
        p.Body(Circle(m, m, 9), Mat(0xd9a05a));
        p.Flat(Circle(m, m, 4.5), Hex(0x1c1228));
        p.Gloss(m - 3, m - 3, 2.2);
    }
    else if (name == "guild_discount")
    {
        shape::Coin(p, m - 4, m - 2, 15);
        p.Body(Polygon({{m + 10, m - 2},
                        {m + 20, m - 2},
                        {m + 20, m + 8},
                        {m + 25, m + 8},
                        {m + 15, m + 20},
                        {m + 5, m + 8},
                        {m + 10, m + 8}}),
               mat::kVenom);
    }
    else if (name == "meteor_mastery" || name == "long_drums")
    {
        // The spell icon is clipped to a circle of radius m - 10 and scaled by 58/64 with its
        // origin at (m - 29, m - 30), so a 64-pixel span becomes 58 pixels centred near (m, m -
        // 1); save and restore undo the clip and transform set directly on Cr().
        const Canvas spell = SpellIcon(name == "meteor_mastery" ? "meteor" : "drums", false);
        cairo_save(p.Cr());
        cairo_arc(p.Cr(), m, m - 1, m - 10, 0, 2 * kPi);
        cairo_clip(p.Cr());
        cairo_translate(p.Cr(), m - 29, m - 30);
        cairo_scale(p.Cr(), 58.0 / 64, 58.0 / 64);
        cairo_set_source_surface(p.Cr(), spell.Surface(), 0, 0);
        cairo_paint(p.Cr());
        cairo_restore(p.Cr());
    }
    else if (name == "stout_walls")
    {
        // Odd rows hold one brick fewer and shift 7 right, a running bond of 3, 2 and 3 bricks;
        // row y is m - 6 + 8 * row.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3 - (row % 2); ++col)
            {
                const double x = m - 21 + col * 14 + (row % 2) * 7, y = m + 2 + row * 8 - 8;
                p.Body(RoundRect(x, y, 13, 7.5, 1.5), mat::kStone);
            }
        shape::Heart(p, m, m - 12, 10);
    }
    else if (name == "bounty")
    {
        shape::Skull(p, m - 5, m - 3, 13);
        shape::Coin(p, m + 12, m + 11, 9);
    }
    else // war_chest
    {
        p.Body(RoundRect(m - 20, m - 2, 40, 20, 3), mat::kWood);
        p.Body(RoundRect(m - 20, m - 14, 40, 13, 6), mat::kWoodDark);
        p.Body(RoundRect(m - 4, m - 5, 8, 9, 2), mat::kGold);
        shape::Coin(p, m + 14, m - 16, 7);
    }
}
} // namespace

const std::vector<std::string>& ShopIconNames()
{
    // Built once on first call from kIcons, keeping its order.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n;
        for (const IconStyle& s : kIcons)
            n.push_back(s.name);
        return n;
    }();
    return names;
}

Canvas ShopIcon(const std::string& name)
{
    Canvas c(kIcon, kIcon);
    Painter p(c, Style{3.0});
    // A name not found in kIcons keeps this purple face.
    uint32_t face = 0x8e5bd1;
    for (const IconStyle& s : kIcons)
        if (name == s.name)
            face = s.face;
    shape::Badge(p, kIcon, mat::kGold, Mat(face, 0.3, 0.35));
    // The emblem is centred at 39, the middle of the 78-pixel icon.
    Emblem(p, name, kIcon / 2.0);
    return c;
}

LayoutBuilder BuildShopLayout()
{
    LayoutBuilder l("shop");
    const Canvas panel = Panel();
    l.AddFrame("back", panel, kPanel.x, kPanel.y);
    // Over the list's ends: the panel again, cut at the list's top and bottom rows.
    l.AddFrame("back_header", PanelRows(panel, kPanel.y, kListTop), kPanel.x, kPanel.y);
    // The footer copy starts at kListBottom and runs to the panel's bottom edge.
    l.AddFrame("back_footer", PanelRows(panel, kListBottom, kPanel.y + kPanel.h), kPanel.x, kListBottom);

    const int px = kPlate.x, py = kPlate.y;
    // Plate pieces are placed by adding kPlate's origin to the plate-relative boxes.
    l.AddFrame("item_plate/Layer_1", PlateBack(), px, py);
    AddRect(l, "item_plate/name", {px + kName.x, py + kName.y, kName.w, kName.h});
    AddRect(l, "item_plate/description",
            {px + kDescription.x, py + kDescription.y, kDescription.w, kDescription.h});
    l.AddFrame("item_plate/stars/clear_star", StarSockets(), px + kStarsX, py + kStarsY);
    const Canvas star = StarImage();
    // All five star frames share one image, placed over sockets 1 to 5.
    for (int k = 1; k <= 5; ++k)
        l.AddFrame("item_plate/stars/star_0" + std::to_string(k), star, px + kStarsX + (k - 1) * kStarStep,
                   py + kStarsY);
    // buy_in and buy_ac are the plain and lit button, stacked at the same place.
    l.AddFrame("item_plate/buy_in", BuyButton(false), px + kBuy.x, py + kBuy.y);
    l.AddFrame("item_plate/buy_ac", BuyButton(true), px + kBuy.x, py + kBuy.y);
    l.AddFrame("item_plate/grem", GemImage(), px + kGemAt.x, py + kGemAt.y);
    AddRect(l, "item_plate/price", {px + kPrice.x, py + kPrice.y, kPrice.w, kPrice.h});
    // Every icon frame uses the same icon box position, one frame per name.
    for (const std::string& name : ShopIconNames())
        l.AddFrame("icons/" + name, ShopIcon(name), px + kIconAt.x, py + kIconAt.y);

    l.AddFrame("scroll/bar", ScrollBar(), kBar.x, kBar.y);
    // The slider is centred on the bar horizontally, x 806 + 14 - 19 = 801, and vertically on y
    // 228.
    l.AddFrame("scroll/slider_in", Slider(), kBar.x + kBar.w / 2 - kSlider / 2, 228 - kSlider / 2);
    AddTabLayers(l, kListTop);

    // "return_ac" before "back_ac": the shop hides the button whose index is its origin.
    l.AddFrame("button/return_ac", ExitButton(true), kExit.x, kExit.y);
    l.AddFrame("button/back_ac", ExitButton(false), kExit.x, kExit.y);
    // Both arrows use kUp's size; only their position differs.
    l.AddFrame("button/up_in", Arrow(true), kUp.x, kUp.y);
    l.AddFrame("button/down_in", Arrow(false), kDown.x, kDown.y);
    AddRect(l, "text/caption", {297, 26, 429, 82});
    AddRect(l, "text/gems", kGemsText);
    return l;
}
} // namespace art
