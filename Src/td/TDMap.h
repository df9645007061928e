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
#include "TDView.h"
#include "TDWaves.h"
#include "TDWorld.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TDProgress;

class TDMap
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
    // The spell cast at once from its button, without aim (the tower boost).
    static constexpr int kInstantSpell = 4;

    // Reads the upgrades, unlocks, spells and sound tags. `art` is what the rules take from the
    // pictures (TDArtLoader measures it); with an empty one spots and markers have no size and no
    // sheet row has animations.
    TDMap(TDProgress& progress, TDListener* listener, TDLevelArt art);
    ~TDMap();
    TDMap(const TDMap&) = delete;
    TDMap& operator=(const TDMap&) = delete;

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

    // Player commands. Each returns whether it changed anything. The objects they name come from
    // the read-only view; the session acts on its own object of the same identity.
    const TDTower* BuildTower(int recordId, const TDSpot& spot);
    bool UpgradeTower(const TDTower& tower, int levelId);
    void SellTower(const TDTower& tower);
    // The gold SellTower pays for this tower.
    int SellValue(const TDTower& tower) const;
    // The tower menu's upgrade item: a tier step while the tower has tiers left, otherwise the
    // upgrade to `levelId`, offered only when that level follows the current one.
    bool ChooseUpgrade(const TDTower& tower, int levelId);
    bool BuySpot(const TDSpot& spot);
    bool CastSpell(int button, float x, float y);
    // Calls the next group early with its reward; the first group of a level that waits for its
    // call comes at once, without a reward (the "start" on its marker).
    bool ForceWave();
    bool CollectDropAt(float x, float y);
    void SetSpeed(float speed);

    // Feedback for the world around the session; none of it changes the rules' state.
    void PlaySound(const std::string& tag);
    void Tutorial(const std::string& event);
    void Effect(const std::string& name, TDVec2 pos);
    void Popup(int kind, const std::string& text, TDVec2 pos);

    // The level's data, as the objects on the field read it.
    const SheetRecord* FindRecord(int id) const { return mSheets.FindRecord(id); }
    // A record copy with the bought shop upgrades applied.
    SheetRecord UpgradedRecord(const SheetRecord& record) const;
    // The share of a unit's cost paid on top when it is killed (the shop's gold bonus).
    float GoldBonus() const { return mGoldBonus; }
    const TDLevelMap& LevelMap() const { return mMap; }
    // The health a unit of this level record starts with at the level's difficulty.
    float UnitMaxHealth(const SheetRecord& level) const;
    // The strength, cooldown and r a tower of this level gains from the bought shop steps (its
    // cooldown is taken off the level's).
    SheetRecord ShopBonus(const SheetRecord& level) const;
    float DifficultyFactor() const;
    const TDTower* TowerOn(const TDSpot& spot) const;
    std::vector<const TDUnit*> UnitsInRadius(float x, float y, float diameter) const
    {
        return mWaves.UnitsInRadius(x, y, diameter);
    }
    // The unit the player picked as every tower's first target; null when none.
    const TDUnit* Focus() const { return mFocus; }
    // The length of the last step, in game seconds.
    float LastStep() const { return mLastDt; }
    float SpellCooldown(int button) const { return mSpellCooldowns[button]; }
    void ResetSpellCooldowns();
    int Score() const;
    int Stars() const;

    // The session's state, read-only; it changes through the commands and the simulation.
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
    // the unit every tower shoots first (null, or a unit no longer on the field, for none).
    void ArmSpell(int button) { mArmedSpell = button; }
    void SetFocus(const TDUnit* unit);
    // Whether the first group of every level started from now on waits for the player's call (the
    // game) or comes after its countdown (runs without a player). Off by default.
    void SetFirstWaveWaits(bool wait) { mWaves.SetFirstGroupWaits(wait); }
    // The tutorial holds the countdown to the next group while a hint asks for an action.
    void SetWavesHeld(bool held) { mWaves.SetHeld(held); }
    // The tutorial's gem drop chance for the level (1 drops a gem at the corner for every kill).
    void SetDropOverride(float chance) { mDropOverride = chance; }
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
    // Ends the running level at once with a victory or a defeat, as the last wave or the last life would.
    void SetUpEnd(Result result);
    // The waves as they are, to lay out waves by hand.
    TDWaves& SetUpWaves() { return mWaves; }
    // The session as the objects on the field see it, to put objects there or drive one by hand.
    TDWorld& SetUpWorld();
    // Steps the bullets alone, without units or towers moving.
    void SetUpStepBullets(float dt) { mBullets.UpdateAll(dt); }
    // Opens a build spot without taking its price.
    void SetUpOpenSpot(const TDSpot& spot);
    // Puts the boosting towers first now, as the next build or upgrade would.
    void SetUpSortTowers() { SortTowers(); }
    // Makes the bullets, the towers and the focus let go of a unit, as when it leaves the field,
    // while it stays in the list.
    void SetUpUnitRemoved(const TDUnit& unit);

    // The objects of the running level and the tables it plays by, read-only.
    TDView<TDUnit> Units() const { return mWaves.Units(); }
    TDView<TDTower> Towers() const { return mTowers; }
    const TDWaves& Waves() const { return mWaves; }
    const TDBulletList& Bullets() const { return mBullets; }
    TDView<TDModifier> AreaModifiers() const { return mAreaModifiers; }
    TDView<TDCrystallSpecial> Drops() const { return mDrops; }
    const TDLevelStats& Stats() const { return mStats; }
    const SheetDatabase& Sheets() const { return mSheets; }
    const TDUpgrades& Upgrades() const { return mUpgrades; }
    const TDUnlocks& Unlocks() const { return mUnlocks; }
    const TDSpellTable& Spells() const { return mSpells; }
    const TDProgress& Progress() const { return mProgress; }

private:
    // The session as units, towers, bullets, spells, modifiers, gems and the waves see it: the
    // only way to the mutable objects and to the events the simulation raises.
    class Host;
    std::unique_ptr<Host> mHost;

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

    // Events only the simulation raises (through Host).
    void OnVictory();
    void OnDefeat();
    // The level's end, either way: gems left lying are collected, and the one result is stored.
    void EndLevel();
    void OnUnitReachedGoal(TDUnit& unit);
    void OnUnitKilled(TDUnit& unit, int gold);
    void OnIncome(int gold);
    void OnUnitRemoved(TDUnit& unit);
    bool SpawnAt(TDUnit& unit, const TDPoint& point);
    void OnUnitSpawned() { ++mUnitsSpawned; }
    void AddAreaModifier(std::unique_ptr<TDModifier> modifier);
    void AddDrop(TDVec2 from);
    void CollectDrop(TDCrystallSpecial& drop);
    // Shop steps of a tower type (the per-step bonus of ShopBonus).
    void ApplyToTower(TDTower& tower);
    // Towers that boost others step first.
    void SortTowers();
    // The session's own object behind one from the read-only view; null when it is not on the field.
    TDTower* Mutable(const TDTower& tower);
    TDSpot* Mutable(const TDSpot& spot);
    TDUnit* Mutable(const TDUnit& unit);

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
