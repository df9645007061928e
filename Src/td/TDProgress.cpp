/*
 * Derives unlock state from stored level records.
 */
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
    // For example, with records for levels 0 to 4, the result is 5 if level 4 has a star and 4
    // otherwise.
    return LevelRecord(episode, count - 1)->stars >= 1 ? count : count - 1;
}

bool TDProgress::EpisodeLocked(int episode) const
{
    return HighestEpisode() < episode && HighestLevel() < kLastLevel;
}
