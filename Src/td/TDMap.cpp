/*
 * Runs one level session. It loads the level file and sheets, owns towers, bullets, area modifiers
 * and gem drops (units through TDWaves), steps them in a fixed order, and turns player actions
 * into money, gem and profile changes. The private Host implements TDWavesHost and is the TDWorld
 * the simulation objects see, forwarding to TDMap's private members. Sounds, effects, popups and
 * tutorial events go out through the listener, or a silent one when none is given. Update does
 * nothing until StartLevel or RestartLevel has succeeded and set the state to Playing.
 */
#include "TDMap.h"

#include "Core/Base/StringConv.h"
#include "LevelResult.h"
#include "TDDataFiles.h"
#include "TDLog.h"
#include "TDModifiers.h"
#include "TDProgress.h"
#include "TDRandom.h"
#include "TDSpell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tinyxml2.h>

// Hands the simulation objects the session's mutable state and its events, which stay out of
// TDMap's public face.
class TDMap::Host final : public TDWavesHost
{
public:
    // Holds only a reference; TDMap owns the host, so the map outlives it.
    explicit Host(TDMap& map) : mMap(map) {}

    void PlaySound(const std::string& tag) override { mMap.PlaySound(tag); }
    void Effect(const std::string& name, TDVec2 pos) override { mMap.Effect(name, pos); }
    void Popup(int kind, const std::string& text, TDVec2 pos) override { mMap.Popup(kind, text, pos); }
    void Tutorial(const std::string& event) override { mMap.Tutorial(event); }

    const SheetRecord* FindRecord(int id) const override { return mMap.FindRecord(id); }
    SheetRecord UpgradedRecord(const SheetRecord& record) const override
    {
        return mMap.UpgradedRecord(record);
    }
    float UnitMaxHealth(const SheetRecord& level) const override { return mMap.UnitMaxHealth(level); }
    float GoldBonus() const override { return mMap.GoldBonus(); }
    const TDLevelMap& LevelMap() const override { return mMap.mMap; }

    // These are live views of the session's own lists, not copies made per call.
    const std::vector<std::unique_ptr<TDUnit>>& Units() const override { return mMap.mWaves.Units(); }
    std::vector<TDUnit*> UnitsInRadius(float x, float y, float diameter) const override
    {
        return mMap.mWaves.UnitsInRadius(x, y, diameter);
    }
    const std::vector<std::unique_ptr<TDTower>>& Towers() const override { return mMap.mTowers; }
    const TDUnit* Focus() const override { return mMap.mFocus; }
    float LastStep() const override { return mMap.mLastDt; }
    TDUnit* SpawnUnit(TDWaveUnit& record, const TDPoint& point) override
    {
        return mMap.mWaves.SpawnUnit(record, point);
    }
    void AddBullet(std::unique_ptr<TDBullet> bullet) override { mMap.mBullets.Add(std::move(bullet)); }
    void AddAreaModifier(std::unique_ptr<TDModifier> modifier) override
    {
        mMap.AddAreaModifier(std::move(modifier));
    }

    void OnUnitKilled(TDUnit& unit, int gold) override { mMap.OnUnitKilled(unit, gold); }
    void OnUnitReachedGoal(TDUnit& unit) override { mMap.OnUnitReachedGoal(unit); }
    void OnIncome(int gold) override { mMap.OnIncome(gold); }

    bool SpawnAt(TDUnit& unit, const TDPoint& point) override { return mMap.SpawnAt(unit, point); }
    void OnUnitSpawned() override { mMap.OnUnitSpawned(); }
    void OnUnitRemoved(TDUnit& unit) override { mMap.OnUnitRemoved(unit); }
    float DropOverride() const override { return mMap.mDropOverride; }
    void AddDrop(TDVec2 from) override { mMap.AddDrop(from); }
    const TDFrame& WaveHintPicture() const override { return mMap.mArt.waveHint; }
    void OnVictory() override { mMap.OnVictory(); }

private:
    TDMap& mMap;
};

TDMap::TDMap(TDProgress& progress, TDListener* listener, TDLevelArt art)
    : mHost(std::make_unique<Host>(*this)), mWaves(*mHost), mProgress(progress),
      mListener(listener ? listener : &mSilent), mArt(std::move(art))
{
    // The upgrade, unlock and spell tables are read once per session; the sheets are re-read at
    // every level start.
    mUpgrades.Load();
    mUnlocks.Load();
    mSpells.Load();
    std::vector<int> upgradeIds;
    for (const auto& upgrade : mUpgrades.Upgrades())
        upgradeIds.push_back(upgrade.mId);
    SheetDatabase setup;
    std::string setupText;
    TDDataFiles::ReadText("td/setup_sheet.csv", setupText);
    setup.ParseSetup(setupText);
    // Tells the profile the start gems from the setup sheet and which upgrade ids exist.
    mProgress.SetKnown(setup.StartGems(), upgradeIds);
    mDifficulty = std::clamp(mProgress.Difficulty(), 0, 2);
    // At exactly 1 this override puts each new gem straight on the ground at (200, 200).
    mDropOverride = float(mProgress.TutorialParam("dropChanceOverride"));
}

TDMap::~TDMap()
{
    ClearLevel();
}

TDWorld& TDMap::SetUpWorld()
{
    return *mHost;
}

namespace
{
// The owned object behind `item`, found by identity; null when the list does not hold it.
template <typename T> T* FindOwned(const std::vector<std::unique_ptr<T>>& list, const T& item)
{
    for (const auto& own : list)
        if (own.get() == &item)
            return own.get();
    return nullptr;
}
} // namespace

TDTower* TDMap::Mutable(const TDTower& tower)
{
    return FindOwned(mTowers, tower);
}

TDSpot* TDMap::Mutable(const TDSpot& spot)
{
    return FindOwned(mMap.Spots(), spot);
}

TDUnit* TDMap::Mutable(const TDUnit& unit)
{
    return FindOwned(mWaves.Units(), unit);
}

void TDMap::SetFocus(const TDUnit* unit)
{
    // A unit the session does not own clears the focus.
    mFocus = unit ? Mutable(*unit) : nullptr;
}

void TDMap::SetUpOpenSpot(const TDSpot& spot)
{
    if (TDSpot* own = Mutable(spot))
        own->open = true;
}

void TDMap::SetUpUnitRemoved(const TDUnit& unit)
{
    if (TDUnit* own = Mutable(unit))
        OnUnitRemoved(*own);
}

void TDMap::SetUpEnd(Result result)
{
    // NoResult does nothing.
    if (result == Victory)
        OnVictory();
    else if (result == Defeat)
        OnDefeat();
}

std::string TDMap::LevelFileName(int episode, int level)
{
    char name[64];
    // Both numbers are zero-based: episode 0, level 2 gives "td/level_01_03.xml".
    std::snprintf(name, sizeof name, "td/level_%02d_%02d.xml", episode + 1, level + 1);
    return name;
}

void TDMap::ClearLevel()
{
    // Bullets and modifiers point at units and towers: they go first.
    mBullets.Clear();
    mAreaModifiers.clear();
    mWaves.Clear();
    mTowers.clear();
    mDrops.clear();
    mFocus = nullptr;
    mMap.Clear();
}

bool TDMap::StartLevel(int episode, int level)
{
    mEpisode = episode;
    mLevel = level;
    mLevelPath = LevelFileName(episode, level);
    if (!RestartLevel())
        return false;
    // Recorded only once the level can be played, so a broken file leaves the profile untouched.
    mProgress.StartLevel(episode, level);
    mShopSteps.clear(); // the level just recorded may unlock more
    mDropOverride = float(mProgress.TutorialParam("dropChanceOverride"));
    Tutorial("level_" + std::to_string(episode + 1) + "_" + std::to_string(level + 1) + "_start");
    return true;
}

bool TDMap::RestartLevel()
{
    // The difficulty follows the profile: the level selection may have changed it.
    mDifficulty = std::clamp(mProgress.Difficulty(), 0, 2);
    mShopSteps.clear(); // the shop may have sold steps since the last level
    mStats.Clear();
    // The gems come from the profile after Clear, so the purse matches what was saved.
    mStats.mGems = mProgress.Gems();
    // Global upgrades give extra lives, a gold bonus on kills, and a bonus share of the map's
    // budget.
    TDGlobalBonus bonus = mUpgrades.ApplyGlobal(mProgress);
    mExtraLives = bonus.extraLives;
    mGoldBonus = bonus.goldBonus;
    mBudgetBonus = bonus.budgetBonus;
    ClearLevel(); // before the sheets: the old objects point into them
    mSheets.Load();
    // Each freshly read sheet row gets its animation set, so frame sizes and marks are known
    // before towers are placed.
    if (mArt.animations)
        mSheets.AttachAnimations(mArt.animations);
    mSellRatio = mSheets.SellRatio();
    mSpeed = 0.0f;
    mArmedSpell = -1;
    mState = Starting;
    mResult = NoResult;
    mUnitsSpawned = 0;
    mUnitsKilled = 0;
    mLives = mMaxLives = float(mExtraLives + 25);
    if (mLevelPath.empty())
        mLevelPath = LevelFileName(mEpisode, mLevel);
    if (!LoadLevel(mLevelPath))
        return false; // stays Starting: Update never steps it, so it can never be won
    ResetSpellCooldowns();
    // Speed stays 0 until the level has loaded, and SetSpeed also tells the listener.
    SetSpeed(1.0f);
    mState = Playing;
    mListener->OnLevelRestarted();
    return true;
}

void TDMap::ResetSpellCooldowns()
{
    std::fill(std::begin(mSpellCooldowns), std::end(mSpellCooldowns), 0.0f);
}

// Records the reason, clears everything loaded so far so no half-built level stays, and returns
// false for the caller to pass on.
bool TDMap::Refuse(const std::string& reason)
{
    mLoadError = reason;
    TDLog("td map: " + reason + "; the level cannot be played");
    ClearLevel();
    mStats.Clear();
    mBudget = 0;
    return false;
}

bool TDMap::LoadLevel(const std::string& path)
{
    ClearLevel();
    mLevelPath = path;
    mLoadError.clear();
    mBudget = 0;
    std::string text;
    if (!TDDataFiles::ReadText(path, text))
        return Refuse("level file " + path + " cannot be read");
    tinyxml2::XMLDocument doc;
    // The parse error's line is reported with the path, such as "td/level_01_01.xml:7: ...".
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return Refuse(path + ":" + std::to_string(doc.ErrorLineNum()) +
                      ": level file is not well-formed XML");
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map)
        return Refuse("level file " + path + " has no map element");
    // The map is read before the waves, which look up their spawn points in it.
    mMap.Load(map, path, mArt.spot);
    mWaves.Load(map->FirstChildElement("waves"), path);
    if (std::string reason = CheckPlayable(); !reason.empty())
        return Refuse(reason);
    mBudget = mMap.Budget();
    // Example: budget 200 with a 0.1 budget bonus gives 200 + 20 = 220 start money.
    int startMoney = mBudget + static_cast<int>(float(mBudget) * mBudgetBonus);
    mStats.AddMoney(startMoney);
    mStats.mStartMoney = startMoney;
    auto& spots = mMap.Spots();
    for (size_t i = 0; i < spots.size(); ++i)
    {
        TDSpot& spot = *spots[i];
        // Bought spots are stored in the profile under "#index" for this episode and level, so
        // they follow the order of spots in the file.
        if (mProgress.IsSpotBought("#" + std::to_string(i), mEpisode, mLevel))
            spot.open = true;
        int towerId = static_cast<int>(spot.params.Get("tower_id"));
        if (towerId == 0)
            continue;
        const SheetRecord* record = FindRecord(towerId);
        if (!record)
        {
            TDLog("td map: spot " + std::to_string(i) + " names tower " + std::to_string(towerId) +
                  " which no sheet has");
            continue;
        }
        // A spot's preset tower is paid for by adding its sheet cost before BuildTower charges the
        // shop-adjusted price.
        mStats.AddMoney(static_cast<int>(record->cost));
        BuildTower(towerId, spot);
    }
    return true;
}

// Returns the first reason the loaded level cannot be played, or an empty string. The checks are:
// waves exist, a goal exists, each link points at another unlinked wave, each spawn point exists,
// each unit kind is in the units sheet, and walking units have a route.
std::string TDMap::CheckPlayable() const
{
    const std::string& path = mLevelPath;
    if (mWaves.Protos().empty())
        return "level file " + path + " has no waves";
    const TDPoint* goal = mMap.FirstGoal();
    if (!goal)
        return "level file " + path + " has no goal point";
    const auto& protos = mWaves.Protos();
    for (const TDWaveProto* wave : protos)
    {
        std::string where = path + ":" + std::to_string(wave->mLine) + ": ";
        // A group starts only from an unlinked wave; a wave linked anywhere else would never start,
        // and a level whose waves all do that would be won at once.
        if (int linked = wave->mLinked; linked != -1)
        {
            // Example: a wave linked to wave 0, which is unlinked, passes. A link to itself, to a
            // wave past the end, or to a wave that is itself linked is refused.
            bool head = linked >= 0 && linked < static_cast<int>(protos.size()) && protos[linked] != wave &&
                        protos[linked]->mLinked == -1;
            if (!head)
                return where + "wave is linked to wave " + std::to_string(linked) +
                       ", which is not an unlinked wave of the level; it would never start";
        }
        const TDPoint* spawn = mWaves.SpawnPoint(*wave);
        if (!spawn)
            return where + (wave->mSpawn == -1
                                ? std::string("wave spawns at the first spawn point, and no point is one")
                                : "wave spawns at point " + std::to_string(wave->mSpawn) +
                                      ", which the level does not have");
        bool walkers = false;
        for (const auto& unit : wave->mUnits)
        {
            if (!mSheets.IsUnitId(unit->mId))
                return path + ":" + std::to_string(unit->mLine) + ": unit kind " + std::to_string(unit->mId) +
                       " is not in the units sheet";
            const SheetRecord* record = FindRecord(unit->mId);
            // Units that walk straight to the goal need no route; a single walker in the wave
            // makes the route check apply.
            walkers = walkers || !(record && record->straight);
        }
        // A route needs at least the spawn and the goal, so fewer than 2 ids means there is none.
        if (walkers && mMap.FindRoute(spawn->id, goal->id).size() < 2)
            return where + "no route leads from point " + std::to_string(spawn->id) + " to the goal " +
                   std::to_string(goal->id);
    }
    return {};
}

void TDMap::SetSpeed(float speed)
{
    mSpeed = speed;
    mListener->OnSpeedChanged(speed);
}

void TDMap::Update(float dt)
{
    // dt is real time. a is game time scaled by the speed, and every rule below uses a.
    float a = mSpeed * dt;
    mGameTime += a;
    mLastDt = dt;
    if (mFocus && mFocus->IsDying())
        mFocus = nullptr;
    // Spell cooldowns run even when the level is not Playing.
    for (float& cooldown : mSpellCooldowns)
        cooldown = std::max(0.0f, cooldown - a);
    if (mState != Playing)
        return;

    for (size_t i = 0; i < mDrops.size(); ++i)
    {
        TDCrystallSpecial& drop = *mDrops[i];
        // Gems move at 1.5 times game speed. A landed gem starts lying at time 1 and is collected
        // by itself past 5, after about 4 / 1.5 = 2.7 game seconds.
        drop.Update(a * 1.5f);
        if (drop.mState == TDCrystallSpecial::Lying && drop.mTime > 5.0f)
            CollectDrop(drop);
    }
    std::erase_if(mDrops, [](const auto& drop) { return !drop->mAlive; });

    mStats.UpdateCombo(a);

    // Tower bonuses are rebuilt every step: cleared, then raised by area modifiers and the shop's
    // steps, before each tower updates.
    for (const auto& tower : mTowers)
        tower->ClearBonus();
    for (size_t i = 0; i < mAreaModifiers.size(); ++i)
        mAreaModifiers[i]->Update(nullptr, a);
    for (size_t i = 0; i < mTowers.size(); ++i)
    {
        ApplyToTower(*mTowers[i]);
        mTowers[i]->Update(a);
    }
    auto& units = mWaves.Units();
    for (size_t i = 0; i < units.size(); ++i)
    {
        // A unit's own abilities come after what holds or stuns it, so a held healer sees its slowing.
        TDUnit* unit = units[i].get();
        if (unit->IsDying())
            continue; // nothing may pull a dying unit back into another pose
        // Ordinary modifiers of a unit run before its Ability ones.
        for (int kind : {TDModifier::Ordinary, TDModifier::Ability})
            for (size_t m = 0; m < unit->mModifiers.size(); ++m)
                if (unit->mModifiers[m]->mKind == kind)
                    unit->mModifiers[m]->Update(unit, a);
    }
    // Units move only after every unit's modifiers have run this step.
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->Update(a);
    // Bullets move after the units, so they aim at this step's positions.
    mBullets.UpdateAll(a);
    std::erase_if(mAreaModifiers, [](const auto& m) { return !m->mActive; });
    mWaves.Update(a);
    // mSlow is reset at the end, so the next step's modifiers set it anew.
    for (const auto& unit : units)
        unit->mSlow = 0.0f;
}

float TDMap::DifficultyFactor() const
{
    // Example: on difficulty 0 a unit with 100 health gets 90; on difficulty 2 it gets 110.
    static const float factors[3] = {-0.1f, 0.0f, 0.1f};
    return factors[std::clamp(mDifficulty, 0, 2)];
}

float TDMap::UnitMaxHealth(const SheetRecord& level) const
{
    return level.health + level.health * DifficultyFactor();
}

const std::vector<TDStepValues>& TDMap::ShopSteps(int typeId) const
{
    auto it = mShopSteps.find(typeId);
    // Steps are computed once per type id and cached until the next level start or restart.
    if (it == mShopSteps.end())
        it = mShopSteps.emplace(typeId, mUpgrades.StepValuesFor(typeId, mUnlocks, mProgress)).first;
    return it->second;
}

SheetRecord TDMap::UpgradedRecord(const SheetRecord& record) const
{
    return TDUpgrades::ApplySteps(record, ShopSteps(record.id));
}

SheetRecord TDMap::ShopBonus(const SheetRecord& level) const
{
    SheetRecord bonus;
    // A default record's other fields are not used; only range, strength and cooldown are summed.
    bonus.strength = bonus.cooldown = bonus.r = 0.0f;
    for (const TDStepValues& step : ShopSteps(level.id))
    {
        bonus.r += step.radius / 100.0f * level.r;
        // Each step adds a percentage of the level's own value, with strength rounded up per step.
        // Two 10% steps on strength 25 add ceil(2.5) twice, 6 in all.
        bonus.strength += std::ceil(step.strength / 100.0f * level.strength);
        bonus.cooldown += step.cooldown / 100.0f * level.cooldown;
    }
    return bonus;
}

void TDMap::ApplyToTower(TDTower& tower)
{
    const SheetRecord bonus = ShopBonus(tower.Level());
    tower.mBonus.r += bonus.r;
    tower.mBonus.strength += bonus.strength;
    tower.mBonus.cooldown += bonus.cooldown;
}

void TDMap::SortTowers()
{
    // Towers with towerBoost move to the front and keep their relative order, so they update first
    // in Update.
    std::stable_partition(mTowers.begin(), mTowers.end(),
                          [](const auto& tower) { return tower->Level().towerBoost; });
}

const TDTower* TDMap::TowerOn(const TDSpot& spot) const
{
    for (const auto& tower : mTowers)
        if (tower->mSpot == &spot)
            return tower.get();
    return nullptr;
}

const TDTower* TDMap::BuildTower(int recordId, const TDSpot& which)
{
    TDSpot* own = Mutable(which);
    const SheetRecord* record = FindRecord(recordId);
    // Refused for a spot or record the session does not know, a record that is not a tower kind, a
    // closed spot, or a spot that already has a tower.
    if (!own || !record || !mSheets.IsTowerKind(record) || !own->open || TowerOn(*own))
        return nullptr;
    TDSpot& spot = *own;
    float price = UpgradedRecord(*record).cost;
    if (price > float(mStats.mMoney))
        return nullptr;
    // The shop-adjusted price is truncated when paid: 99.7 costs 99.
    int paid = static_cast<int>(price);
    mStats.mMoney -= paid;
    mStats.mSpent = TDSaturatingAdd(mStats.mSpent, paid);
    auto tower = std::make_unique<TDTower>(*mHost, record, &spot);
    tower->RebuildModifiers();
    SortTowers();
    tower->mPos = tower->mSpotCentre = spot.centre;
    spot.tower = tower.get();
    mTowers.push_back(std::move(tower));
    PlaySound("buildTower");
    Effect("build", spot.centre);
    return spot.tower;
}

bool TDMap::UpgradeTower(const TDTower& which, int levelId)
{
    TDTower* own = Mutable(which);
    if (!own)
        return false;
    TDTower& tower = *own;
    const SheetRecord* next = nullptr;
    // The target level is looked up among the base tower's child records by levelid.
    for (const auto& child : tower.mBase->children)
        if (child.levelid == levelId)
        {
            next = &child;
            break;
        }
    if (!next)
        return false;
    float price = UpgradedRecord(*next).cost;
    if (price > float(mStats.mMoney))
        return false;
    int paid = static_cast<int>(std::floor(price));
    mStats.mMoney -= paid;
    mStats.mSpent = TDSaturatingAdd(mStats.mSpent, paid);
    tower.mAnimTime = 0.0f;
    tower.mLevelId = levelId;
    tower.mState = TDTower::Idle;
    // The target is dropped and the modifiers are rebuilt, so the new level starts clean.
    tower.mTarget = nullptr;
    tower.RebuildModifiers();
    SortTowers();
    if (next->animations)
        tower.mFrameSize = next->animations->FrameSize();
    Effect("upgrade", tower.mSpotCentre + TDVec2{0.0f, 15.0f});
    PlaySound("upgradeTower");
    Tutorial("tower_upgraded");
    return true;
}

bool TDMap::ChooseUpgrade(const TDTower& which, int levelId)
{
    TDTower* own = Mutable(which);
    if (!own)
        return false;
    TDTower& tower = *own;
    const SheetRecord* next = nullptr;
    for (const auto& child : tower.mBase->children)
        if (child.levelid == levelId && child.req == tower.mLevelId)
        {
            next = &child;
            break;
        }
    if (!next || levelId < 1)
        return false;
    // While tiers remain, each call advances one tier instead of the level. After the last tier,
    // the next call resets the tier and upgrades the level.
    if (tower.mTier < tower.mBase->tierUpdates)
    {
        // The tier step pays its price from a level purse nothing fills, so only a free tier is taken.
        if (tower.mBase->tierCost > 0.0f)
            return false;
        tower.mTier = tower.mTier + 1 > tower.mBase->tierUpdates ? 0 : tower.mTier + 1;
        tower.mAnimTime = 0.0f;
        tower.mState = TDTower::Idle;
        return true;
    }
    tower.mTier = 0;
    return UpgradeTower(tower, levelId);
}

int TDMap::SellValue(const TDTower& tower) const
{
    const SheetRecord& level = tower.Level();
    // Example: a level costing 50 whose parent cost 100, with a sell ratio of 0.6, sells for
    // floor(0.6 * 150) = 90. Only the direct parent counts.
    int value = static_cast<int>(level.cost);
    if (level.parent != -1)
        if (const SheetRecord* parent = FindRecord(level.parent))
            value += static_cast<int>(parent->cost);
    return static_cast<int>(std::floor(mSellRatio * float(value)));
}

void TDMap::SellTower(const TDTower& which)
{
    TDTower* own = Mutable(which);
    if (!own)
        return;
    TDTower& tower = *own;
    const int value = SellValue(tower);
    mStats.AddMoney(value);
    // The refund rises from the spot like any other gold, so the player sees what came back.
    Popup(4, "+ " + std::to_string(value), tower.mSpotCentre);
    // The tower's bullets and unit modifiers are released first, because they point at the tower
    // about to be erased.
    mBullets.OnTowerRemoved(&tower, mWaves);
    // A beaming tower's held target loses the tower's modifiers and walks again unless it is
    // already dying.
    if (tower.mState == TDTower::Beaming && tower.mTarget)
    {
        tower.mTarget->RemoveModifiersOf(&tower);
        if (!tower.mTarget->IsDying())
            tower.mTarget->mState = TDUnit::Walking;
    }
    Effect("build", tower.mSpotCentre);
    PlaySound("sellTower");
    if (TDSpot* spot = tower.mSpot ? Mutable(*tower.mSpot) : nullptr)
        spot->tower = nullptr;
    std::erase_if(mTowers, [&](const auto& t) { return t.get() == &tower; });
}

bool TDMap::BuySpot(const TDSpot& which)
{
    TDSpot* own = Mutable(which);
    if (!own || own->open)
        return false;
    TDSpot& spot = *own;
    PlaySound("buySpot");
    // The sound plays before this check, so a refused purchase still sounds.
    if (mStats.mGems < spot.costReal || mStats.mMoney < spot.costGold)
        return false;
    auto it = std::find_if(mMap.Spots().begin(), mMap.Spots().end(),
                           [&](const auto& s) { return s.get() == &spot; });
    // The profile records the purchase under the spot's index, so LoadLevel reopens the spot on a
    // restart.
    mProgress.SetSpotBought("#" + std::to_string(it - mMap.Spots().begin()), mEpisode, mLevel);
    Tutorial("buildspot_bought");
    mStats.mSpent = TDSaturatingAdd(mStats.mSpent, spot.costGold);
    mStats.mMoney -= spot.costGold;
    if (mStats.mGems >= spot.costReal)
    {
        mStats.mGems -= spot.costReal;
        mProgress.SetGems(mStats.mGems);
    }
    spot.open = true;
    return true;
}

bool TDMap::CastSpell(int button, float x, float y)
{
    if (button < 0 || button >= kSpellButtons || mState != Playing)
        return false;
    // Each button maps to one spell record id, counted up from kFirstSpellRecord.
    int id = TDSpellTable::kFirstSpellRecord + button;
    const TDSpellEntry* entry = mSpells.Find(id);
    const SheetRecord* record = FindRecord(id);
    if (!entry || !record || mSpellCooldowns[button] > 0.0f)
        return false;
    // The instant spell is cast from its button, whose click is all the sound it makes.
    if (button != kInstantSpell)
        PlaySound("spell" + std::to_string(button));
    auto spell = std::make_unique<TDSpell>(*mHost, *record, UpgradedRecord(*record), TDVec2{x, y});
    TDSpell* cast = spell.get();
    mBullets.Add(std::move(spell));
    // A spell with a flight time (the meteor) lands later, from the bullet list.
    if (record->timeout <= 0.0f)
        cast->Land();
    if (record->animations && record->animations->HasFrames())
    {
        Effect(record->psd, {x, y});
        for (int i = 0; i < 2; ++i)
        {
            // Two extra effects are scattered 25 to 50 units around the cast point.
            float angle = Random01() * 360.0f * 3.14159265f / 180.0f;
            float d = 25.0f + Random01() * 25.0f;
            Effect(record->psd, {x + std::cos(angle) * d, y + std::sin(angle) * d});
        }
    }
    Tutorial("spell_casted");
    // The cooldown comes from the spell table, counted in game seconds because Update lowers it by
    // the scaled step.
    mSpellCooldowns[button] = float(entry->cooldown);
    mListener->OnSpellCooldown(button, float(entry->cooldown));
    mArmedSpell = -1;
    return true;
}

bool TDMap::ForceWave()
{
    // Without wave markers there is no next wave to call.
    if (mState != Playing || mWaves.Hint().mMarkers.empty())
        return false;
    // The first call only starts the waves and pays nothing; later calls pay the reward
    // ForceNextWave returns.
    if (mWaves.AwaitingFirstCall())
    {
        PlaySound("simple");
        mWaves.ForceNextWave();
        Tutorial("wave_started");
        return true;
    }
    Tutorial("wave_forced");
    PlaySound("simple");
    int reward = mWaves.ForceNextWave();
    mStats.AddMoney(reward);
    Popup(4, "+ " + std::to_string(reward), {});
    return true;
}

void TDMap::CollectDrop(TDCrystallSpecial& drop)
{
    // The profile is saved at once, so a gem counts even if the level is quit.
    mStats.mGems = TDSaturatingAdd(mStats.mGems, 1);
    mStats.mGemsCollected = TDSaturatingAdd(mStats.mGemsCollected, 1);
    mProgress.SetGems(mStats.mGems);
    drop.SetState(TDCrystallSpecial::Collected);
}

bool TDMap::CollectDropAt(float x, float y)
{
    for (const auto& drop : mDrops)
        if (drop->mState == TDCrystallSpecial::Lying && TDDistanceSq(drop->mPos, {x, y}) < 600.0f)
        {
            CollectDrop(*drop);
            return true;
        }
    return false;
}

void TDMap::AddDrop(TDVec2 from)
{
    const TDFrame& counter = mArt.gemCounter;
    // Example: a counter frame at (900, 10) sized 60 by 40 gives (930, 30). Without art, the
    // default point is used.
    const TDVec2 to = counter.width > 0 && counter.height > 0
                          ? TDVec2{float(counter.x) + float(counter.width) / 2.0f,
                                   float(counter.y) + float(counter.height) / 2.0f}
                          : TDCrystallSpecial::kDefaultCounter;
    mDrops.push_back(std::make_unique<TDCrystallSpecial>(*mHost, from, mDropOverride == 1.0f, to));
    Tutorial("gem_dropped");
}

void TDMap::AddAreaModifier(std::unique_ptr<TDModifier> modifier)
{
    mAreaModifiers.push_back(std::move(modifier));
}

int TDMap::Score() const
{
    // Lives count 100 points each, so 27 lives add 2700.
    return LevelScore(mStats.mKillScore, mStats.mComboBonus, static_cast<int>(mLives * 100.0f));
}

int TDMap::Stars() const
{
    if (mResult != Victory || mMaxLives <= 0.0f)
        return 0;
    float r = mLives / mMaxLives;
    // Example with 25 lives: 25 left gives 3 stars, 13 (0.52) gives 2, 5 gives 1, and a defeat
    // gives 0.
    if (r == 1.0f)
        return 3;
    if (r >= 0.5f)
        return 2;
    return r > 0.0f ? 1 : 0;
}

void TDMap::OnVictory()
{
    // Ends the level only once, while Playing and without a load error.
    if (mState != Playing || !mLoadError.empty())
        return;
    mResult = Victory;
    mState = Won;
    PlaySound("winSound");
    EndLevel();
}

void TDMap::OnDefeat()
{
    if (mState != Playing)
        return;
    mResult = Defeat;
    mState = Lost;
    PlaySound("loseSound");
    EndLevel();
}

void TDMap::EndLevel()
{
    // Gems still lying on the field go to the purse: the level is over, nobody can click them now.
    const int lying = static_cast<int>(
        std::count_if(mDrops.begin(), mDrops.end(),
                      [](const auto& drop) { return drop->mState != TDCrystallSpecial::Collected; }));
    mStats.mGems = TDSaturatingAdd(mStats.mGems, lying);
    mStats.mGemsCollected = TDSaturatingAdd(mStats.mGemsCollected, lying);
    mDrops.clear();
    // A defeat is kept too (with no stars), so the level counts as tried.
    TDLevelResult result;
    result.kills = mStats.mKillScore;
    result.combo = mStats.mComboBonus;
    result.healthBonus = static_cast<int>(mLives * 100.0f);
    result.stars = Stars();
    result.gems = mStats.mGemsCollected;
    result.high = LevelScore(result.kills, result.combo, result.healthBonus);
    result.mode = mDifficulty;
    mProgress.SaveLevelResult(mEpisode, mLevel, result);
    // The profile adds a saved result's gems to the purse, but every gem of this level was already
    // put there when it was collected; keep the purse at the session's count.
    mProgress.SetGems(mStats.mGems);
}

void TDMap::OnUnitReachedGoal(TDUnit& unit)
{
    // A unit already leaked is ignored, so it costs lives only once.
    if (unit.mLeaked)
        return;
    unit.mAlive = false;
    unit.mLeaked = true;
    unit.mRecord->mState = TDWaveUnit::Leaked;
    Effect("damage_h", unit.mDrawPos);
    // The unit costs lives equal to its base record's strength; the lives-lost counter takes the
    // strength truncated.
    float strength = unit.BaseRecord() ? unit.BaseRecord()->strength : 0.0f;
    mStats.mLivesLost += static_cast<int>(strength);
    mStats.mLeaked += 1;
    // Once lives are 0 nothing more is taken, and a drop to 0 or below ends the level as a defeat.
    if (mLives != 0.0f)
    {
        mLives -= strength;
        if (mLives <= 0.0f)
        {
            mLives = 0.0f;
            OnDefeat();
        }
    }
}

void TDMap::OnUnitKilled(TDUnit& unit, int gold)
{
    ++mUnitsKilled;
    // The combo's position is kept 50 units above the unit.
    mStats.AddKillGold(gold, unit.mDrawPos.x, unit.mDrawPos.y - 50.0f);
}

void TDMap::OnIncome(int gold)
{
    mStats.AddMoney(gold);
}

// Clears every pointer the session holds to the unit: focus, bullets and spells, and tower
// targets.
void TDMap::OnUnitRemoved(TDUnit& unit)
{
    if (mFocus == &unit)
        mFocus = nullptr;
    mBullets.OnUnitRemoved(&unit);
    for (const auto& tower : mTowers)
        if (tower->mTarget == &unit)
            tower->ReleaseTarget();
}

bool TDMap::SpawnAt(TDUnit& unit, const TDPoint& point)
{
    const SheetRecord* record = unit.Record();
    // Healer and summoner abilities attach as modifiers before placement.
    if (record && record->healer)
        unit.AddModifier(std::make_unique<HealerModifier>(*mHost, record->cooldown));
    if (record && record->summon)
        unit.AddModifier(
            std::make_unique<ShamanModifier>(*mHost, record->cooldown + Random01() * record->cooldown));
    const TDPoint* goal = mMap.FirstGoal();
    if (!goal)
        return false;
    // A straight unit's route is just the spawn and the goal, and it stands on the spawn point.
    if (record && record->straight)
    {
        unit.mRoute = {point.id, goal->id};
        unit.mPos = unit.mDrawPos = {point.x, point.y};
        return true;
    }
    unit.mRoute = mMap.FindRoute(point.id, goal->id);
    // A walker with no route of at least two points cannot be placed.
    if (unit.mRoute.size() < 2)
        return false;
    unit.mRouteIndex = 0;
    // The walker starts on the link from its first route point.
    unit.EnterLink();
    return true;
}

void TDMap::PlaySound(const std::string& tag)
{
    // Every sound, tutorial event, effect and popup goes out through the listener only.
    mListener->OnSound(tag);
}

void TDMap::Tutorial(const std::string& event)
{
    mListener->OnTutorialEvent(event);
}
void TDMap::Effect(const std::string& name, TDVec2 pos)
{
    mListener->OnEffect(name, pos);
}
void TDMap::Popup(int kind, const std::string& text, TDVec2 pos)
{
    mListener->OnPopup(kind, text, pos);
}
