/*
 * Keeps the profile in standard maps and sets, so every read is a lookup with a default: -1 for an
 * unbought upgrade, 0 for unknown tutorial params and steps, and none for a missing level record.
 * Level records carry the difficulty in their key, so each difficulty sees its own set.
 */
#include "TDProgressMemory.h"

#include "LevelResult.h"

#include <algorithm>

void TDProgressMemory::StartLevel(int episode, int level)
{
    // try_emplace leaves an existing record untouched, so restarting a level keeps its score and
    // stars. A new record has mode set to the difficulty.
    mLevels.try_emplace({episode, level, mDifficulty}, TDLevelResult{0, 0, 0, 0, 0, 0, mDifficulty});
}

bool TDProgressMemory::IsSpotBought(const std::string& spot, int episode, int level) const
{
    return mBoughtSpots.count({spot, episode, level}) != 0;
}

void TDProgressMemory::SetSpotBought(const std::string& spot, int episode, int level)
{
    mBoughtSpots.insert({spot, episode, level});
}

int TDProgressMemory::UpgradeLevel(int upgradeId) const
{
    auto it = mUpgrades.find(upgradeId);
    return it == mUpgrades.end() ? -1 : it->second;
}

int TDProgressMemory::TutorialParam(const std::string& name) const
{
    auto it = mTutorialParams.find(name);
    return it == mTutorialParams.end() ? 0 : it->second;
}

int TDProgressMemory::TutorialStep(int id) const
{
    auto it = mTutorialSteps.find(id);
    return it == mTutorialSteps.end() ? 0 : it->second;
}

void TDProgressMemory::SaveLevelResult(int episode, int level, const TDLevelResult& result)
{
    // The first save stores the result as given, except that high is computed with LevelScore.
    auto [it, inserted] = mLevels.try_emplace({episode, level, mDifficulty}, result);
    if (inserted)
    {
        it->second.high = LevelScore(result.kills, result.combo, result.healthBonus);
        return;
    }
    // Later saves overwrite the latest run's fields but keep the best high and stars. For example,
    // stored stars 3 and new stars 1 stay at 3.
    TDLevelResult& stored = it->second;
    stored.combo = result.combo;
    stored.kills = result.kills;
    stored.healthBonus = result.healthBonus;
    stored.gems = result.gems;
    stored.mode = result.mode;
    stored.high = std::max(stored.high, LevelScore(result.kills, result.combo, result.healthBonus));
    stored.stars = std::max(stored.stars, result.stars);
}

int TDProgressMemory::HighestEpisode() const
{
    // Returns 0 both when there are no records and when the highest index is 0.
    int e = 0;
    for (const auto& [key, result] : mLevels)
        if (std::get<2>(key) == mDifficulty)
            e = std::max(e, std::get<0>(key));
    return e;
}

int TDProgressMemory::HighestLevel() const
{
    int l = 0;
    for (const auto& [key, result] : mLevels)
        if (std::get<2>(key) == mDifficulty)
            l = std::max(l, std::get<1>(key));
    return l;
}

std::pair<int, int> TDProgressMemory::FurthestLevel() const
{
    // The records sort by (episode, level, difficulty): the last one of this difficulty is the furthest.
    for (auto it = mLevels.rbegin(); it != mLevels.rend(); ++it)
        if (std::get<2>(it->first) == mDifficulty)
            return {std::get<0>(it->first), std::get<1>(it->first)};
    return {0, 0};
}

std::optional<TDLevelResult> TDProgressMemory::LevelRecord(int episode, int level) const
{
    auto it = mLevels.find({episode, level, mDifficulty});
    if (it == mLevels.end())
        return std::nullopt;
    return it->second;
}
