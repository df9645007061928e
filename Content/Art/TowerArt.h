#pragma once
// The towers: one layout per family ("towers/artillery", "towers/dart", "towers/cannon",
// "towers/support"), one group per level named like the sheets' psd cells (tower<family>_<level>).

#include "LayoutBuilder.h"

#include <vector>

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

// What `use` makes from every family's layout; the layouts are freed again before this returns.
template <typename Use> auto WithTowerLayouts(Use use)
{
    std::vector<LayoutBuilder> towers;
    std::vector<const LayoutBuilder*> towerPtrs;
    for (int family = 0; family < kTowerFamilies; ++family)
        towers.push_back(BuildTowerLayout(family));
    for (const auto& t : towers)
        towerPtrs.push_back(&t);
    return use(towerPtrs);
}
} // namespace art
