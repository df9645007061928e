/*
 * Loads the shop's upgrade definitions from XML and answers which bought steps apply where. Parse
 * fills a list of upgrades, each with target ids and an ordered list of steps. The player's
 * progress gives the index of the step bought for an upgrade, and only that one step applies, not
 * the steps before it. StepsFor and StepValuesFor pick the steps for one type, and ApplySteps
 * turns their percentages into a changed copy of a sheet record. ApplyGlobal reads the upgrades
 * whose first target is -1 into level-wide bonuses.
 */
#include "TDUpgrades.h"

#include "TDDataFiles.h"
#include "TDLog.h"
#include "TDProgress.h"
#include "TDUnlocks.h"

#include <algorithm>
#include <cmath>
#include <tinyxml2.h>

void TDUpgrades::Load(const std::string& path)
{
    std::string text;
    TDDataFiles::ReadText(path, text);
    Parse(text);
}

void TDUpgrades::Parse(const std::string& text)
{
    mUpgrades.clear();
    tinyxml2::XMLDocument doc;
    // Empty text returns silently and malformed text logs. In both cases the list stays empty,
    // since it was already cleared.
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        if (!text.empty())
            TDLog("td upgrades: malformed upgrades file");
        return;
    }
    const auto* root = doc.FirstChildElement("upgrades");
    for (const auto* u = root ? root->FirstChildElement("upgrade") : nullptr; u;
         u = u->NextSiblingElement("upgrade"))
    {
        TDUpgrade upgrade;
        // A missing or non-integer attribute leaves the field at its default of 0, because the
        // query does not write on failure.
        u->QueryIntAttribute("id", &upgrade.mId);
        u->QueryIntAttribute("section", &upgrade.mSection);
        if (const char* icon = u->Attribute("icon"))
            upgrade.mIcon = icon;
        if (const auto* unlock = u->FirstChildElement("unlock"))
        {
            unlock->QueryIntAttribute("episode", &upgrade.mUnlockEpisode);
            unlock->QueryIntAttribute("level", &upgrade.mUnlockLevel);
        }
        if (const auto* targets = u->FirstChildElement("targets"))
            for (const auto* t = targets->FirstChildElement("target"); t; t = t->NextSiblingElement("target"))
                upgrade.mTargets.push_back(t->IntAttribute("id", 0));
        if (const auto* steps = u->FirstChildElement("steps"))
            for (const auto* s = steps->FirstChildElement("step"); s; s = s->NextSiblingElement("step"))
            {
                TDUpgradeStep step;
                step.mCostR = s->IntAttribute("cost_r", 0);
                step.mCostG = s->IntAttribute("cost_g", 0);
                if (const auto* attributes = s->FirstChildElement("attributes"))
                {
                    // A step without an "attributes" element keeps a null set, and every Get on it
                    // returns 0.
                    step.mAttributes = std::make_unique<ParamSet>();
                    step.mAttributes->Load(attributes);
                }
                upgrade.mSteps.push_back(std::move(step));
            }
        mUpgrades.push_back(std::move(upgrade));
    }
}

const TDUpgrade* TDUpgrades::FindUpgrade(int id) const
{
    for (const auto& u : mUpgrades)
        if (u.mId == id)
            return &u;
    return nullptr;
}

std::vector<const TDUpgrade*> TDUpgrades::UpgradesInSection(int section) const
{
    std::vector<const TDUpgrade*> result;
    for (const auto& u : mUpgrades)
        if (u.mSection == section)
            result.push_back(&u);
    return result;
}

bool TDUpgrades::IsOffered(const TDUpgrade& upgrade, const TDUnlocks& unlocks,
                           const TDProgress& progress) const
{
    // An upgrade is offered if any target is -1 or is unlocked at the player's furthest level. An
    // upgrade with no targets is never offered.
    for (int target : upgrade.mTargets)
        if (target == -1 || unlocks.IsUnlocked(target, progress))
            return true;
    return false;
}

std::vector<const TDUpgradeStep*> TDUpgrades::StepsFor(int typeId, const TDUnlocks& unlocks,
                                                       const TDProgress& progress) const
{
    std::vector<const TDUpgradeStep*> steps;
    for (const auto& upgrade : mUpgrades)
    {
        if (!IsOffered(upgrade, unlocks, progress))
            continue;
        // Being offered is not enough: the upgrade must also list this exact type id among its
        // targets.
        if (std::find(upgrade.mTargets.begin(), upgrade.mTargets.end(), typeId) == upgrade.mTargets.end())
            continue;
        // A negative stored level means nothing is applied. Level 0 applies the first step.
        int bought = progress.UpgradeLevel(upgrade.mId);
        // A stored step beyond the list cannot come from the shop; ignore it rather than read past the end.
        if (bought >= 0 && bought < static_cast<int>(upgrade.mSteps.size()))
            steps.push_back(&upgrade.mSteps[bought]);
    }
    return steps;
}

std::vector<TDStepValues> TDUpgrades::StepValuesFor(int typeId, const TDUnlocks& unlocks,
                                                    const TDProgress& progress) const
{
    std::vector<TDStepValues> values;
    // Names missing from a step's attributes read as 0, which leaves that value unchanged in
    // ApplySteps.
    for (const TDUpgradeStep* step : StepsFor(typeId, unlocks, progress))
        values.push_back({step->Get("radius"), step->Get("strength"), step->Get("cost"),
                          step->Get("cooldown"), step->Get("goldIncome"), step->Get("speed")});
    return values;
}

SheetRecord TDUpgrades::ApplyToTowerType(const SheetRecord& record, const TDUnlocks& unlocks,
                                         const TDProgress& progress) const
{
    return ApplySteps(record, StepValuesFor(record.id, unlocks, progress));
}

// Each step works on the already changed copy, so percentages compound. Strength 10 with +15 gains
// ceil(1.5) = 2, giving 12. Cost 95 with -10 changes by floor(-9.5) = -10, giving 85.
SheetRecord TDUpgrades::ApplySteps(const SheetRecord& record, const std::vector<TDStepValues>& steps)
{
    SheetRecord copy = record;
    for (const TDStepValues& step : steps)
    {
        copy.r += copy.r * step.radius / 100.0f;
        copy.strength += std::ceil(copy.strength * step.strength / 100.0f);
        copy.cost += std::floor(copy.cost * step.cost / 100.0f);
        copy.cooldown += copy.cooldown * step.cooldown / 100.0f;
        // The int cast truncates toward zero. Income 7 with +10% gains int(0.7) = 0, so it stays
        // 7.
        copy.goldIncome += static_cast<int>(float(copy.goldIncome) * step.goldIncome / 100.0f);
        copy.speed += std::floor(copy.speed * step.speed / 100.0f);
    }
    return copy;
}

TDGlobalBonus TDUpgrades::ApplyGlobal(const TDProgress& progress) const
{
    TDGlobalBonus bonus;
    for (const auto& upgrade : mUpgrades)
    {
        // Only the first target decides whether an upgrade is global. A -1 later in the list does
        // not count here.
        if (upgrade.mTargets.empty() || upgrade.mTargets[0] != -1)
            continue;
        int bought = progress.UpgradeLevel(upgrade.mId);
        if (bought < 0 || bought >= static_cast<int>(upgrade.mSteps.size()))
            continue;
        const TDUpgradeStep& step = upgrade.mSteps[bought];
        // Each global upgrade with a positive value replaces, rather than adds to, the bonus set
        // by an earlier one in file order. maxHP 3 gives 3 extra lives, and enemyCost 25 gives a
        // gold bonus of 0.25.
        if (step.Get("maxHP") > 0)
            bonus.extraLives = static_cast<int>(step.Get("maxHP"));
        if (step.Get("enemyCost") > 0)
            bonus.goldBonus = step.Get("enemyCost") / 100.0f;
        if (step.Get("startBudget") > 0)
            bonus.budgetBonus = step.Get("startBudget") / 100.0f;
    }
    return bonus;
}
