// gemhold_art <td folder> <contact sheet path>: draws the tower and enemy animation layouts into the
// game's data folder and a contact sheet of all of them for review.

#include "ContactSheet.h"
#include "SpriteArt.h"
#include "TowerArt.h"
#include "UnitArt.h"

#include <cairo.h>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: gemhold_art <td folder> <contact sheet png>\n";
        return 2;
    }
    const std::string td = argv[1];
    std::vector<art::LayoutBuilder> layouts;
    for (int tier = 0; tier < 3; ++tier)
        layouts.push_back(art::BuildUnitLayout(tier));
    for (int family = 0; family < art::kTowerFamilies; ++family)
        layouts.push_back(art::BuildTowerLayout(family));
    for (auto& sprite : art::BuildSpriteLayouts()) // bullets, spell casts and marks
        layouts.push_back(std::move(sprite));
    bool ok = true;
    std::vector<const art::LayoutBuilder*> all;
    for (const auto& l : layouts)
    {
        ok = l.Write(td) && ok;
        all.push_back(&l);
    }
    ok = art::WriteContactSheet(all, argv[2]) && ok;
    layouts.clear();
    cairo_debug_reset_static_data(); // release cairo's caches so leak checks see only our own memory
    return ok ? 0 : 1;
}
