// gemhold_maps [--preview=<folder>] <td folder> <level xml>...: draws each level's map art from its
// compiled level file, and the build spots, shadows, loading image and side bars. With --preview, a
// picture of each map as it will look in play (ground, spots and decorations in depth order) is written
// for review.

#include "MapArt.h"
#include "PngWriter.h"
#include "SpotArt.h"

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace
{
void Blit(cairo_t* cr, const art::Canvas& c, double x, double y)
{
    cairo_set_source_surface(cr, c.Surface(), x, y);
    cairo_paint(cr);
}

bool WritePreview(const art::LayoutBuilder& map, const art::LayoutBuilder& spots, const std::string& spotName,
                  const art::LevelGeometry& level, const std::string& path)
{
    struct Entry
    {
        const art::Canvas* image;
        int x, y;
    };
    std::vector<Entry> entries;
    const art::Canvas* plot = nullptr;
    for (const auto& l : spots.Layers())
        if (l.name == spotName)
            plot = &l.image;
    for (const auto& s : level.spots)
        if (plot)
            entries.push_back({plot, int(s.x) - plot->Width() / 2, int(s.y) - plot->Height() / 2});
    const art::Canvas* ground = nullptr;
    for (const auto& l : map.Layers())
    {
        if (l.name == "ground")
            ground = &l.image;
        else if (l.image.Width() > 0)
            entries.push_back({&l.image, l.x, l.y});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b)
                     { return a.y + a.image->Height() < b.y + b.image->Height(); });
    art::Canvas out(1024, 768);
    cairo_t* cr = cairo_create(out.Surface());
    if (ground)
        Blit(cr, *ground, 0, 0);
    for (const Entry& e : entries)
        Blit(cr, *e.image, e.x, e.y);
    cairo_destroy(cr);
    return art::WritePng(out, path);
}
} // namespace

int main(int argc, char** argv)
{
    std::string preview;
    if (argc > 1 && std::string(argv[1]).rfind("--preview=", 0) == 0)
    {
        preview = std::string(argv[1]).substr(10);
        --argc;
        ++argv;
    }
    if (argc < 2)
    {
        std::cerr << "usage: gemhold_maps [--preview=<folder>] <td folder> <level xml>...\n";
        return 2;
    }
    const std::string td = argv[1];
    const art::LayoutBuilder spots = art::BuildSpotLayout();
    bool ok = spots.Write(td) && art::BuildShadowLayout().Write(td) && art::WriteScreenImages(td);
    for (int i = 2; i < argc; ++i)
    {
        // The episode comes from the file name, level_EE_LL.xml (counted from 1).
        int episode = 1, number = 1;
        const std::string stem = std::filesystem::path(argv[i]).stem().string();
        if (std::sscanf(stem.c_str(), "level_%d_%d", &episode, &number) != 2)
            episode = 1;
        art::LevelGeometry level;
        if (!art::ReadLevelGeometry(argv[i], level))
        {
            ok = false;
            continue;
        }
        const art::LayoutBuilder map = art::BuildMapLayout(level, episode - 1);
        ok = map.Write(td) && ok;
        if (!preview.empty())
            ok = WritePreview(map, spots, episode == 2 ? "spots/ws" : "spots/s", level,
                              preview + "/map_preview_" + stem.substr(6) + ".png") &&
                 ok;
    }
    return ok ? 0 : 1;
}
