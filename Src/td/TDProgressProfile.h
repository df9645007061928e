/*
 * Forwards every TDProgress call to one PlayerProgress member, mostly inline, with difficulty
 * mapped onto the profile's mode. Profile and Progress hand out that same member, so screens that
 * edit the profile and the level session work on one shared state.
 */
#pragma once
// The player's progress kept in the profiles file, through PlayerProgress.

#include "PlayerProgress.h"
#include "TDProgress.h"

class TDProgressProfile : public TDProgress
{
public:
    // The difficulty is the profile's mode. SetDifficulty below writes the same value.
    int Difficulty() const override { return mProgress.GetMode(); }
    void StartLevel(int episode, int level) override { mProgress.StartLevel(episode, level); }
    bool IsSpotBought(const std::string& spot, int episode, int level) const override;
    void SetSpotBought(const std::string& spot, int episode, int level) override;
    int Gems() const override { return mProgress.GetGems(); }
    void SetGems(int gems) override { mProgress.SetGems(gems); }
    int UpgradeLevel(int upgradeId) const override { return mProgress.GetUpgradeLevel(upgradeId); }
    void SetUpgradeLevel(int upgradeId, int level) override { mProgress.SetUpgradeLevel(upgradeId, level); }
    int TutorialParam(const std::string& name) const override;
    void SetTutorialParam(const std::string& name, int value) override;
    bool TutorialAvailable() const override { return mProgress.IsTutorialAvailable(); }
    void SetTutorialAvailable(bool available) override { mProgress.SetTutorialAvailable(available); }
    int TutorialStep(int id) const override { return mProgress.GetTutorialStep(id); }
    void SetTutorialStep(int id, int state) override { mProgress.SetTutorialStep(id, state); }
    void SaveLevelResult(int episode, int level, const TDLevelResult& result) override;
    // Highest episode and level are taken separately by the profile, so they may come from
    // different episodes.
    int HighestEpisode() const override { return mProgress.GetMaxEpisode(); }
    int HighestLevel() const override { return mProgress.GetMaxLevel(); }
    std::pair<int, int> FurthestLevel() const override { return mProgress.GetFurthestLevel(); }
    void SetKnown(int startGems, const std::vector<int>& upgradeIds) override;
    std::optional<TDLevelResult> LevelRecord(int episode, int level) const override;
    void SetDifficulty(int difficulty) override { mProgress.SetMode(difficulty); }
    std::u16string PlayerName() const override { return mProgress.GetName(); }

    // Returns the address of the member, which is valid only for as long as this object lives.
    PlayerProgress* Profile() override { return &mProgress; }
    // Gives non-virtual access to the same member for code that holds the concrete type.
    PlayerProgress& Progress() { return mProgress; }

private:
    // PlayerProgress creates missing elements on reads, so its getters are not const.
    mutable PlayerProgress mProgress;
};
