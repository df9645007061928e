#include "TDProgress.h"

int TDProgress::OpenLevel(int episode) const
{
    int count = 0;
    while (count <= kLastLevel && LevelRecord(episode, count))
        ++count;
    if (count == 0)
        return 0;
    if (count > kLastLevel)
        return kLastLevel;
    return LevelRecord(episode, count - 1)->stars >= 1 ? count : count - 1;
}

bool TDProgress::EpisodeLocked(int episode) const
{
    return HighestEpisode() < episode && HighestLevel() < kLastLevel;
}

std::optional<int> TDProgress::BestScore(int episode, int level) const
{
    std::optional<TDLevelResult> record = LevelRecord(episode, level);
    if (!record || record->high <= 0)
        return std::nullopt;
    return record->high;
}
