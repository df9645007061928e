#pragma once
// What the rules take from the pictures: the sizes that place a tower on its spot and size a wave
// marker, and the animation sets (frame counts, frame sizes, marks) of the sheet rows. The rules never
// open a layout; a loader outside them (TDArtLoader) measures these once and hands them in. Without
// art every size is 0 and no row has a set.

#include "TDAnimationSet.h"

#include <functional>

struct SheetRecord;

struct TDLevelArt
{
    TDFrame spot;       // the build spot's picture: a tower stands at its centre
    TDFrame waveHint;   // a wave marker's size
    TDFrame gemCounter; // the HUD's gem counter: a collected gem flies to its middle
    // The set of a sheet row, asked for every row of freshly read sheets; may be empty.
    std::function<const TDAnimationSet*(const SheetRecord&)> animations;
};
