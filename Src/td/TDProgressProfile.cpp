/*
 * Adapts TDProgress onto PlayerProgress. Names are converted from UTF-8 with base::FromUtf8 before
 * they reach the profile, and level results are copied field by field between TDLevelResult and
 * LevelResult.
 */
#include "TDProgressProfile.h"

#include "Core/Base/StringConv.h"

bool TDProgressProfile::IsSpotBought(const std::string& spot, int episode, int level) const
{
    return mProgress.IsSpotOwned(base::FromUtf8(spot), episode, level);
}

void TDProgressProfile::SetSpotBought(const std::string& spot, int episode, int level)
{
    mProgress.AddOwnedSpot(base::FromUtf8(spot), episode, level);
}

int TDProgressProfile::TutorialParam(const std::string& name) const
{
    return mProgress.GetTutorialParam(base::FromUtf8(name));
}

void TDProgressProfile::SetTutorialParam(const std::string& name, int value)
{
    mProgress.SetTutorialParam(base::FromUtf8(name), value);
}

// high is passed through as the caller gave it. Any merging with the stored record is up to
// PlayerProgress.
void TDProgressProfile::SaveLevelResult(int episode, int level, const TDLevelResult& result)
{
    LevelResult stored;
    stored.kills = result.kills;
    stored.combo = result.combo;
    stored.healthBonus = result.healthBonus;
    stored.stars = result.stars;
    stored.gems = result.gems;
    stored.high = result.high;
    stored.mode = result.mode;
    mProgress.SaveLevelResult(episode, level, stored);
}

void TDProgressProfile::SetKnown(int startGems, const std::vector<int>& upgradeIds)
{
    // Both values are handed to the profile so that it can fill in a fresh player.
    mProgress.SetStartGems(startGems);
    mProgress.SetUpgradeIds(upgradeIds);
}

std::optional<TDLevelResult> TDProgressProfile::LevelRecord(int episode, int level) const
{
    std::optional<LevelResult> stored = mProgress.GetLevelResult(episode, level);
    // With no stored result, this returns none rather than an all-zero record.
    if (!stored)
        return std::nullopt;
    // The braced order follows TDLevelResult's fields: kills, combo, healthBonus, stars, gems,
    // high, mode.
    return TDLevelResult{stored->kills, stored->combo, stored->healthBonus, stored->stars,
                         stored->gems,  stored->high,  stored->mode};
}
