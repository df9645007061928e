// gemhold_extras <bin folder> <display font file>: writes the engine configuration "data/game.xml"
// with the dialog animations it names, the splash logo "logo/" and the default shot image
// "td/data/shot1.png" into the game's folder.

#include "DialogAnims.h"
#include "LogoArt.h"
#include "PngWriter.h"
#include "ShotArt.h"

#include <cairo.h>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_extras <bin folder> <display font file>\n";
        return 2;
    }
    const std::string bin = argv[1];
    bool ok = extras::WriteGameConfig(bin);
    ok = extras::WriteLogo(bin, argv[2]) && ok;
    const std::filesystem::path shot = std::filesystem::path(bin) / "td/data/shot1.png";
    std::error_code ec;
    std::filesystem::create_directories(shot.parent_path(), ec);
    if (!art::WritePng(extras::DrawShot(), shot.string()))
    {
        std::cerr << "gemhold_extras: cannot write " << shot.string() << "\n";
        ok = false;
    }
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
