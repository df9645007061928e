// The profile store, read from disk, then the typed reads the game makes at start.
#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"
#include "FuzzSupport.h"
#include "td/PlayerProgress.h"
#include "td/TDProgressProfile.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto path = fuzz::Scratch() / "profiles.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file::Profiles& store = file::Profiles::Instance();
    store.SetPath(base::FromUtf8(path.string()));
    store.Load();
    (void)store.List();
    (void)store.TakeWarning();
    {
        PlayerProgress progress;
        // Whatever the file says, the difficulty is one of the three and the purse is never in debt,
        // not even after a won level adds its gems.
        const int32_t mode = progress.GetMode();
        if (mode < 0 || mode > 2)
            std::abort();
        if (progress.GetGems() < 0)
            std::abort();
        LevelResult won;
        won.gems = 1000;
        progress.SaveLevelResult(0, 0, won);
        if (progress.GetGems() < 0)
            std::abort();
        (void)progress.GetLevelResult(0, 0);
        (void)progress.GetUpgradeLevel(1);
        (void)progress.IsTutorialAvailable();
        // The rules' view of the same store: open levels, locks, records.
        TDProgressProfile rules;
        (void)rules.OpenLevel(0);
        (void)rules.EpisodeLocked(1);
        (void)rules.BestScore(0, 0);
    }
    // A store set aside as damaged must not pile up across runs.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::Scratch()))
        std::filesystem::remove_all(entry.path());
    return 0;
}
