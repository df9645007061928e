#include "IconArt.h"

#include "LogoArt.h"
#include "Painter.h"
#include "PngWriter.h"

#include <filesystem>
#include <iostream>

namespace extras
{
namespace
{
// Drawn in a 512-unit square and scaled to the icon's size.
constexpr double kDesign = 512.0;
} // namespace

art::Canvas DrawIcon(int size)
{
    art::Canvas canvas(size, size);
    art::Painter p(canvas);
    cairo_t* cr = p.Cr();
    p.Scale(size / kDesign, size / kDesign);

    // The tile: the logo's night sky in a rounded square that fills the icon with a small margin,
    // everything after it clipped to the tile.
    const art::PathFn tile = art::RoundRect(16, 16, kDesign - 32, kDesign - 32, 96);
    tile(cr);
    cairo_pattern_t* sky = cairo_pattern_create_radial(256, 230, 20, 256, 256, 330);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.24, 0.22, 0.48);
    cairo_pattern_add_color_stop_rgb(sky, 0.5, 0.10, 0.11, 0.27);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.03, 0.04, 0.10);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_save(cr);
    cairo_clip(cr);
    DrawGem(p, 256, 212, 330);
    cairo_restore(cr);

    // A thin light rim keeps the tile apart from a dark panel.
    p.Stroke(tile, art::Hex(0xe2c8ff), 10.0, 0.55);
    return canvas;
}

bool WriteIcons(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    bool ok = true;
    for (int size : kIconSizes)
    {
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = fs::path(folder) / "hicolor" / box / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const fs::path file = dir / (name + ".png");
        if (!art::WritePng(DrawIcon(size), file.string()))
        {
            std::cerr << "gemhold_extras: cannot write the icon " << file.string() << "\n";
            ok = false;
        }
    }
    return ok;
}
} // namespace extras
