#pragma once
// What units, towers, bullets, spells, modifiers and gems may ask of the running level. They read
// the level map and the other objects on the field through it and report what happened to them (a
// kill, a leak, income); the session keeps the counters, money and lives.

#include "TDVec2.h"

#include <memory>
#include <string>
#include <vector>

class TDBullet;
class TDLevelMap;
class TDModifier;
class TDTower;
class TDUnit;
struct SheetRecord;
struct TDPoint;
struct TDWaveUnit;

class TDWorld
{
public:
    virtual ~TDWorld() = default;

    // Feedback for the world around the simulation; none of it changes the rules' state.
    virtual void PlaySound(const std::string& tag) = 0;
    virtual void Effect(const std::string& name, TDVec2 pos) = 0;
    virtual void Popup(int kind, const std::string& text, TDVec2 pos) = 0;
    virtual void Tutorial(const std::string& event) = 0;

    // The level's data.
    virtual const SheetRecord* FindRecord(int id) const = 0;
    // A record copy with the bought shop upgrades applied.
    virtual SheetRecord UpgradedRecord(const SheetRecord& record) const = 0;
    // The health a unit of this level record starts with at the level's difficulty.
    virtual float UnitMaxHealth(const SheetRecord& level) const = 0;
    // The share of a unit's cost paid on top when it is killed (the shop's gold bonus).
    virtual float GoldBonus() const = 0;
    virtual const TDLevelMap& LevelMap() const = 0;

    // The objects on the field.
    virtual const std::vector<std::unique_ptr<TDUnit>>& Units() const = 0;
    virtual std::vector<TDUnit*> UnitsInRadius(float x, float y, float diameter) const = 0;
    virtual const std::vector<std::unique_ptr<TDTower>>& Towers() const = 0;
    // The unit the player picked as every tower's first target; null when none.
    virtual const TDUnit* Focus() const = 0;
    // The length of the step being simulated, in game seconds.
    virtual float LastStep() const = 0;
    // Puts a unit on the field (a carrier's load, a shaman's summons); null when it cannot walk.
    virtual TDUnit* SpawnUnit(TDWaveUnit& record, const TDPoint& point) = 0;
    virtual void AddBullet(std::unique_ptr<TDBullet> bullet) = 0;
    virtual void AddAreaModifier(std::unique_ptr<TDModifier> modifier) = 0;

    // Reports. A unit killed by damage pays `gold` (shown at its feet); one that reached a goal costs lives.
    virtual void OnUnitKilled(TDUnit& unit, int gold) = 0;
    virtual void OnUnitReachedGoal(TDUnit& unit) = 0;
    // A tower's income.
    virtual void OnIncome(int gold) = 0;
};
