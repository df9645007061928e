#pragma once
// The incoming-wave markers: one per running wave at its spawn point until its first unit spawns.

#include <vector>

struct TDWaveMarker
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct TDWaveHint
{
    std::vector<TDWaveMarker> mMarkers;
    float mTime = 0.0f; // value of the waves' timer at which the group's first unit spawns
};
