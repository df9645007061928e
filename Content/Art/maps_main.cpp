// gemhold_maps <td folder> <level xml>...: draws each level's map art from its compiled level file,
// and the build spots, shadows, loading image and side bars.

#include "MapArt.h"
#include "SpotArt.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: gemhold_maps <td folder> <level xml>...\n";
        return 2;
    }
    const std::string td = argv[1];
    bool ok =
        art::BuildSpotLayout().Write(td) && art::BuildShadowLayout().Write(td) && art::WriteScreenImages(td);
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
        ok = art::BuildMapLayout(level, episode - 1).Write(td) && ok;
    }
    return ok ? 0 : 1;
}
