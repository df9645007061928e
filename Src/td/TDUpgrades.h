#pragma once
// "td/upgrades.xml": the shop's permanent upgrades and the three places their bought steps apply.

#include "ParamSet.h"
#include "SheetRecord.h"

#include <memory>
#include <string>
#include <vector>

class TDProgress;
class TDUnlocks;

struct TDUpgradeStep
{
    int mCostR = 0;
    int mCostG = 0;
    std::unique_ptr<ParamSet> mAttributes; // null when the step has no "attributes"
    float Get(const std::string& name) const { return mAttributes ? mAttributes->Get(name) : 0.0f; }
};

struct TDUpgrade
{
    int mId = 0;
    int mSection = 0;
    std::string mIcon;
    int mUnlockEpisode = 0;
    int mUnlockLevel = 0;
    std::vector<int> mTargets;
    std::vector<TDUpgradeStep> mSteps;
};

// One bought step's percentages as the tower rules read them.
struct TDStepValues
{
    float radius = 0.0f, strength = 0.0f, cost = 0.0f, cooldown = 0.0f, goldIncome = 0.0f, speed = 0.0f;
};

// The level values the global upgrades set.
struct TDGlobalBonus
{
    int extraLives = 0;
    float goldBonus = 0.0f;
    float budgetBonus = 0.0f;
};

class TDUpgrades
{
public:
    void Load(const std::string& path = "td/upgrades.xml");
    void Parse(const std::string& text);
    const TDUpgrade* FindUpgrade(int id) const;
    std::vector<const TDUpgrade*> UpgradesInSection(int section) const;
    bool IsOffered(const TDUpgrade& upgrade, const TDUnlocks& unlocks, const TDProgress& progress) const;

    // The bought steps that apply to tower (or spell) type `typeId`, in file order.
    std::vector<const TDUpgradeStep*> StepsFor(int typeId, const TDUnlocks& unlocks,
                                               const TDProgress& progress) const;
    // The percentages of StepsFor, read once.
    std::vector<TDStepValues> StepValuesFor(int typeId, const TDUnlocks& unlocks,
                                            const TDProgress& progress) const;
    // A copy of the record with the bought percentages applied (prices, income, spell values).
    SheetRecord ApplyToTowerType(const SheetRecord& record, const TDUnlocks& unlocks,
                                 const TDProgress& progress) const;
    static SheetRecord ApplySteps(const SheetRecord& record, const std::vector<TDStepValues>& steps);
    TDGlobalBonus ApplyGlobal(const TDProgress& progress) const;
    const std::vector<TDUpgrade>& Upgrades() const { return mUpgrades; }

private:
    std::vector<TDUpgrade> mUpgrades;
};
