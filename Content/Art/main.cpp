// gemhold_art <td folder> <contact sheet path>: draws the tower and enemy animation layouts into the
// game's data folder and a contact sheet of all of them for review.

#include "ContactSheet.h"
#include "SpriteArt.h"
#include "TowerArt.h"
#include "UnitArt.h"

#include <cairo.h>
#include <iostream>
#include <set>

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
    // The marks over units and towers are also gathered as groups of one layout, which the game
    // preloads with the unit and tower animations.
    art::LayoutBuilder parts("data/ui_parts");
    for (auto& sprite : art::BuildSpriteLayouts()) // bullets, spell casts and marks
    {
        static const std::set<std::string> kParts = {"mob_dot",  "mob_heal",   "disabletower",
                                                     "crystall", "enemy_spot", "spell_cast"};
        if (kParts.count(sprite.Name()))
            for (const auto& layer : sprite.Layers())
            {
                if (layer.image.Width() == 0)
                    parts.AddMark(sprite.Name() + "/" + layer.name, layer.x, layer.y);
                else
                    parts.AddFrame(sprite.Name() + "/" + layer.name, layer.image, layer.x, layer.y);
            }
        layouts.push_back(std::move(sprite));
    }
    layouts.push_back(std::move(parts));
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
