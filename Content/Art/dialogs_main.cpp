// Draws the profile list and the message box / name input layouts into td/, and for review a
// contact sheet of their pieces and a mock screenshot of each with its texts in place.

#include "ContactSheet.h"
#include "DialogArt.h"
#include "PngWriter.h"

#include <cairo.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace
{
// One text to place on a preview screen: the layer whose rectangle it is centred in, the string,
// and the font size in pixels handed to cairo_set_font_size.
struct Label
{
    std::string rect; // layer whose rectangle holds the text
    std::string text;
    double size;
};

// Draws the texts as the game centres them; a text wider than its rectangle is reported.
bool Text(cairo_t* cr, const art::LayoutBuilder::Layer& rect, const std::string& text, double size)
{
    cairo_select_font_face(cr, "CabinSketch", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Only the width is compared, so a text taller than its rectangle is neither reported nor
    // changed, and an overflowing text is still drawn at full size.
    const bool fits = e.width <= rect.image.Width();
    if (!fits)
        std::cout << "dialog preview: \"" << text << "\" (" << int(e.width) << " px) is wider than "
                  << rect.name << " (" << rect.image.Width() << " px)\n";
    // Centres the ink box rather than the advance. With a rectangle at x 100 and 200 wide, and a
    // text 120 wide with x_bearing 2, the pen starts at 100 + 40 - 2 = 138. Subtracting the
    // usually negative y_bearing moves the baseline down so the glyphs sit in the middle.
    cairo_move_to(cr, rect.x + (rect.image.Width() - e.width) / 2 - e.x_bearing,
                  rect.y + (rect.image.Height() - e.height) / 2 - e.y_bearing);
    // The glyph path is stroked first and kept with stroke_preserve, so the light fill then covers
    // the inner half of the dark outline. The outline width grows with the font, for example 2 px
    // at size 36.
    cairo_text_path(cr, text.c_str());
    cairo_set_line_width(cr, size / 18);
    cairo_set_source_rgb(cr, 0.11, 0.07, 0.16);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.98, 0.9);
    cairo_fill(cr);
    return fits;
}

// One screen: the top-level images (every image with `allLayers`, as a layer-built dialog shows
// them), the button plates drawn at the given places, then the texts.
bool Preview(const art::LayoutBuilder& layout, bool allLayers, const std::set<std::string>& hidden,
             const std::vector<std::pair<std::string, std::string>>& plates, const std::vector<Label>& labels,
             const std::string& path)
{
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    cairo_set_source_rgb(cr, 0.2, 0.26, 0.18);
    cairo_paint(cr);
    // Linear search that returns the first layer with that name, or nullptr. The pointer refers
    // into layout's own layer list, so it is only valid while layout lives.
    auto find = [&](const std::string& name) -> const art::LayoutBuilder::Layer*
    {
        for (const auto& l : layout.Layers())
            if (l.name == name)
                return &l;
        return nullptr;
    };
    // Layers are painted in list order, so later layers cover earlier ones. A name without '/'
    // counts as top-level. The hidden set wins even when allLayers is set.
    for (const auto& l : layout.Layers())
        if ((allLayers || l.name.find('/') == std::string::npos) && !hidden.count(l.name))
        {
            cairo_set_source_surface(cr, l.image.Surface(), l.x, l.y);
            cairo_paint(cr);
        }
    // Each pair is (plate image, place layer). The plate is centred in the place's rectangle: a
    // place at x 300 and 200 wide with a plate 180 wide puts the plate at x 310. A pair with
    // either name missing is skipped silently.
    for (const auto& [image, place] : plates)
    {
        const auto* plate = find(image);
        const auto* pos = find(place);
        if (!plate || !pos)
            continue;
        cairo_set_source_surface(cr, plate->image.Surface(),
                                 pos->x + (pos->image.Width() - plate->image.Width()) / 2,
                                 pos->y + (pos->image.Height() - plate->image.Height()) / 2);
        cairo_paint(cr);
    }
    bool fits = true;
    // Text is called before the && so that every label is drawn even after an earlier one failed
    // to fit.
    for (const Label& t : labels)
        if (const auto* rect = find(t.rect))
            fits = Text(cr, *rect, t.text, t.size) && fits;
    cairo_destroy(cr);
    // False if the PNG could not be written or any label overflowed.
    return art::WritePng(out, path) && fits;
}
} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, 1 means some output failed, 0 means everything was written.
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_dialogs <td folder> <review folder>\n";
        return 2;
    }
    const std::string td = argv[1], review = argv[2];
    std::error_code ec;
    // A failure to create the review folder is ignored here and only shows up when the review PNGs
    // fail to write.
    std::filesystem::create_directories(review, ec);
    // Each step is written as step && ok so that every output is still attempted after a failure.
    bool ok = true;
    {
        // The layouts live in this block so their cairo surfaces are freed before
        // cairo_debug_reset_static_data runs after it.
        const art::LayoutBuilder profiles = art::BuildProfilesLayout();
        const art::LayoutBuilder modal = art::BuildModalLayout();
        const art::LayoutBuilder options = art::BuildOptionsLayout();
        ok = profiles.Write(td) && ok;
        ok = modal.Write(td) && ok;
        ok = options.Write(td) && ok;
        ok =
            art::WriteContactSheet({&profiles, &modal, &options}, review + "/dialog_contact_sheet.png") && ok;
        // Mock screens with the longest texts the strings table gives them; a text that does not fit
        // is reported (not fatal: the game wraps it).
        Preview(profiles, false, {},
                {{"button/b1_normal", "button/b1_create/pos"},
                 {"button/b1_normal", "button/b1_rename/pos"},
                 {"button/b1_normal", "button/b1_delete/pos"},
                 {"button/b1_normal", "button/b1_back/pos"},
                 {"button/b1_normal", "button/b1_confirm/pos"},
                 {"button/b4_normal", "button/b4_p2/pos"}},
                {{"text/caption", "Profiles", 64},
                 {"text/profile1", "Ann", 30},
                 {"text/profile2", "WWWWWWWWWWWWWWWW", 30},
                 {"text/profile3", "(empty)", 30},
                 {"text/profile4", "(empty)", 30},
                 {"text/profile5", "(empty)", 30},
                 {"text/select", "Pick a profile to play with", 24},
                 {"button/b1_create/label", "New", 34},
                 {"button/b1_rename/label", "Rename", 34},
                 {"button/b1_delete/label", "Delete", 34},
                 {"button/b1_back/label", "Back", 34},
                 {"button/b1_confirm/label", "Play", 34}},
                review + "/profiles_preview.png");
        Preview(modal, false, {},
                {{"button/b5_normal", "button/b5_cancel/pos"}, {"button/b5_normal", "button/b5_ok/pos"}},
                {{"text/caption", "Enter your name", 64},
                 {"button/b5_cancel/label", "Cancel", 34},
                 {"button/b5_ok/label", "OK", 34}},
                review + "/name_input_preview.png");
        // With allLayers every nested image is painted, so no plates are needed. The hidden set
        // drops the listed state images of the window/fullscreen choices and the buttons.
        Preview(options, true,
                {"main_options/window/window_ac", "main_options/fullscreen/fullscreen_ac",
                 "main_options/window/window_in", "main_options/fullscreen/fullscreen_nonselected",
                 "buttons/menu/menu_ac", "buttons/close/ok_ac", "buttons/sound_dec/b_ac",
                 "buttons/sound_inc/b_ac", "buttons/music_dec/b_ac", "buttons/music_inc/b_ac"},
                {},
                {{"main_options/options_title", "Options", 64},
                 {"main_options/sounds_and_music", "Sound and Music", 30},
                 {"main_options/game_type", "Display", 30},
                 {"main_options/window_type", "Choose how to play", 22},
                 {"buttons/close/close_caption", "OK", 56}},
                review + "/options_preview.png");
    }
    // Requires that no cairo object is still alive, which is why the layouts are scoped to the
    // block above.
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
