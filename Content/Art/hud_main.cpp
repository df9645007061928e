// gemhold_hud <td folder> <review folder>: draws the interface art of a running level (the HUD layout
// "ui", the level-result panel "ui_levelresult", the in-game menu "data/ingame", the spell icons and
// the income icon) into the game's data folder. Into the review folder it writes a contact sheet of
// all of it and, when the map preview of level 1-3 is there, mock screenshots of the HUD, the result
// panel and the in-game menu over that map.

#include "ContactSheet.h"
#include "HudArt.h"
#include "PngWriter.h"
#include "ShopArt.h"
#include "TowerArt.h"

#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>

namespace
{
// One text to draw: the layer whose rectangle centres it, the string, and the starting font size
// in pixels.
struct Label
{
    std::string rect; // text layer
    std::string text;
    double size;
};

// Unlike the dialog preview, this shrinks the font instead of reporting overflow. A text 300 px
// wide at size 40 in a 240 px rectangle is redrawn at size 32. It is then measured again so the
// centring uses the new extents.
void Text(cairo_t* cr, const art::LayoutBuilder::Layer& rect, const std::string& text, double size)
{
    cairo_select_font_face(cr, "CabinSketch", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width > rect.image.Width())
    {
        // Drawn smaller to fit, as the game fits a long line into its plate.
        size *= rect.image.Width() / e.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    const double x = rect.x + (rect.image.Width() - e.width) / 2 - e.x_bearing;
    const double y = rect.y + (rect.image.Height() - e.height) / 2 - e.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The outline width follows the possibly reduced size, so shrunk texts keep the same outline
    // proportion.
    cairo_set_line_width(cr, size / 18);
    cairo_set_source_rgb(cr, 0.11, 0.07, 0.16);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.98, 0.9);
    cairo_fill(cr);
}

// Draws the layout's images as a window would: top-level images and buttons at their places, unless
// hidden; then the texts into their rectangles.
void Compose(cairo_t* cr, const art::LayoutBuilder& layout, const std::set<std::string>& hidden,
             const std::vector<Label>& labels)
{
    // Only top-level layers and those whose name starts with "button/" are painted; rfind with
    // position 0 is a prefix test. Zero-width layers carry only a position and are skipped, as are
    // hidden names.
    for (const auto& l : layout.Layers())
    {
        const bool topLevel = l.name.find('/') == std::string::npos;
        const bool button = l.name.rfind("button/", 0) == 0;
        if (!(topLevel || button) || hidden.count(l.name) || l.image.Width() == 0)
            continue;
        cairo_set_source_surface(cr, l.image.Surface(), l.x, l.y);
        cairo_paint(cr);
    }
    // Every layer whose name matches gets the text. A label whose layer is absent draws nothing.
    for (const Label& t : labels)
        for (const auto& l : layout.Layers())
            if (l.name == t.rect)
                Text(cr, l, t.text, t.size);
}

// Paints every layer with this exact name at its own position, ignoring any hidden set. It draws
// nothing if the name is absent.
void DrawNamed(cairo_t* cr, const art::LayoutBuilder& layout, const std::string& name)
{
    for (const auto& l : layout.Layers())
        if (l.name == name)
        {
            cairo_set_source_surface(cr, l.image.Surface(), l.x, l.y);
            cairo_paint(cr);
        }
}

// First layer with the name, or nullptr. The pointer stays valid only while layout lives.
const art::LayoutBuilder::Layer* Find(const art::LayoutBuilder& layout, const std::string& name)
{
    for (const auto& l : layout.Layers())
        if (l.name == name)
            return &l;
    return nullptr;
}

void Blit(cairo_t* cr, const art::LayoutBuilder& layout, const std::string& name, double cx, double cy,
          double scale = 1.0)
{
    const auto* l = Find(layout, name);
    if (!l)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, l->image.Surface(), -l->image.Width() / 2.0, -l->image.Height() / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool WritePreviews(const std::string& mapPng, const std::string& folder, const art::LayoutBuilder& ui,
                   const art::LayoutBuilder& result, const art::LayoutBuilder& menu)
{
    // cairo reports a failed PNG load through the surface status rather than a null pointer, so
    // the surface is checked and still destroyed. A missing map is not an error: the function
    // returns true and writes no screens.
    cairo_surface_t* map = cairo_image_surface_create_from_png(mapPng.c_str());
    if (cairo_surface_status(map) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(map);
        std::cout << "hud preview: no map preview at " << mapPng << ", mock screenshots skipped\n";
        return true;
    }
    bool ok = true;
    // Screen 0 is the HUD alone, 1 the victory panel, 2 the in-game menu and 3 the defeat panel.
    // The index also picks the file name from names below.
    for (int screen = 0; screen < 4; ++screen)
    {
        art::Canvas out(1024, 768);
        cairo_t* cr = cairo_create(out.Surface());
        cairo_set_source_surface(cr, map, 0, 0);
        cairo_paint(cr);
        // A level in play: a build menu open on a spot, an incoming-wave marker, a popup.
        Blit(cr, ui, "ui/radius", 197, 548, 0.85);
        const char* towers[] = {"ui/tower_01", "ui/tower_05", "ui/tower_09", "ui/tower_08"};
        // Angles are in degrees around the build spot at (197, 548), with y growing downward. 270
        // puts a tower left at (117, 548), 180 above at y 468, 0 below at y 628, and 90 right at
        // (277, 548).
        const double angles[] = {270, 180, 0, 90};
        for (int i = 0; i < 4; ++i)
        {
            const double a = angles[i] * 3.14 / 180;
            Blit(cr, ui, towers[i], 197 + 80 * std::sin(a), 548 + 80 * std::cos(a));
        }
        // Placed 35 px from the left tower at 300 degrees: sin is -0.866 and cos is 0.5, giving
        // about (87, 565).
        Blit(cr, ui, "ui/aoe_01", 197 - 80 + 35 * std::sin(300 * 3.14 / 180),
             548 + 35 * std::cos(300 * 3.14 / 180));
        Blit(cr, ui, "ui/wave_hint", 1000, 462);
        Blit(cr, ui, "ui/money", 470, 560);
        Blit(cr, ui, "ui/radius_boost", 742, 470);
        Blit(cr, ui, "ui/power_boost", 775, 470);
        // Spell buttons come first, the frames over them (the HUD's drawing order); the last slot
        // stays empty and the third is cooling down.
        for (int i = 0; i + 1 < art::hud::kSpellSlots; ++i)
        {
            // The loop stops one short of kSpellSlots, so the last slot stays empty, and i == 2
            // asks for the cooling-down icon. SpellNames must hold at least kSpellSlots - 1 names.
            const art::Box s = art::hud::SpellSlot(i);
            const art::Canvas icon = art::SpellIcon(art::SpellNames()[static_cast<size_t>(i)], i == 2);
            cairo_set_source_surface(cr, icon.Surface(), s.x, s.y);
            cairo_paint(cr);
        }
        // The hidden names leave out the play button and the active states of the speed, pause and
        // options buttons, so their plain states show.
        Compose(cr, ui,
                {"button/play_btn", "button/speed_btn_ac", "button/pause_btn_ac", "button/options_btn_ac"},
                {{"text/mana", "20/20", 40},
                 {"text/coins", "450", 40},
                 {"text/crystals", "12", 40},
                 {"text/waves", "Wave 3/15", 40}});
        // Screens with a panel dim the HUD under a half-transparent black layer first.
        if (screen > 0)
        {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
            cairo_paint(cr);
        }
        // Both title images are hidden, and the result word comes from text/levelResult. The
        // losing background and difficulty plate are hidden for a win.
        if (screen == 1)
            Compose(cr, result, {"back_lose", "diffictly_lose", "defeat_label", "victory_label"},
                    {{"text/levelResult", "Victory!", 76},
                     {"text/gameName", "Normal", 40},
                     {"text/levelName", "The Green Marches 1 - 3", 40},
                     {"text/killScore", "Kills: 1250", 40},
                     {"text/goldBonus", "Combo bonus: 80", 40},
                     {"text/lifeBonus", "Lives bonus: 1800", 40},
                     {"text/totalScore", "Total: 3130", 40},
                     {"text/gems", "Gems: 3", 40},
                     {"text/bestScore", "Best score: 3130", 40}});
        // The defeat screen hides the winning background, difficulty plate and stars, and gives no
        // combo-bonus or best-score line.
        if (screen == 3)
            Compose(cr, result,
                    {"back_win", "diffictly", "victory_label", "defeat_label", "star0", "star1", "star2"},
                    {{"text/levelResult", "Defeat", 76},
                     {"text/gameName", "Hard", 40},
                     {"text/levelName", "The White Reaches 2 - 20", 40},
                     {"text/killScore", "Kills: 410", 40},
                     {"text/lifeBonus", "Lives bonus: 0", 40},
                     {"text/totalScore", "Total: 410", 40},
                     {"text/gems", "Gems: 0", 40}});
        if (screen == 2)
        {
            // The menu draws its buttons from the shared style images at each button's place, then
            // the ornaments over them.
            DrawNamed(cr, menu, "panel");
            // Buttons are painted only when both the shared style image and the button's position
            // layer exist. Each is placed at the position's top-left corner, not centred.
            const auto* normal = Find(menu, "button/b3_normal");
            for (const char* b : {"resume", "restart", "levels", "mmenu", "options"})
                if (const auto* pos = Find(menu, std::string("button/b3_") + b + "/pos"); pos && normal)
                {
                    cairo_set_source_surface(cr, normal->image.Surface(), pos->x, pos->y);
                    cairo_paint(cr);
                }
            DrawNamed(cr, menu, "main_menu_ico");
            // The panel, the icon and the button style images were already painted above, so they
            // are hidden here to avoid drawing them a second time at their own layer positions.
            Compose(cr, menu, {"panel", "main_menu_ico", "button/b3_normal", "button/b3_over"},
                    {{"text/caption", "Paused", 76},
                     {"button/b3_resume/label", "Resume", 76},
                     {"button/b3_restart/label", "Restart", 76},
                     {"button/b3_levels/label", "Level Map", 76},
                     {"button/b3_mmenu/label", "Main Menu", 76},
                     {"button/b3_options/label", "Options", 76}});
        }
        cairo_destroy(cr);
        const char* names[] = {"hud_preview.png", "levelresult_preview.png", "ingame_menu_preview.png",
                               "levelresult_lose_preview.png"};
        ok = art::WritePng(out, folder + "/" + names[screen]) && ok;
    }
    // All four screens share the one map surface, so it is freed only after the loop.
    cairo_surface_destroy(map);
    return ok;
}
// The shop as the game draws it: the panel, four plates down the list, the panel's ends over them,
// the scroll bar, the tabs and the texts.
bool WriteShopPreview(const std::string& folder, const art::LayoutBuilder& shop)
{
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.2);
    cairo_paint(cr);
    DrawNamed(cr, shop, "back");
    const char* icons[] = {"dart_power", "cannon_power", "mortar_power", "beam_focus", "mine_yield"};
    const char* names[] = {"Barbed Bolts", "Black Powder", "Dragon Oil", "Crystal Focus", "Deep Veins"};
    const char* texts[] = {"+16 % damage for dart towers", "+8 % damage for cannons",
                           "+40 % damage for mortars", "Crystal towers: -6 % recharge time, +3 % range",
                           "+10 % gold from gem mines"};
    // Without the plate layer no rows are drawn at all. Each row is the same set of pieces moved
    // down by kPlateStep.
    const auto* plate = Find(shop, "item_plate/Layer_1");
    for (int i = 0; plate && i < 5; ++i)
    {
        const double dy = i * art::shop::kPlateStep;
        cairo_save(cr);
        cairo_translate(cr, 0, dy);
        std::vector<std::string> pieces = {"item_plate/Layer_1", "item_plate/stars/clear_star",
                                           std::string("icons/") + icons[i]};
        // Row i shows i stars, so row 0 has none and row 3 has star_01 to star_03. Row 2 shows all
        // five and has no buy button, gem icon or price.
        for (int k = 1; k <= (i == 2 ? 5 : i); ++k)
            pieces.push_back("item_plate/stars/star_0" + std::to_string(k));
        if (i != 2)
            pieces.insert(pieces.end(),
                          {i == 0 ? "item_plate/buy_ac" : "item_plate/buy_in", "item_plate/grem"});
        for (const auto& piece : pieces)
            DrawNamed(cr, shop, piece);
        cairo_restore(cr);
        // Texts are drawn outside the translated block, so the text layer's copy is moved instead.
        // dy is truncated to whole pixels.
        auto moved = [&](const char* name)
        {
            art::LayoutBuilder::Layer l = *Find(shop, name);
            l.y += int(dy);
            return l;
        };
        Text(cr, moved("item_plate/name"), names[i], 28);
        Text(cr, moved("item_plate/description"), texts[i], 20);
        if (i != 2)
            Text(cr, moved("item_plate/price"), i == 3 ? "15" : "6", 28);
    }
    // Drawn after the rows so the panel ends and the scroll bar cover plates that run under them.
    for (const char* piece : {"back_header", "back_footer", "scroll/bar", "scroll/slider_in"})
        DrawNamed(cr, shop, piece);
    // Three tabs on their anchors, the first selected.
    for (int i = 2; i >= 0; --i)
    {
        // Tabs are drawn right to left so the selected first tab is painted over its neighbours.
        // Each tab sits 190 px further right than the active tab's anchor.
        const auto* tab = Find(shop, i == 0 ? "tabs/up_button_ac" : "tabs/up_button_in");
        const auto* ac = Find(shop, "tabs/up_button_ac");
        if (!tab || !ac)
            continue;
        art::LayoutBuilder::Layer l = *tab;
        l.x += 190 * i;
        // Bottoms are aligned to the active tab's bottom. With the active tab at y 100 and 70
        // tall, a 60-tall inactive tab goes to y 110.
        l.y = ac->y + ac->image.Height() - tab->image.Height();
        cairo_set_source_surface(cr, l.image.Surface(), l.x, l.y);
        cairo_paint(cr);
        const char* labels[] = {"Towers", "Tactics", "Keep"};
        // The label is centred on the moved copy, so it follows its tab; the selected tab's label
        // is larger.
        Text(cr, l, labels[i], i == 0 ? 40 : 32);
    }
    // The panel pieces and the back button's active state were drawn or left out above, so they
    // are hidden here.
    Compose(cr, shop, {"back", "back_header", "back_footer", "button/back_ac"},
            {{"text/caption", "Gem Shop", 76}, {"text/gems", "23", 40}});
    cairo_destroy(cr);
    return art::WritePng(out, folder + "/shop_preview.png");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_hud <td folder> <review folder>\n";
        return 2;
    }
    const std::string td = argv[1], review = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(review, ec);
    // Every write is attempted even after a failure, and any failure makes the exit code 1.
    bool ok = true;
    {
        const art::LayoutBuilder ui = art::WithTowerLayouts(art::BuildHudLayout);
        const art::LayoutBuilder result = art::BuildLevelResultLayout();
        const art::LayoutBuilder menu = art::BuildIngameMenuLayout();
        const art::LayoutBuilder shop = art::BuildShopLayout();
        ok = ui.Write(td) && ok;
        ok = shop.Write(td) && ok;
        ok = WriteShopPreview(review, shop) && ok;
        ok = result.Write(td) && ok;
        ok = menu.Write(td) && ok;
        ok = art::WriteHudImages(td) && ok;

        // These frames only go onto the contact sheet, never into the td folder. Each spell gets a
        // normal frame and an "_off" frame.
        art::LayoutBuilder spells("spells"); // for review only
        for (const std::string& name : art::SpellNames())
        {
            spells.AddFrame("spells/" + name, art::SpellIcon(name, false));
            spells.AddFrame("spells/" + name + "_off", art::SpellIcon(name, true));
        }
        ok = art::WriteContactSheet({&ui, &spells, &result, &menu, &shop},
                                    review + "/hud_contact_sheet.png") &&
             ok;
        // The map preview is read from the review folder itself; if it is absent, the mock
        // screenshots are just skipped.
        ok = WritePreviews(review + "/map_preview_01_03.png", review, ui, result, menu) && ok;
    }
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
