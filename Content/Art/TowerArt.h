#pragma once
// The towers: one layout per family ("towers/artillery", "towers/dart", "towers/cannon",
// "towers/support"), one group per level named like the sheets' psd cells (tower<family>_<level>).

#include "LayoutBuilder.h"

namespace art
{
constexpr int kTowerFamilies = 4;
constexpr int kTowerDirections = 32;        // turret headings of 11.25 degrees
constexpr int kTowerFramesPerDirection = 4; // at rest, then three firing frames
constexpr int kTowerIdleFrames = 8;
constexpr int kTowerBlastFrames = 8;

// family: 0 artillery (Ember Mortar, tower3_*), 1 dart (tower1_*), 2 cannon (tower2_*),
// 3 support (Crystal Beam, tower4_*).
LayoutBuilder BuildTowerLayout(int family);
} // namespace art
