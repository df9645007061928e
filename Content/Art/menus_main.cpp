// gemhold_menus <td folder> <review folder> <display font file>: draws the menu screens (main menu,
// episode selection, level selection, unlock message) into the game's data folder. Into the review
// folder it writes mock screenshots of each screen with sample texts, and a contact sheet of their
// pieces and screenshots. The unlock message is shown over the HUD preview when that is there.

#include "ContactSheet.h"
#include "MenuArt.h"
#include "PngWriter.h"
#include "TabArt.h"
#include "TowerArt.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace
{
using Layer = art::LayoutBuilder::Layer;

const Layer* Find(const art::LayoutBuilder& layout, const std::string& name)
{
    for (const auto& l : layout.Layers())
        if (l.name == name)
            return &l;
    return nullptr;
}

void Paint(cairo_t* cr, const art::Canvas& c, double x, double y)
{
    cairo_set_source_surface(cr, c.Surface(), x, y);
    cairo_paint(cr);
}

// Draws `name` at its own place, or with its top-left at (x, y).
void Draw(cairo_t* cr, const art::LayoutBuilder& layout, const std::string& name)
{
    if (const Layer* l = Find(layout, name))
        Paint(cr, l->image, l->x, l->y);
}

void DrawAt(cairo_t* cr, const art::LayoutBuilder& layout, const std::string& name, double x, double y)
{
    if (const Layer* l = Find(layout, name))
        Paint(cr, l->image, x, y);
}

// The two faces the game's fonts come from: the display face (captions, buttons, tabs) and the
// text face (messages).
enum class Face
{
    Display,
    Text
};

struct Box
{
    double x, y, w, h;
};

Box BoxOf(const art::LayoutBuilder& layout, const std::string& name)
{
    const Layer* l = Find(layout, name);
    if (!l)
    {
        std::cout << "menu preview: no layer " << name << "\n";
        return {0, 0, 0, 0};
    }
    return {double(l->x), double(l->y), double(l->image.Width()), double(l->image.Height())};
}

// Text centred in a box, wrapped to its width as the game does, and drawn smaller when it still does
// not fit, as the game does too; a line wider than the box at the smallest size is reported.
void Text(cairo_t* cr, Box b, const std::string& text, double size, Face face = Face::Display)
{
    cairo_save(cr);
    cairo_select_font_face(cr, face == Face::Display ? "CabinSketch" : "Cabin", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    std::vector<std::string> lines;
    cairo_font_extents_t fe;
    for (int round = 0; round < 6; ++round)
    {
        cairo_set_font_size(cr, size);
        lines.clear();
        std::istringstream words(text);
        std::string word, line;
        double widest = 0;
        while (words >> word)
        {
            const std::string longer = line.empty() ? word : line + " " + word;
            cairo_text_extents_t e;
            cairo_text_extents(cr, longer.c_str(), &e);
            if (!line.empty() && e.x_advance > b.w)
            {
                lines.push_back(line);
                line = word;
            }
            else
                line = longer;
        }
        lines.push_back(line);
        for (const std::string& l : lines)
        {
            cairo_text_extents_t e;
            cairo_text_extents(cr, l.c_str(), &e);
            widest = std::max(widest, e.width);
        }
        cairo_font_extents(cr, &fe);
        const double fit = std::min(b.w / std::max(widest, 1.0), b.h / (fe.height * lines.size()));
        if (fit >= 1.0)
            break;
        size *= fit * 0.99;
    }
    const double lineH = fe.height;
    double y = b.y + (b.h - lineH * lines.size()) / 2 + fe.ascent;
    for (const std::string& l : lines)
    {
        cairo_text_extents_t e;
        cairo_text_extents(cr, l.c_str(), &e);
        if (e.width > b.w)
            std::cout << "menu preview: \"" << l << "\" (" << int(e.width) << " px) is wider than its box ("
                      << int(b.w) << " px)\n";
        cairo_move_to(cr, b.x + (b.w - e.width) / 2 - e.x_bearing, y);
        cairo_text_path(cr, l.c_str());
        y += lineH;
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size / 9);
    cairo_set_source_rgb(cr, 0.11, 0.07, 0.16);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.98, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A glint as the menu's particle effects flare it, for judging where they fall on the art.
void Glint(cairo_t* cr, double x, double y, double r)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.95, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.8, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 6.2832);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_move_to(cr, x, y - r);
    for (int i = 1; i <= 8; ++i)
    {
        const double a = i * 3.14159265 / 4 - 3.14159265 / 2;
        const double rr = i % 2 ? r * 0.18 : r;
        cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
    }
    cairo_fill(cr);
}

// A menu window's button: the style's normal image centred on the button's place, the label over it.
void MenuButton(cairo_t* cr, const art::LayoutBuilder& l, const std::string& style, const std::string& name,
                const std::string& label, double size)
{
    const Box pos = BoxOf(l, "button/" + style + "_" + name + "/pos");
    const Layer* image = Find(l, "button/" + style + "_normal");
    if (image)
        Paint(cr, image->image, pos.x + (pos.w - image->image.Width()) / 2,
              pos.y + (pos.h - image->image.Height()) / 2);
    Text(cr, BoxOf(l, "button/" + style + "_" + name + "/label"), label, size);
}

art::Canvas MainMenuShot(const art::LayoutBuilder& l)
{
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    for (const char* image : {"background", "title", "menu_board", "profile_strip"})
        Draw(cr, l, image);
    MenuButton(cr, l, "b2", "play", "Play", 76);
    const std::pair<const char*, const char*> b1[] = {{"shop", "Gem Shop"},
                                                      {"options", "Options"},
                                                      {"profile", "Profiles"},
                                                      {"url", "More Games"},
                                                      {"cloze", "Quit"}};
    for (const auto& [name, label] : b1)
        MenuButton(cr, l, "b1", name, label, 40);
    Text(cr, BoxOf(l, "text/greet"), "Welcome back, Wilhelmina Grantwood!", 40);
    for (const auto& e : art::menu::kMenuEffects)
        if (std::string(e.name) != "fog_01")
            Glint(cr, e.x, e.y, 22);
    cairo_destroy(cr);
    return out;
}

art::Canvas EpisodeShot(const art::LayoutBuilder& l)
{
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    for (const char* image : {"background", "caption_banner", "gem_counter", "button/back"})
        Draw(cr, l, image);
    Text(cr, BoxOf(l, "text/campaign"), "Choose Your Realm", 76);
    Text(cr, BoxOf(l, "text/gems"), "37", 40);
    const char* titles[] = {"The Green Marches", "The White Reaches"};
    for (int e = 0; e < 2; ++e)
    {
        const Box plate = BoxOf(l, "plate_thumbs/e" + std::to_string(e + 1));
        Draw(cr, l, "plate_thumbs/e" + std::to_string(e + 1));
        // The window's title, in its room on the scroll: 4 pixels below the picture, 76 high, 20 in
        // from the picture's sides.
        Text(cr, {plate.x + 20, plate.y + plate.h + 4, plate.w - 40, 76}, titles[e], 40);
    }
    Draw(cr, l, "plate_thumbs/e2_lock");
    cairo_destroy(cr);
    return out;
}

art::Canvas LevelShot(const art::LayoutBuilder& l)
{
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    for (const char* image : {"background", "gem_counter", "button/back", "button/upgrade"})
        Draw(cr, l, image);
    Text(cr, BoxOf(l, "text/episode"), "The Green Marches", 76);
    Text(cr, BoxOf(l, "text/gems"), "37", 40);
    // Tabs: the second one selected, drawn last (in front).
    const Box ac = BoxOf(l, "tabs/up_button_ac");
    const double bottom = ac.y + ac.h;
    const char* tabs[] = {"Easy", "Normal", "Hard"};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 3; ++i)
        {
            const bool selected = i == 1;
            if (selected != (pass == 1))
                continue;
            const Box t = BoxOf(l, selected ? "tabs/up_button_ac" : "tabs/up_button_in");
            const double cx = art::kTabFirstAnchorX + art::kTabAnchorStep * i;
            DrawAt(cr, l, selected ? "tabs/up_button_ac" : "tabs/up_button_in", cx - t.w / 2, bottom - t.h);
            // The label's room lies between the rivets of the tab's rim, 24 pixels in from each side.
            Text(cr, {cx - t.w / 2.0 + 24, bottom - t.h, t.w - 48.0, t.h}, tabs[i], selected ? 48 : 40,
                 selected ? Face::Display : Face::Text);
        }
    // Progress: levels 1-6 won (1, 2 and 4 with three stars), 7 open, the rest locked.
    const int stars[] = {3, 3, 2, 3, 1, 2};
    const Box plate = BoxOf(l, "stars_plate/plate"), star = BoxOf(l, "stars_plate/star");
    for (int b = 0; b < art::menu::kLevels; ++b)
    {
        const art::Box p = art::menu::LevelPlate(b);
        const int s = b < 6 ? stars[b] : 0;
        const char* image = b < 6 ? (s == 3 ? "plate/super" : "plate/complete")
                                  : (b == 6 ? "plate/incomplete" : "plate/locked");
        DrawAt(cr, l, image, p.x, p.y);
        if (b < 6)
        {
            const double px = p.x + (p.w - plate.w) / 2, py = p.y + p.h + 16 - plate.h;
            DrawAt(cr, l, "stars_plate/plate", px, py);
            for (int k = 0; k < s; ++k)
                DrawAt(cr, l, "stars_plate/star", px + star.x - plate.x + art::menu::kStarStep * k, py);
        }
        if (b <= 6 && s != 3)
            Text(cr, {p.x + (p.w - 170) / 2.0, double(p.y), 170, double(p.h)}, std::to_string(b + 1), 76);
    }
    cairo_destroy(cr);
    return out;
}

art::Canvas UnlockShot(const art::LayoutBuilder& l, const std::string& hudPreview, int id,
                       const std::string& text)
{
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    cairo_surface_t* hud = cairo_image_surface_create_from_png(hudPreview.c_str());
    if (cairo_surface_status(hud) == CAIRO_STATUS_SUCCESS)
    {
        cairo_set_source_surface(cr, hud, 0, 0);
        cairo_paint(cr);
    }
    else
    {
        // The HUD step writes the backdrop first; without it the shot would differ from build to build.
        std::cerr << "gemhold_menus: cannot read the HUD preview " << hudPreview << "\n";
        cairo_set_source_rgb(cr, 0.37, 0.6, 0.23);
        cairo_paint(cr);
    }
    cairo_surface_destroy(hud);
    Draw(cr, l, "panel");
    Draw(cr, l, "icons/id" + std::to_string(id));
    Draw(cr, l, "button/ok");
    Text(cr, BoxOf(l, "text/caption"), "New!", 76);
    Text(cr, BoxOf(l, "text/message"), text, 30, Face::Text);
    Text(cr, BoxOf(l, "text/button"), "Great!", 76);
    cairo_destroy(cr);
    return out;
}

art::Canvas Half(const art::Canvas& c)
{
    art::Canvas out(c.Width() / 2, c.Height() / 2);
    cairo_t* cr = cairo_create(out.Surface());
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, c.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: gemhold_menus <td folder> <review folder> <display font file>\n";
        return 2;
    }
    const std::string td = argv[1], review = argv[2], font = argv[3];
    std::error_code ec;
    std::filesystem::create_directories(review, ec);
    bool ok = true;
    {
        const art::LayoutBuilder unlock = art::WithTowerLayouts(art::BuildUnlockMessageLayout);
        const art::LayoutBuilder main = art::BuildMainMenuLayout(font);
        const art::LayoutBuilder episodes = art::BuildEpisodeSelectLayout();
        const art::LayoutBuilder levels = art::BuildLevelSelectLayout();
        if (!Find(main, "title"))
            ok = false; // the display font could not be read: a menu without its title is not shipped
        for (const art::LayoutBuilder* l : {&main, &episodes, &levels, &unlock})
            ok = l->Write(td) && ok;

        const std::string hud = review + "/hud_preview.png";
        ok = std::filesystem::exists(hud) && ok;
        const art::Canvas shots[] = {
            MainMenuShot(main), EpisodeShot(episodes), LevelShot(levels),
            UnlockShot(unlock, hud, 10100, "Venom Spire: poisoned bolts. Golems and wraiths shrug them off!"),
            UnlockShot(unlock, hud, 3004,
                       "War Drums spell: all your towers hit harder and reach further for a while.")};
        const char* names[] = {"main_menu_preview.png", "episode_select_preview.png",
                               "level_select_preview.png", "unlock_preview.png", "unlock_spell_preview.png"};
        // The sheet: every screen at half size, then the pieces the windows place themselves.
        art::LayoutBuilder sheet("menus");
        for (size_t i = 0; i < std::size(shots); ++i)
        {
            ok = art::WritePng(shots[i], review + "/" + names[i]) && ok;
            sheet.AddFrame(std::string("screens/") + names[i], Half(shots[i]));
        }
        for (const art::LayoutBuilder* l : {&episodes, &levels, &unlock})
        {
            // The sheet titles a row by the text before the first '/'.
            std::string title = l->Name();
            std::replace(title.begin(), title.end(), '/', ' ');
            for (const auto& layer : l->Layers())
                for (const char* folder : {"plate_thumbs/", "plate/", "stars_plate/", "tabs/", "icons/"})
                    if (layer.name.rfind(folder, 0) == 0)
                        sheet.AddFrame(title + ": " + folder + "x/" + layer.name, layer.image);
        }
        ok = art::WriteContactSheet({&sheet}, review + "/menu_contact_sheet.png") && ok;
    }
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
