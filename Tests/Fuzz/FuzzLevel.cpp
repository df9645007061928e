// A level file, loaded and checked by the level session over the small test sheets.
#include "FuzzSupport.h"
#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDLog.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TDMap* map = []
    {
        TDSetLogEnabled(false);
        const auto& root = fuzz::Scratch();
        std::filesystem::create_directories(root / "td");
        for (const auto& entry : std::filesystem::directory_iterator(GEMHOLD_FUZZ_SHEETS))
            if (entry.path().extension() == ".csv")
                std::filesystem::copy_file(entry.path(), root / "td" / entry.path().filename());
        TDDataFiles::SetRoot(root.string());
        static TDProgressMemory progress;
        return new TDMap(progress, nullptr, TDArtLoader::Load());
    }();
    std::ofstream(fuzz::Scratch() / "td" / "level_01_01.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (map->StartLevel(0, 0))
        for (int i = 0; i < 20; ++i) // a few steps: spawning and walking read what was loaded
        {
            map->Update(0.25f);
            // A unit dies or leaks once: the counts never exceed what was spawned.
            if (map->UnitsKilled() + map->Stats().mLeaked > map->UnitsSpawned())
                std::abort();
        }
    return 0;
}
