// Bitmap font generator: renders the game's six fonts from free fonts with FreeType into BMFont XML
// descriptions (<name>.fnt) and PNG pages (<name>_<page>.png), covering printable ASCII, Latin-1 and
// every character of the game's strings, with the faces' kerning pairs. A dark rim and a drop
// shadow can be baked into the page colours for legibility over busy backgrounds.
//
// Usage: gemhold_fonts <fonts.csv> <strings.csv> <output folder> <face>=<font file>...

#include "DesignTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

using content::DesignError;
using content::Fail;

namespace
{

// Colour with channels from 0 to 1, kept straight (not premultiplied) until the page is written.
struct Rgba
{
    float r, g, b, a;
};

/// One rendered glyph with its baked rim and shadow, straight (not premultiplied) colours.
struct GlyphImage
{
    char32_t code = 0;
    int width = 0, height = 0;
    // Offsets in pixels, x from the pen position and y from the top of the line; `xadvance` is the
    // pen step.
    int xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<Rgba> pixels;
    // Filled in by Pack: page index and top-left corner on that page.
    int page = 0, x = 0, y = 0;
};

// One row of the fonts table; `file` and `line` point errors back at that row.
struct FontSpec
{
    std::string name, face;
    // `px`: pixel size of the face. `outline`: rim radius. `shadow`: down-right shadow offset.
    // `pageSize`: edge of a square page. All in pixels.
    int px = 0, outline = 0, shadow = 0, pageSize = 0;
    std::string file;
    int line = 0;
};

std::vector<char32_t> DecodeUtf8(const std::string& text, const std::string& file, int line)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Any other lead byte, such as a stray continuation byte, is
        // rejected.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For a multibyte sequence, its last byte at i + extra must lie inside the text. For a
        // single byte the test can never be true.
        if (extra < 0 || i + extra >= text.size() + (extra ? 0 : 1))
            Fail(file, line, "invalid UTF-8");
        // Keeps the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
        char32_t code = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2)
                Fail(file, line, "invalid UTF-8");
            // Each continuation byte adds 6 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 = 233.
            code = (code << 6) | (next & 0x3f);
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Porter-Duff "over" for straight colours: premultiplied sums divided by the result alpha. White
// at alpha 0.5 over opaque black gives alpha 1 and grey 0.5.
Rgba Over(const Rgba& top, const Rgba& below)
{
    float a = top.a + below.a * (1 - top.a);
    // Returns transparent black when both inputs are fully transparent, which avoids dividing by
    // zero.
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

// `base` is the baseline's distance from the top of the line, so `yoffset` comes out relative to
// the top of the line.
GlyphImage RenderGlyph(FT_Face face, char32_t code, const FontSpec& spec, int base)
{
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
        Fail(spec.file, spec.line, "FreeType cannot render character " + std::to_string(code));
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int bw = static_cast<int>(bitmap.width);
    const int bh = static_cast<int>(bitmap.rows);
    const int rim = spec.outline;
    // The margin leaves room for the rim's growth and the shadow's offset. Empty bitmaps, such as
    // a space, get none.
    const int margin = bw && bh ? rim + spec.shadow + 1 : 0;

    GlyphImage glyph;
    glyph.code = code;
    // FreeType advances are 26.6 fixed point, so dividing by 64 gives pixels; the rim width is
    // added so outlined letters do not touch.
    glyph.xadvance = static_cast<int>(std::lround(slot->advance.x / 64.0)) + rim;
    // A glyph without pixels keeps only its advance, with zero size and no image.
    if (!bw || !bh)
        return glyph;
    glyph.width = bw + 2 * margin;
    glyph.height = bh + 2 * margin;
    // Moves the padded image left by its margin; the rim / 2 term spreads the extra advance over
    // both sides.
    glyph.xoffset = slot->bitmap_left - margin + rim / 2;
    glyph.yoffset = base - slot->bitmap_top - margin;

    const int w = glyph.width, h = glyph.height;
    // Coverage from 0 to 1, placed inside the margin.
    std::vector<float> fill(static_cast<size_t>(w * h), 0.f);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            fill[static_cast<size_t>((y + margin) * w + x + margin)] =
                bitmap.buffer[y * bitmap.pitch + x] / 255.f;

    // Rim: the coverage dilated by a disc of radius rim, with a soft edge.
    std::vector<float> body = fill;
    // Grows the coverage by a disc: each pixel takes the greatest neighbour coverage times a
    // weight that falls off at the disc's edge. For rim 2 the weight is 1 up to distance 1.5, 0.5
    // at distance 2 and 0 from 2.5 on. The window of rim + 1 reaches every distance with a weight
    // above zero.
    if (rim > 0)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                float best = 0;
                for (int dy = -rim - 1; dy <= rim + 1; ++dy)
                    for (int dx = -rim - 1; dx <= rim + 1; ++dx)
                    {
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                            continue;
                        float weight = std::clamp(rim + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
                        best = std::max(best, fill[static_cast<size_t>(sy * w + sx)] * weight);
                    }
                // `body` is the rim's shape. With no rim it stays a copy of `fill`, which the
                // shadow then uses.
                body[static_cast<size_t>(y * w + x)] = best;
            }

    const Rgba rimColour{0.16f, 0.10f, 0.05f, 1.f};
    glyph.pixels.resize(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            size_t i = static_cast<size_t>(y * w + x);
            Rgba pixel{0, 0, 0, 0};
            // The shadow is the rim shape moved `shadow` pixels right and down, in black at half
            // its alpha. The margin includes `shadow`, so the moved shape stays inside the image.
            if (spec.shadow > 0)
            {
                int sx = x - spec.shadow, sy = y - spec.shadow;
                if (sx >= 0 && sy >= 0)
                    pixel = {0, 0, 0, body[static_cast<size_t>(sy * w + sx)] * 0.5f};
            }
            if (rim > 0)
                pixel = Over({rimColour.r, rimColour.g, rimColour.b, body[i]}, pixel);
            // Layers bottom to top: shadow, then the dark rim, then the glyph in pure white.
            pixel = Over({1, 1, 1, fill[i]}, pixel);
            glyph.pixels[i] = pixel;
        }
    return glyph;
}

/// Shelf packing, tallest first; glyphs of equal height keep code order, so the result is stable.
int Pack(std::vector<GlyphImage>& glyphs, const FontSpec& spec)
{
    std::vector<GlyphImage*> order;
    for (auto& glyph : glyphs)
        order.push_back(&glyph);
    // Stable sort, tallest first. The first glyph on each shelf is therefore its tallest, and
    // glyphs of equal height keep their code order.
    std::stable_sort(order.begin(), order.end(),
                     [](const GlyphImage* a, const GlyphImage* b) { return a->height > b->height; });
    // Two pixels between glyphs and at the page border, matching spacing="2,2" in the description.
    const int gap = 2;
    int page = 0, x = gap, y = gap, shelf = 0;
    for (GlyphImage* glyph : order)
    {
        // A glyph that cannot fit even on an empty page stops generation.
        if (glyph->width + 2 * gap > spec.pageSize || glyph->height + 2 * gap > spec.pageSize)
            Fail(spec.file, spec.line, "a glyph does not fit on a page; raise the page size");
        // Starts a new shelf when the row overflows: y moves down by the current shelf's height
        // plus the gap.
        if (x + glyph->width + gap > spec.pageSize)
        {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        // Starts a new page when the shelf would pass the bottom edge.
        if (y + glyph->height + gap > spec.pageSize)
        {
            ++page;
            x = gap;
            y = gap;
            shelf = 0;
        }
        glyph->page = page;
        glyph->x = x;
        glyph->y = y;
        x += glyph->width + gap;
        shelf = std::max(shelf, glyph->height);
    }
    // Page count; it is 1 even when there are no glyphs. Example on 256-pixel pages: a 20-wide
    // glyph placed at x = 2 moves the next one to x = 24.
    return page + 1;
}

void WritePage(const std::vector<GlyphImage>& glyphs, int page, const FontSpec& spec, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.pageSize, spec.pageSize);
    // Flushes before the pixel data is touched directly; `mark_dirty` below pairs with it.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Clears the whole page, row padding included, so empty areas come out transparent.
    std::fill(data, data + stride * spec.pageSize, 0);
    for (const GlyphImage& glyph : glyphs)
    {
        if (glyph.page != page)
            continue;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
            {
                const Rgba& p = glyph.pixels[static_cast<size_t>(y * glyph.width + x)];
                auto byte = [](float v)
                { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
                uint32_t a = byte(p.a);
                // Cairo keeps premultiplied colours and writes straight ones to the PNG.
                uint32_t value =
                    (a << 24) | (byte(p.r * p.a) << 16) | (byte(p.g * p.a) << 8) | byte(p.b * p.a);
                // Cairo's ARGB32 pixel is a native-endian 32-bit word, so writing uint32_t values
                // puts the channels in the right place.
                auto* row = reinterpret_cast<uint32_t*>(data + (glyph.y + y) * stride);
                row[glyph.x + x] = value;
            }
    }
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The surface is destroyed before the error is thrown.
    if (status != CAIRO_STATUS_SUCCESS)
        throw DesignError(path + ":0: cannot write the page image");
}

std::string BuildFont(FT_Library library, const FontSpec& spec, const std::string& faceFile,
                      const std::set<char32_t>& wanted, const std::set<char32_t>& required,
                      const std::string& outDir)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, faceFile.c_str(), 0, &face))
        throw DesignError(faceFile + ":0: cannot open the font file (run scripts/setup.sh)");
    // A width of 0 makes FreeType use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.px));
    // The baseline drops by the rim's radius so that the rim above the tallest glyphs still fits
    // within the line.
    const int base = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0)) + spec.outline;
    // The rim adds `outline` pixels at both the top and the bottom.
    const int lineHeight =
        static_cast<int>(std::lround(face->size->metrics.height / 64.0)) + 2 * spec.outline;

    std::vector<GlyphImage> glyphs;
    std::map<char32_t, FT_UInt> indexes;
    // A std::set gives the characters in ascending code order, which is the order Pack's stable
    // sort keeps for equal heights.
    for (char32_t code : wanted)
    {
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Missing optional ASCII and Latin-1 characters are dropped without a message; a character
        // the strings use stops generation.
        if (!index)
        {
            if (required.count(code))
                Fail(spec.file, spec.line,
                     "the face lacks character " + std::to_string(code) + " used by the strings");
            continue;
        }
        // Only characters the face has are kept for the kerning pairs below.
        indexes[code] = index;
        glyphs.push_back(RenderGlyph(face, code, spec, base));
    }
    const int pages = Pack(glyphs, spec);

    std::ostringstream fnt;
    fnt << "<?xml version=\"1.0\"?>\n<font>\n";
    fnt << "  <info face=\"" << spec.name << "\" size=\"" << lineHeight
        << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\""
        << " padding=\"0,0,0,0\" spacing=\"2,2\" outline=\"" << spec.outline << "\"/>\n";
    fnt << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\"" << spec.pageSize
        << "\" scaleH=\"" << spec.pageSize << "\" pages=\"" << pages
        << "\" packed=\"0\" alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/>\n";
    fnt << "  <pages>\n";
    for (int page = 0; page < pages; ++page)
    {
        std::string file = spec.name + "_" + std::to_string(page) + ".png";
        WritePage(glyphs, page, spec, outDir + "/" + file);
        fnt << "    <page id=\"" << page << "\" file=\"" << file << "\"/>\n";
    }
    fnt << "  </pages>\n  <chars count=\"" << glyphs.size() << "\">\n";
    for (const GlyphImage& g : glyphs)
        fnt << "    <char id=\"" << static_cast<uint32_t>(g.code) << "\" x=\"" << g.x << "\" y=\"" << g.y
            << "\" width=\"" << g.width << "\" height=\"" << g.height << "\" xoffset=\"" << g.xoffset
            << "\" yoffset=\"" << g.yoffset << "\" xadvance=\"" << g.xadvance << "\" page=\"" << g.page
            << "\" chnl=\"15\"/>\n";
    fnt << "  </chars>\n";

    std::ostringstream kernings;
    int kerningCount = 0;
    // Kerning is written only for pairs where both characters are 126 or below and present in the
    // face. Each of those pairs is queried once.
    if (FT_HAS_KERNING(face))
        for (const auto& [first, firstIndex] : indexes)
            for (const auto& [second, secondIndex] : indexes)
            {
                if (first > 126 || second > 126)
                    continue;
                FT_Vector delta{};
                FT_Get_Kerning(face, firstIndex, secondIndex, FT_KERNING_DEFAULT, &delta);
                // The kerning is 26.6 fixed point, rounded to whole pixels; pairs that round to 0
                // are left out.
                long amount = std::lround(delta.x / 64.0);
                if (amount == 0)
                    continue;
                kernings << "    <kerning first=\"" << static_cast<uint32_t>(first) << "\" second=\""
                         << static_cast<uint32_t>(second) << "\" amount=\"" << amount << "\"/>\n";
                ++kerningCount;
            }
    fnt << "  <kernings count=\"" << kerningCount << "\">\n" << kernings.str() << "  </kernings>\n</font>\n";
    FT_Done_Face(face);
    return fnt.str();
}

} // namespace

int main(int argc, char** argv)
{
    // Needs the two tables, the output folder and at least one face argument.
    if (argc < 5)
    {
        std::cerr << "usage: gemhold_fonts <fonts.csv> <strings.csv> <output folder> <face>=<font file>...\n";
        return 2;
    }
    try
    {
        std::map<std::string, std::string> faces;
        for (int i = 4; i < argc; ++i)
        {
            std::string arg = argv[i];
            size_t eq = arg.find('=');
            if (eq == std::string::npos)
                throw DesignError("bad face argument \"" + arg + "\"");
            // The face name ends at the first "="; the file part may contain more. A face named
            // twice keeps its last file.
            faces[arg.substr(0, eq)] = arg.substr(eq + 1);
        }

        // Every character a string uses is required; ASCII and Latin-1 are there for typed names.
        std::set<char32_t> required;
        std::istringstream strings(content::ReadFile(argv[2]));
        std::string line;
        // Lines are numbered from 1 for error messages; only the text after a line's first ";" is
        // decoded.
        for (int number = 1; std::getline(strings, line); ++number)
        {
            size_t split = line.find(';');
            if (split != std::string::npos)
                for (char32_t code : DecodeUtf8(line.substr(split + 1), argv[2], number))
                    if (code >= 32)
                        required.insert(code);
        }
        std::set<char32_t> wanted = required;
        // 32 to 126 is printable ASCII and 160 to 255 printable Latin-1; DEL and the C1 controls
        // (127 to 159) are skipped.
        for (char32_t code = 32; code < 127; ++code)
            wanted.insert(code);
        for (char32_t code = 160; code < 256; ++code)
            wanted.insert(code);

        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library))
            throw DesignError("cannot start FreeType");
        content::DesignTable table(argv[1]);
        for (const content::DesignRow& row : table.Rows())
        {
            FontSpec spec;
            spec.name = table.Cell(row, "name");
            spec.face = table.Cell(row, "face");
            // std::stoi throws on a non-numeric cell, and the catch below turns that into an error
            // exit.
            spec.px = std::stoi(table.Cell(row, "px"));
            spec.outline = std::stoi(table.Cell(row, "outline"));
            spec.shadow = std::stoi(table.Cell(row, "shadow"));
            spec.pageSize = std::stoi(table.Cell(row, "page"));
            spec.file = argv[1];
            spec.line = row.line;
            if (!faces.count(spec.face))
                Fail(argv[1], row.line, "no font file given for face \"" + spec.face + "\"");
            std::string fnt = BuildFont(library, spec, faces[spec.face], wanted, required, argv[3]);
            // The description is written after all of its page images have been written.
            content::WriteFile(std::string(argv[3]) + "/" + spec.name + ".fnt", fnt);
        }
        FT_Done_FreeType(library);
    }
    catch (const std::exception& error)
    {
        // Every failure, including FreeType and file errors, prints one line and exits with 1.
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
