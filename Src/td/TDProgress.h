#pragma once
// What the level session reads from and writes to the player's profile. The game implements it
// over its profiles; `TDProgressMemory` keeps it in memory for the runner and the tests.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TDLevelResult
{
    int kills = 0;
    int combo = 0;
    int healthBonus = 0;
    int stars = 0;
    int gems = 0;
    int high = 0;
    int mode = 0;
};

class PlayerProgress;

class TDProgress
{
public:
    virtual ~TDProgress() = default;
    virtual int Difficulty() const = 0;
    // Records that a level (indexes from 0) was started.
    virtual void StartLevel(int episode, int level) = 0;
    virtual bool IsSpotBought(const std::string& spot, int episode, int level) const = 0;
    virtual void SetSpotBought(const std::string& spot, int episode, int level) = 0;
    virtual int Gems() const = 0;
    virtual void SetGems(int gems) = 0;
    // The bought step of an upgrade: -1 not bought, 0 the first step, ...
    virtual int UpgradeLevel(int upgradeId) const = 0;
    virtual void SetUpgradeLevel(int upgradeId, int level) = 0;
    virtual int TutorialParam(const std::string& name) const = 0;
    virtual void SetTutorialParam(const std::string& name, int value) = 0;
    // The tutorial's switch (on for a new player) and the state of its steps: 0 inactive, 1 active,
    // 2 complete (0 for a step never seen).
    virtual bool TutorialAvailable() const = 0;
    virtual void SetTutorialAvailable(bool available) = 0;
    virtual int TutorialStep(int id) const = 0;
    virtual void SetTutorialStep(int id, int state) = 0;
    virtual void SaveLevelResult(int episode, int level, const TDLevelResult& result) = 0;
    // Highest episode index and highest level index among the level records of the current
    // difficulty (0 when there are none), taken apart: the level may come from another episode.
    virtual int HighestEpisode() const = 0;
    virtual int HighestLevel() const = 0;
    // The latest (episode, level) in campaign order among the records of the current difficulty,
    // (0, 0) when there are none; it decides what is unlocked. Cheap: asked while a level runs.
    virtual std::pair<int, int> FurthestLevel() const = 0;
    // What the session knows that a fresh profile needs: the setup sheet's start gems and every
    // upgrade id of the upgrade table.
    virtual void SetKnown(int startGems, const std::vector<int>& upgradeIds) {}
    // The record of a level (indexes from 0) at the current difficulty; none when it was never started.
    virtual std::optional<TDLevelResult> LevelRecord(int episode, int level) const = 0;
    // Stores the difficulty (0 easy, 1 normal, 2 hard) that records and new levels use.
    virtual void SetDifficulty(int difficulty) = 0;
    // The name the menus greet; empty for an unnamed player.
    virtual std::u16string PlayerName() const { return {}; }
    // The profile store's view of the current player, for the profile screens and the options; null
    // where progress is not kept in profiles.
    virtual PlayerProgress* Profile() { return nullptr; }

    // The furthest level (0..19) of an episode that may be started: the run of records from the first
    // level without a gap, up to and including the one after the last starred record.
    int OpenLevel(int episode) const;
    // The stored best score of a level at the current difficulty; none before it has a score (starting
    // a level already makes its record, with every value 0).
    std::optional<int> BestScore(int episode, int level) const;
    // An episode is locked until a record exists in it or in a later one, or a record reaches the
    // last level of any episode.
    bool EpisodeLocked(int episode) const;

    static constexpr int kLastLevel = 19;
};
