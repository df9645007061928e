// gemhold_icons <folder> <name>: writes the application icon in every hicolor size as
// <folder>/hicolor/<N>x<N>/apps/<name>.png (installed with the game, not read by it).

#include "IconArt.h"

#include <cairo.h>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_icons <folder> <name>\n";
        return 2;
    }
    const bool ok = extras::WriteIcons(argv[1], argv[2]);
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
