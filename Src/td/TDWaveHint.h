#pragma once
// The incoming-wave markers: one per running wave at its spawn point until its first unit spawns.

#include <vector>

struct TDWaveMarker
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Whether (px, py) lies on the marker drawn `w` x `h` at its point: it reaches into the field
    // from the screen edge it stands by, and one at the bottom edge stands on its point.
    bool Contains(int px, int py, int w, int h) const
    {
        const bool across = x > 512 ? (x - w < px && px < x) : (x <= px && px <= x + w);
        if (!across)
            return false;
        return (y - h / 2 <= py && py <= y + h / 2) || (y > 700 && y - h <= py && py <= y);
    }
};

struct TDWaveHint
{
    std::vector<TDWaveMarker> mMarkers;
    float mTime = 0.0f; // value of the waves' timer at which the group's first unit spawns
};
