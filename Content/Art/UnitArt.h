#pragma once
// The enemies: one look per kind and level, drawn facing right, and their layouts
// "units/t1units" (level 1 of every kind), "units/t2units" and "units/t3units" (levels 2 and 3).

#include "LayoutBuilder.h"

namespace art
{
// Frame counts of every enemy animation (the game loops "walk" and plays "death"/"special" once).
constexpr int kWalkFrames = 8;
constexpr int kDeathFrames = 8;
constexpr int kSpecialFrames = 8;

// Builds the enemy layout of one level tier (0, 1 or 2).
LayoutBuilder BuildUnitLayout(int tier);
} // namespace art
