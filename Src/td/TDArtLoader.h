#pragma once
// Measures what the rules take from the pictures (TDLevelArt) from the layouts' layer lists, without
// reading pixels, so the game and the headless runner hand the rules the same numbers.

#include "TDLevelArt.h"

namespace TDArtLoader
{
// Preloads the animation-set layouts into TDResources and reads the sizes and places; the sets it attaches
// live in TDResources until it is cleared.
TDLevelArt Load();
} // namespace TDArtLoader
