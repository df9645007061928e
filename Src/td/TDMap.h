#pragma once
// The level session: owns the map, sheets, waves, towers, bullets, modifiers and drops of the
// running level, steps the simulation in its fixed order and keeps money, lives and results.
// It needs no window, renderer or audio device; the world around it listens through TDListener.

#include "SheetDatabase.h"
#include "TDBulletList.h"
#include "TDCrystallSpecial.h"
#include "TDLevelArt.h"
#include "TDLevelMap.h"
#include "TDLevelStats.h"
#include "TDListener.h"
#include "TDModifier.h"
#include "TDSpellTable.h"
#include "TDTower.h"
#include "TDUnit.h"
#include "TDUnlocks.h"
#include "TDUpgrades.h"
#include "TDWaves.h"
#include "TDWorld.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TDProgress;

class TDMap : public TDWorld
{
public:
    enum class ScreenState
    {
        BeforeFirstLevel = -1,
        Playing = 0,
        Won = 1,
        Lost = 2,
        Starting = 3,
    };
    enum class Result
    {
        NoResult = 0,
        Defeat = 1,
        Victory = 2,
    };
    // The enumerators stay reachable as TDMap::Playing, TDMap::Victory, ... without turning into ints.
    using enum ScreenState;
    using enum Result;
    static constexpr int kSpellButtons = 5;

    // Reads the upgrades, unlocks, spells and sound tags. `art` is what the rules take from the
    // pictures (TDArtLoader measures it); without it spots and markers have no size and no sheet row
    // has animations.
    TDMap(TDProgress& progress, TDListener* listener = nullptr, TDLevelArt art = {});
    ~TDMap() override;

    // "td/level_EE_LL.xml" for indexes counted from 0.
    static std::string LevelFileName(int episode, int level);
    // Starts a level (indexes from 0): restarts the session, loads the file, records it in the profile.
    // False when the level cannot be played: the session then stays in Starting, never reaches a
    // result, and LoadError() says why.
    bool StartLevel(int episode, int level);
    bool RestartLevel();
    // Reads a level file and checks that it can be played; false (with LoadError()) when it is
    // missing, malformed, has no waves, or its waves name spawn points, routes or units that do not exist.
    bool LoadLevel(const std::string& path);
    // Why the last level could not be played; empty after a good load.
    const std::string& LoadError() const { return mLoadError; }
    const TDLevelArt& Art() const { return mArt; }
    void Update(float dt);

    // Player commands. Each returns whether it changed anything.
    TDTower* BuildTower(int recordId, TDSpot& spot);
    bool UpgradeTower(TDTower& tower, int levelId);
    void SellTower(TDTower& tower);
    // The gold SellTower pays for this tower.
    int SellValue(const TDTower& tower) const;
    // The tower menu's upgrade item: a tier step while the tower has tiers left, otherwise the
    // upgrade to `levelId`, offered only when that level follows the current one.
    bool ChooseUpgrade(TDTower& tower, int levelId);
    bool BuySpot(TDSpot& spot);
    bool CastSpell(int button, float x, float y);
    bool ForceWave();
    bool CollectDropAt(float x, float y);
    void SetSpeed(float speed);

    // Game events.
    void OnVictory();
    void OnDefeat();
    // The level's end, either way: gems left lying are collected, and the one result is stored.
    void EndLevel();
    void OnUnitReachedGoal(TDUnit& unit) override;
    void OnUnitKilled(TDUnit& unit, int gold) override;
    void OnIncome(int gold) override;
    void OnUnitRemoved(TDUnit& unit);
    // The spawn set-up of a new unit; false when it cannot walk (no route).
    bool SpawnAt(TDUnit& unit, const TDPoint& point);

    // Services for the simulation objects (TDWorld).
    void PlaySound(const std::string& tag) override;
    void Tutorial(const std::string& event) override;
    void Effect(const std::string& name, TDVec2 pos) override;
    void Popup(int kind, const std::string& text, TDVec2 pos) override;
    const SheetRecord* FindRecord(int id) const override { return mSheets.FindRecord(id); }
    SheetRecord UpgradedRecord(const SheetRecord& record) const override;
    float GoldBonus() const override { return mGoldBonus; }
    const TDLevelMap& LevelMap() const override { return mMap; }
    const std::vector<std::unique_ptr<TDUnit>>& Units() const override { return mWaves.mUnits; }
    std::vector<TDUnit*> UnitsInRadius(float x, float y, float diameter) const override
    {
        return mWaves.UnitsInRadius(x, y, diameter);
    }
    const std::vector<std::unique_ptr<TDTower>>& Towers() const override { return mTowers; }
    const TDUnit* Focus() const override { return mFocus; }
    float LastStep() const override { return mLastDt; }
    TDUnit* SpawnUnit(TDWaveUnit& record, const TDPoint& point) override
    {
        return mWaves.SpawnUnit(record, point);
    }
    void AddBullet(std::unique_ptr<TDBullet> bullet) override { mBullets.Add(std::move(bullet)); }
    float UnitMaxHealth(const SheetRecord& level) const override;
    void AddAreaModifier(std::unique_ptr<TDModifier> modifier) override;

    // Shop steps of a tower type (the per-step bonus of ApplyToTower).
    void ApplyToTower(TDTower& tower);
    // The strength, cooldown and r a tower of this level gains from the bought shop steps, as
    // ApplyToTower adds them (its cooldown is taken off the level's).
    SheetRecord ShopBonus(const SheetRecord& level) const;
    float DifficultyFactor() const;
    void SortTowers();
    void AddDrop(TDVec2 from);
    void CollectDrop(TDCrystallSpecial& drop);
    TDTower* TowerOn(const TDSpot& spot) const;
    float SpellCooldown(int button) const { return mSpellCooldowns[button]; }
    void ResetSpellCooldowns();
    int Score() const;
    int Stars() const;

    // The session's state, read-only; it changes through the commands and the game events.
    float GameTime() const { return mGameTime; }
    Result Outcome() const { return mResult; }
    ScreenState State() const { return mState; }
    int Difficulty() const { return mDifficulty; } // 0 easy, 1 normal, 2 hard
    float DropOverride() const { return mDropOverride; }
    float Speed() const { return mSpeed; }
    int Episode() const { return mEpisode; } // indexes from 0
    int Level() const { return mLevel; }
    float BudgetBonus() const { return mBudgetBonus; }
    int ExtraLives() const { return mExtraLives; }
    float SellRatio() const { return mSellRatio; }
    int Budget() const { return mBudget; }
    int ArmedSpell() const { return mArmedSpell; } // the spell button waiting for a target, -1 none
    float Lives() const { return mLives; }
    float MaxLives() const { return mMaxLives; }
    int UnitsSpawned() const { return mUnitsSpawned; }
    int UnitsKilled() const { return mUnitsKilled; }

    // Player commands without a result: the spell button whose target the next click picks (-1 none),
    // the unit every tower shoots first (null none).
    void ArmSpell(int button) { mArmedSpell = button; }
    void SetFocus(TDUnit* unit) { mFocus = unit; }
    // The tutorial's gem drop chance for the level (1 drops a gem at the corner for every kill).
    void SetDropOverride(float chance) { mDropOverride = chance; }
    // Counts a unit that entered the map.
    void OnUnitSpawned() { ++mUnitsSpawned; }
    // Gold given from outside play: the tutorial's gifts and the cheat key.
    void GiveMoney(int gold) { mStats.AddMoney(gold); }
    // The level's gem counter follows the profile's purse when the shop or the tutorial changes it.
    void SetGems(int gems) { mStats.mGems = gems; }

    // Setting up a state directly, for tests, benchmarks and the cheat keys; play never calls these.
    void SetUpLives(float lives, float maxLives)
    {
        mLives = lives;
        mMaxLives = maxLives;
    }
    void SetUpState(ScreenState state) { mState = state; }
    void SetUpResult(Result result) { mResult = result; }
    void SetUpMoney(int gold) { mStats.mMoney = gold; }
    // The waves as they are, to lay out waves by hand.
    TDWaves& SetUpWaves() { return mWaves; }
    // Steps the bullets alone, without units or towers moving.
    void SetUpStepBullets(float dt) { mBullets.UpdateAll(dt); }

    // The objects of the running level and the tables it plays by, read-only.
    const TDWaves& Waves() const { return mWaves; }
    const TDBulletList& Bullets() const { return mBullets; }
    const std::vector<std::unique_ptr<TDModifier>>& AreaModifiers() const { return mAreaModifiers; }
    const std::vector<std::unique_ptr<TDCrystallSpecial>>& Drops() const { return mDrops; }
    const TDLevelStats& Stats() const { return mStats; }
    const SheetDatabase& Sheets() const { return mSheets; }
    const TDUpgrades& Upgrades() const { return mUpgrades; }
    const TDUnlocks& Unlocks() const { return mUnlocks; }
    const TDSpellTable& Spells() const { return mSpells; }
    const TDProgress& Progress() const { return mProgress; }

private:
    TDLevelMap mMap;
    TDWaves mWaves;
    TDBulletList mBullets;
    std::vector<std::unique_ptr<TDTower>> mTowers;
    std::vector<std::unique_ptr<TDModifier>> mAreaModifiers;
    std::vector<std::unique_ptr<TDCrystallSpecial>> mDrops;
    TDLevelStats mStats;
    SheetDatabase mSheets;
    TDUpgrades mUpgrades;
    TDUnlocks mUnlocks;
    TDSpellTable mSpells;
    TDProgress& mProgress;

    float mGameTime = 0.0f;
    Result mResult = NoResult;
    int mDifficulty = 1;
    float mDropOverride = 0.0f;
    float mLastDt = 0.0f;
    float mSpeed = 1.0f;
    ScreenState mState = BeforeFirstLevel;
    int mEpisode = 0;
    int mLevel = 0;
    float mGoldBonus = 0.0f;
    float mBudgetBonus = 0.0f;
    int mExtraLives = 0;
    float mSellRatio = 0.0f;
    int mBudget = 0;
    TDUnit* mFocus = nullptr;
    int mArmedSpell = -1;
    float mLives = 0.0f;
    float mMaxLives = 0.0f;
    // Counters for reports: units that entered the map and units that died of damage.
    int mUnitsSpawned = 0;
    int mUnitsKilled = 0;

    void ClearLevel();
    bool Refuse(const std::string& reason);
    // The reason the loaded level cannot be played, or empty.
    std::string CheckPlayable() const;
    // The bought shop steps of a tower type. Each tower asks every step, so they are read once per
    // level start: the shop and the unlocks change only between levels.
    const std::vector<TDStepValues>& ShopSteps(int typeId) const;

    TDListener* mListener;
    TDListener mSilent;
    TDLevelArt mArt;
    std::string mLevelPath;
    std::string mLoadError;
    float mSpellCooldowns[kSpellButtons] = {};
    mutable std::unordered_map<int, std::vector<TDStepValues>> mShopSteps;
};
