#include "td/TDUnlocks.h"
#include "td/TDProgressMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{
// Ids by level: 100 from the start, 101 at level 2 of the first episode, 200 on entering the second
// episode, 201 at its level 2, everything from its level 3 on. The first episode's level 20 is listed
// so that the highest level of any episode has an entry of its own in the second.
const char* kUnlocks = "0;0;100\n"
                       "0;1;101\n"
                       "0;19;\n"
                       "1;0;200\n"
                       "1;1;201\n"
                       "1;2;-1\n"
                       "1;19;\n";

struct UnlockCase
{
    const char* what;
    std::vector<std::tuple<int, int, int>> records; // (episode, level, difficulty), indexes from 0
    int id;
    bool unlocked;
};

TEST(TDUnlocksTest, TheFurthestLevelOfTheCurrentDifficultyDecides)
{
    const std::vector<UnlockCase> cases = {
        {"fresh player: the first level's list", {}, 100, true},
        {"fresh player: nothing of level 2 yet", {}, 101, false},
        {"first episode, level 2", {{0, 0, 1}, {0, 1, 1}}, 101, true},
        {"second episode's ids wait for it", {{0, 0, 1}, {0, 1, 1}}, 200, false},
        {"entering the second episode", {{0, 0, 1}, {0, 19, 1}, {1, 0, 1}}, 200, true},
        // The highest level of any episode (19) must not pair with the second episode.
        {"second episode's level 2 is not reached by the first's level 20",
         {{0, 0, 1}, {0, 19, 1}, {1, 0, 1}},
         201,
         false},
        {"-1 opens every id", {{0, 19, 1}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1}}, 987654, true},
        {"what came before stays", {{0, 19, 1}, {1, 0, 1}, {1, 1, 1}}, 101, true},
        {"records of another difficulty do not count", {{0, 1, 0}, {1, 0, 2}}, 101, false},
        {"a level after -1 keeps everything open", {{1, 19, 1}}, 5, true},
        {"an episode replayed from its start after a later one", {{1, 1, 1}, {0, 0, 1}}, 201, true},
    };
    TDUnlocks unlocks;
    unlocks.Parse(kUnlocks);
    for (const UnlockCase& c : cases)
    {
        TDProgressMemory progress;
        progress.mDifficulty = 1;
        for (auto [episode, level, difficulty] : c.records)
            progress.mLevels[{episode, level, difficulty}] = TDLevelResult{};
        EXPECT_EQ(unlocks.IsUnlocked(c.id, progress), c.unlocked) << c.what;
    }
}

TEST(TDUnlocksTest, AMissingPairUnlocksNothingAndTheNewIdsAreTheLinesOwn)
{
    TDUnlocks unlocks;
    unlocks.Parse(kUnlocks);
    EXPECT_FALSE(unlocks.IsUnlockedAt(100, 0, 5)); // not in the file
    EXPECT_FALSE(unlocks.IsUnlockedAt(100, 2, 0));
    EXPECT_TRUE(unlocks.IsUnlockedAt(100, 1, 19)); // the running list carries on
    EXPECT_EQ(unlocks.NewUnlocks(1, 0), std::vector<int>{200});
    EXPECT_TRUE(unlocks.NewUnlocks(0, 19).empty());

    // The first two fields may be left out: they keep the previous line's values.
    unlocks.Parse("0;3;7\n;;8\n;4;9\n");
    EXPECT_TRUE(unlocks.IsUnlockedAt(8, 0, 3));
    EXPECT_FALSE(unlocks.IsUnlockedAt(9, 0, 3));
    EXPECT_TRUE(unlocks.IsUnlockedAt(7, 0, 4));
}
} // namespace
