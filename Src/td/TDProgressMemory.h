/*
 * Implements TDProgress entirely in memory with public fields that can be set directly. A default
 * object is a player on normal difficulty with no gems, no records and the tutorial switched on.
 */
#pragma once
// Player progress kept in memory: a fresh player unless the fields are set.

#include "TDProgress.h"

#include <map>
#include <set>
#include <tuple>

class TDProgressMemory : public TDProgress
{
public:
    int Difficulty() const override { return mDifficulty; }
    void StartLevel(int episode, int level) override;
    bool IsSpotBought(const std::string& spot, int episode, int level) const override;
    void SetSpotBought(const std::string& spot, int episode, int level) override;
    int Gems() const override { return mGems; }
    void SetGems(int gems) override { mGems = gems; }
    int UpgradeLevel(int upgradeId) const override;
    void SetUpgradeLevel(int upgradeId, int level) override { mUpgrades[upgradeId] = level; }
    int TutorialParam(const std::string& name) const override;
    void SetTutorialParam(const std::string& name, int value) override { mTutorialParams[name] = value; }
    bool TutorialAvailable() const override { return mTutorialAvailable; }
    void SetTutorialAvailable(bool available) override { mTutorialAvailable = available; }
    int TutorialStep(int id) const override;
    void SetTutorialStep(int id, int state) override { mTutorialSteps[id] = state; }
    void SaveLevelResult(int episode, int level, const TDLevelResult& result) override;
    int HighestEpisode() const override;
    int HighestLevel() const override;
    std::pair<int, int> FurthestLevel() const override;
    std::optional<TDLevelResult> LevelRecord(int episode, int level) const override;
    void SetDifficulty(int difficulty) override { mDifficulty = difficulty; }
    std::u16string PlayerName() const override { return mName; }

    // A value of 1 is normal. It also selects which level records every query sees.
    int mDifficulty = 1;
    int mGems = 0;
    std::u16string mName;
    // Maps an upgrade id to its bought step. An absent id reads as -1.
    std::map<int, int> mUpgrades;
    std::map<std::string, int> mTutorialParams;
    bool mTutorialAvailable = true;
    // Maps a step id to its state. An absent id reads as 0.
    std::map<int, int> mTutorialSteps;
    // The difficulty is not part of the key, so a spot bought on one difficulty counts as bought
    // on all of them.
    std::set<std::tuple<std::string, int, int>> mBoughtSpots;
    // (episode, level, difficulty) -> result
    std::map<std::tuple<int, int, int>, TDLevelResult> mLevels;
};
