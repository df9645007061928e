/*
 * Builds review images from layouts and from PNG files. Rows groups each layout's non-empty layers
 * by the path segment before the first slash. It puts a null gap marker wherever the animation
 * segment changes, and cuts an overlong row down to a turret summary. WriteContactSheet places
 * these frames left to right, wrapping at the sheet edge, and paints a two-ground background from
 * the episode palettes. It then draws the frames and bold row titles and writes a PNG. StackSheets
 * reads PNG files and stacks them vertically with gaps on a dark fill.
 */
#include "ContactSheet.h"

#include "Painter.h"
#include "Palette.h"
#include "PngWriter.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace art
{
namespace
{
constexpr int kSheetWidth = 2000;
// A row with more entries than this is treated as a 32-heading turret and reduced.
constexpr int kMaxPerRow = 36;

struct Row
{
    std::string title;
    std::vector<const Canvas*> frames;
    std::vector<std::pair<int, int>> marks;
    std::string lastAnim;
};

std::vector<Row> Rows(const LayoutBuilder& layout)
{
    std::vector<Row> rows;
    std::map<std::string, size_t> index;
    for (const auto& l : layout.Layers())
    {
        // For "tower/idle/03" slash is 5 and last is 10, so group is "tower" and anim is "idle".
        // For "tower/03" last equals slash, so anim is empty.
        const size_t slash = l.name.find('/');
        const size_t last = l.name.rfind('/');
        // Frames lying directly in the layout (sprites) form one row named after the layout.
        const std::string group = slash == std::string::npos ? "" : l.name.substr(0, slash);
        std::string anim =
            last != std::string::npos && last > slash ? l.name.substr(slash + 1, last - slash - 1) : "";
        const std::string key = group;
        // Layers whose image has zero width carry no pixels and are left out of every row.
        if (l.image.Width() == 0)
            continue;
        if (!index.count(key))
        {
            // The map keeps rows in first-seen order while letting later layers of the same group
            // join their row.
            index[key] = rows.size();
            rows.push_back({group.empty() ? layout.Name() : layout.Name() + ": " + group, {}, {}, {}});
        }
        Row& row = rows[index[key]];
        if (!row.frames.empty() && anim != row.lastAnim)
            row.frames.push_back(nullptr); // a gap between animations
        row.lastAnim = anim;
        // A layer with sameAs set shows the image of the layer at that index instead of its own.
        const Canvas* image =
            l.sameAs >= 0 ? &layout.Layers()[static_cast<size_t>(l.sameAs)].image : &l.image;
        row.frames.push_back(image);
    }
    for (Row& row : rows)
    {
        if (row.frames.size() > static_cast<size_t>(kMaxPerRow))
        {
            // A turret: every fourth heading at rest, then one heading firing.
            std::vector<const Canvas*> pick;
            // Takes frame 0 of headings 0, 4, …, 28 (indices 0, 16, …, 112), so the row needs at
            // least 113 entries.
            for (size_t d = 0; d < 32; d += 4)
                pick.push_back(row.frames[d * 4]);
            pick.push_back(nullptr);
            // Then the four frames of heading 27, indices 108 to 111.
            for (size_t f = 0; f < 4; ++f)
                pick.push_back(row.frames[27 * 4 + f]);
            row.frames = pick;
        }
    }
    return rows;
}
} // namespace

bool WriteContactSheet(const std::vector<const LayoutBuilder*>& layouts, const std::string& path)
{
    std::vector<Row> rows;
    for (const LayoutBuilder* l : layouts)
        for (Row& r : Rows(*l))
            rows.push_back(std::move(r));
    // Lay out rows, wrapping long ones.
    struct Placed
    {
        const Canvas* c;
        int x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> titles;
    // Each title takes 18 pixels above its frames, with its text baseline 12 below the row's top.
    int y = 10;
    for (const Row& row : rows)
    {
        titles.push_back({row.title, y + 12});
        y += 18;
        int x = 10, rowH = 0;
        for (const Canvas* c : row.frames)
        {
            if (!c)
            {
                x += 16;
                continue;
            }
            // Wraps once a frame would pass the 10-pixel right margin. The next line starts 4
            // below the tallest frame placed so far on this line.
            if (x + c->Width() > kSheetWidth - 10)
            {
                x = 10;
                y += rowH + 4;
                rowH = 0;
            }
            placed.push_back({c, x, y});
            x += c->Width() + 4;
            rowH = std::max(rowH, c->Height());
        }
        y += rowH + 8;
    }
    const int height = y + 10;
    Canvas sheet(kSheetWidth, height);
    Painter p(sheet);
    cairo_t* cr = p.Cr();
    // Left half summer meadow, right half winter snow: frames must read on both.
    for (int half = 0; half < 2; ++half)
    {
        const EpisodePalette& pal = Episode(half);
        // Each half covers 1000 pixels of the 2000-wide sheet, the first with episode 0's grass
        // colour and the second with episode 1's.
        cairo_rectangle(cr, half * kSheetWidth / 2.0, 0, kSheetWidth / 2.0, height);
        cairo_set_source_rgb(cr, pal.grass.r, pal.grass.g, pal.grass.b);
        cairo_fill(cr);
    }
    for (const Placed& pl : placed)
    {
        cairo_set_source_surface(cr, pl.c->Surface(), pl.x, pl.y);
        cairo_paint(cr);
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    for (const auto& [title, ty] : titles)
    {
        cairo_move_to(cr, 12, ty);
        cairo_set_source_rgb(cr, 0.12, 0.08, 0.16);
        cairo_show_text(cr, title.c_str());
    }
    return WritePng(sheet, path);
}
bool StackSheets(const std::vector<std::string>& inputs, const std::string& path)
{
    constexpr int kGap = 16;
    std::vector<cairo_surface_t*> sheets;
    bool ok = true;
    int width = 0, height = 0;
    for (const std::string& input : inputs)
    {
        cairo_surface_t* sheet = cairo_image_surface_create_from_png(input.c_str());
        // A failed cairo read returns an error surface rather than null, so the status is checked
        // and that surface is still destroyed.
        if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS)
        {
            std::cerr << input << ": cannot be read as PNG\n";
            cairo_surface_destroy(sheet);
            ok = false;
            continue;
        }
        width = std::max(width, cairo_image_surface_get_width(sheet));
        // The gap counts only between sheets: three sheets 100 high give 100 + 116 + 116 = 332.
        height += cairo_image_surface_get_height(sheet) + (sheets.empty() ? 0 : kGap);
        sheets.push_back(sheet);
    }
    // One unreadable input skips writing altogether, though the surfaces already read are still
    // freed below.
    if (ok && !sheets.empty())
    {
        Canvas canvas(width, height);
        cairo_t* cr = cairo_create(canvas.Surface());
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_paint(cr);
        int y = 0;
        for (cairo_surface_t* sheet : sheets)
        {
            cairo_set_source_surface(cr, sheet, 0, y);
            cairo_paint(cr);
            y += cairo_image_surface_get_height(sheet) + kGap;
        }
        cairo_destroy(cr);
        ok = WritePng(canvas, path);
    }
    for (cairo_surface_t* sheet : sheets)
        cairo_surface_destroy(sheet);
    // An empty input list also yields false.
    return ok && !sheets.empty();
}
} // namespace art
