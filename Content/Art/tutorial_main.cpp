// gemhold_tutorial <td folder> <review folder> <hud preview>: draws the tutorial's hint layouts into
// the game's data folder, and for review a contact sheet of their pieces and one mock screen per step
// over the HUD preview, with the texts the compiled tutorial and string table give each step. A text
// that overflows its rectangle fails the step: the game would draw it over the board's edge.

#include "ContactSheet.h"
#include "PngWriter.h"
#include "TutorialArt.h"
#include "td/TDTutorialScript.h"

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Layer = art::LayoutBuilder::Layer;

// Reads the whole file as bytes; a path that cannot be opened yields an empty string, which the
// callers then see as a script that does not parse or a string table with no keys.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "key;text" lines of the compiled string table.
std::map<std::string, std::string> ReadStrings(const std::string& path)
{
    // Each line is split at its first ';': "tutorial_skip_label;Skip" gives the key
    // "tutorial_skip_label" and the text "Skip". Any later ';' stays in the text, lines without
    // ';' are dropped, and a repeated key keeps its last text.
    std::map<std::string, std::string> strings;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
    {
        const size_t sep = line.find(';');
        if (sep != std::string::npos)
            strings[line.substr(0, sep)] = line.substr(sep + 1);
    }
    return strings;
}

// Wraps `text` to `width` as the game's text layout does (at spaces) and draws it centred in the
// rectangle in the text font's look; false when a line or the block does not fit.
bool Text(cairo_t* cr, const Layer& rect, const std::string& text, double size, bool bold)
{
    // The size is fixed: a text that does not fit is reported and drawn anyway, so the overflow is
    // visible in the preview.
    cairo_select_font_face(cr, "Cabin", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    const double width = rect.image.Width(), height = rect.image.Height();
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    bool fits = true;
    // Greedy wrap: a word joins the current line unless the joined line's advance would pass the
    // width. A first word is always taken, so a single word wider than the box gets a line of its
    // own and is caught by the width check below.
    for (std::string word; words >> word;)
    {
        const std::string candidate = line.empty() ? word : line + " " + word;
        cairo_text_extents_t e;
        cairo_text_extents(cr, candidate.c_str(), &e);
        if (e.x_advance > width && !line.empty())
        {
            lines.push_back(line);
            line = word;
        }
        else
            line = candidate;
    }
    // An empty or all-space text gives no lines, so the block is 0 high and nothing is drawn.
    if (!line.empty())
        lines.push_back(line);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The block is the font's line height times the line count: 3 lines at a line height of 36
    // need 108 px, which fails a 100 px rectangle.
    const double block = fe.height * double(lines.size());
    if (block > height)
    {
        std::cout << "tutorial preview: \"" << text << "\" needs " << int(block) << " px, " << rect.name
                  << " has " << int(height) << "\n";
        fits = false;
    }
    // Baseline of the first line: the rectangle's top, plus half the spare height, plus the
    // ascent. With a 120 px rectangle and a 72 px block, the block starts 24 px down. A block
    // taller than the rectangle gets a negative offset and spills above it.
    double y = rect.y + (height - block) / 2 + fe.ascent;
    for (const std::string& l : lines)
    {
        cairo_text_extents_t e;
        cairo_text_extents(cr, l.c_str(), &e);
        // Checked by advance, the same measure the wrap used, so only a single unbreakable word
        // can trip it.
        if (e.x_advance > width)
        {
            std::cout << "tutorial preview: \"" << l << "\" is wider than " << rect.name << "\n";
            fits = false;
        }
        cairo_move_to(cr, rect.x + (width - e.x_advance) / 2, y);
        cairo_text_path(cr, l.c_str());
        // Outline first and then fill. The path has to be kept for the fill, and each line gets
        // its own path because cairo_fill clears it.
        cairo_set_source_rgba(cr, 0.08, 0.04, 0.1, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 0.98, 0.92);
        cairo_fill(cr);
        y += fe.height;
    }
    return fits;
}

void Paint(cairo_t* cr, const art::Canvas& c, double x, double y)
{
    cairo_set_source_surface(cr, c.Surface(), x, y);
    cairo_paint(cr);
}

// One step over the background: its pictures, its texts and the skip button with its label.
bool Preview(const art::LayoutBuilder& layout, const art::LayoutBuilder& skip, const TDTutorialStep& step,
             const std::map<std::string, std::string>& strings, cairo_surface_t* background,
             const std::string& path)
{
    // The mock screen is always 1024×768. Without a background it is filled with flat green.
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    if (background)
        cairo_set_source_surface(cr, background, 0, 0);
    else
        cairo_set_source_rgb(cr, 0.35, 0.55, 0.25);
    cairo_paint(cr);
    // A layer belongs to the step when its name starts with the step's folder and a '/'. Its last
    // name segment is the place the step looks up.
    const std::string prefix = step.mFolder + "/";
    bool fits = true, any = false;
    for (const Layer& l : layout.Layers())
    {
        if (l.name.compare(0, prefix.size(), prefix) != 0)
            continue;
        any = true;
        const std::string place = l.name.substr(l.name.rfind('/') + 1);
        // When the step gives a text key for the place, the layer serves only as the rectangle for
        // that text and its image is not painted. Every other layer is painted at its own
        // position.
        if (const std::string* key = step.TextKey(place))
        {
            auto it = strings.find(*key);
            // A key missing from the string table fails the step, and that rectangle is left
            // empty.
            if (it == strings.end())
            {
                std::cout << "tutorial preview: no string \"" << *key << "\"\n";
                fits = false;
                continue;
            }
            // Text is called before `&& fits`, so it still draws and reports after an earlier
            // failure.
            fits = Text(cr, l, it->second, 30, false) && fits;
        }
        else
            Paint(cr, l.image, l.x, l.y);
    }
    // A step whose folder matches no layer fails, because it would show nothing of its own.
    if (!any)
    {
        std::cout << "tutorial preview: the layout has no folder " << step.mFolder << "\n";
        fits = false;
    }
    for (const Layer& l : skip.Layers())
        if (l.name == "button/b4_normal")
        {
            Paint(cr, l.image, l.x, l.y);
            cairo_select_font_face(cr, "CabinSketch", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 34);
            auto label = strings.find("tutorial_skip_label");
            const std::string text = label == strings.end() ? "???" : label->second;
            cairo_text_extents_t e;
            cairo_text_extents(cr, text.c_str(), &e);
            // The label must leave at least 20 px of the plate's width free.
            if (e.width > l.image.Width() - 20)
            {
                std::cout << "tutorial preview: the skip label is wider than its plate\n";
                fits = false;
            }
            // Centres the label's inked box rather than its origin: subtracting the bearings moves
            // the ink's corner onto the centred spot. Vertically it is centred in the plate's
            // height less 4 px.
            cairo_move_to(cr, l.x + (l.image.Width() - e.width) / 2 - e.x_bearing,
                          l.y + (l.image.Height() - 4 - e.height) / 2 - e.y_bearing);
            cairo_text_path(cr, text.c_str());
            cairo_set_source_rgb(cr, 0.11, 0.07, 0.16);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 0.98, 0.9);
            cairo_fill(cr);
        }
    cairo_destroy(cr);
    // The picture is written even when a text failed, so the failure can be seen.
    return art::WritePng(out, path) && fits;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: gemhold_tutorial <td folder> <review folder> <hud preview>\n";
        return 2;
    }
    const std::string td = argv[1], review = argv[2];
    std::error_code ec;
    // A failure to create the folder is ignored here; it shows up later as failed PNG writes.
    std::filesystem::create_directories(review, ec);
    TDTutorialScript script;
    // Nothing is written when the compiled tutorial does not parse, because every preview depends
    // on its steps.
    if (!script.Parse(ReadFile(td + "/tutorial.xml")))
    {
        std::cerr << "gemhold_tutorial: " << td << "/tutorial.xml does not load\n";
        return 1;
    }
    // A missing string table gives an empty map, and every step with a text then fails with "no
    // string".
    const auto strings = ReadStrings(td + "/strings.csv");
    bool ok = true;
    {
        const art::LayoutBuilder layout = art::BuildTutorialLayout();
        const art::LayoutBuilder skip = art::BuildTutorialSkipLayout();
        // Each write comes before `&& ok`, so every output is still tried after an earlier
        // failure.
        ok = layout.Write(td) && ok;
        ok = skip.Write(td) && ok;
        ok = art::WriteContactSheet({&layout, &skip}, review + "/tutorial_contact_sheet.png") && ok;
        // Cairo returns an error surface rather than null when the PNG cannot be read. The status
        // decides whether it is used, and it is destroyed either way.
        cairo_surface_t* background = cairo_image_surface_create_from_png(argv[3]);
        const bool hasBackground = cairo_surface_status(background) == CAIRO_STATUS_SUCCESS;
        if (!hasBackground)
        {
            std::cerr << "gemhold_tutorial: cannot read " << argv[3] << "\n";
            ok = false;
        }
        // One preview per compiled step, named after the step's folder.
        for (const TDTutorialStep& step : script.mSteps)
            ok = Preview(layout, skip, step, strings, hasBackground ? background : nullptr,
                         review + "/tutorial_" + step.mFolder + "_preview.png") &&
                 ok;
        cairo_surface_destroy(background);
    }
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
