#pragma once

#include "TDSaturating.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// One level's result as the profile stores it, per level, episode and difficulty.
struct LevelResult
{
    int32_t kills = 0;
    int32_t combo = 0;
    int32_t healthBonus = 0;
    int32_t stars = 0; // best number of stars
    int32_t gems = 0;  // gems of the last result
    int32_t high = 0;  // best LevelScore
    int32_t mode = 0;  // the difficulty the result belongs to
};

// A level's score, as the result window adds it up: the kill score, the combo bonus shown ten times
// over, and the life bonus; a score that would pass the top of int stops there.
inline int32_t LevelScore(int32_t kills, int32_t combo, int32_t healthBonus)
{
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max() / 10;
    const int32_t comboScore = 10 * std::clamp(combo, -kTop, kTop);
    return TDSaturatingAdd(TDSaturatingAdd(kills, comboScore), healthBonus);
}
