/*
 * Turns a canvas's premultiplied 32-bit pixels into straight-alpha RGBA bytes, spreads colour into
 * fully transparent pixels beside drawn ones, and hands the rows to libpng. WritePng runs
 * StraightRgba, then Bleed on the same buffer, then writes an 8-bit RGBA non-interlaced PNG at
 * compression level 6; Bleed only changes colour bytes, never alpha.
 */
#include "PngWriter.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace art
{
namespace
{
// Each pass fills one more ring, so colour reaches at most four pixels from the drawn edge.
constexpr int kBleedPasses = 4;

std::vector<uint8_t> StraightRgba(const Canvas& canvas)
{
    const int w = canvas.Width(), h = canvas.Height();
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
    {
        // Rows are read through the canvas stride, which can exceed the width times 4.
        const auto* row = reinterpret_cast<const uint32_t*>(canvas.Pixels() + y * canvas.Stride());
        for (int x = 0; x < w; ++x)
        {
            const uint32_t p = row[x];
            // Each 32-bit pixel holds alpha in the top byte with red, green and blue below it,
            // written out in that order.
            const uint32_t a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            o[3] = static_cast<uint8_t>(a);
            if (a == 0)
            {
                // Fully transparent pixels get black here; Bleed may recolour them afterwards.
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            // Rounded division undoes cairo's rounded premultiplication.
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
                // With v 64 and a 128, (16320 + 64) / 128 gives 128; results above 255 are capped.
                const uint32_t s = (v * 255 + a / 2) / a;
                o[c] = static_cast<uint8_t>(s > 255 ? 255 : s);
            }
        }
    }
    return out;
}

// Gives transparent pixels the average colour of their coloured neighbours, ring by ring.
void Bleed(std::vector<uint8_t>& rgba, int w, int h)
{
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = rgba[i * 4 + 3] > 0;
    std::vector<size_t> filled;
    for (int pass = 0; pass < kBleedPasses; ++pass)
    {
        filled.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (known[i])
                    continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        const size_t j = static_cast<size_t>(ny) * w + nx;
                        // Only pixels known before this pass count as neighbours; newly filled
                        // ones are marked after the pass, so each pass grows by exactly one ring.
                        if (!known[j])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += rgba[j * 4 + c];
                        ++n;
                    }
                if (n == 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                    rgba[i * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
                filled.push_back(i);
            }
        // A pass that fills nothing stops early, e.g. on a fully transparent or fully opaque
        // canvas.
        if (filled.empty())
            break;
        for (size_t i : filled)
            known[i] = 1;
    }
}
} // namespace

bool WritePng(const Canvas& canvas, const std::string& path)
{
    const int w = canvas.Width(), h = canvas.Height();
    std::vector<uint8_t> rgba = StraightRgba(canvas);
    Bleed(rgba, w, h);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this point, where both structs and the file are
    // released and false is returned.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The result of fclose is returned so a failed final flush counts as a failed write.
    return std::fclose(f) == 0;
}
} // namespace art
