#pragma once
// One picture of the level's depth-sorted draw lists: a frame or image at a place, or an impact
// effect. Lists are sorted by `depth` (the bottom edge), smallest first, keeping the order of ties.

#include <vector>

namespace render
{
class Image;
}
class TDEffect;

struct TDDrawEntry
{
    enum Kind
    {
        Spot,
        SpotIcon,
        Deco,
        Tower,
        Unit,
        Shadow,
        Impact,
    };

    Kind kind = Deco;
    float depth = 0.0f;
    const render::Image* image = nullptr; // null for an impact effect
    float x = 0.0f;                       // top-left corner
    float y = 0.0f;
    float alpha = 1.0f;
    bool flipX = false;
    const void* source = nullptr; // what it shows (spot, tower, unit, effect): for tests and hit tests
    TDEffect* effect = nullptr;
};

// Stable sort by depth, smallest first.
void TDSortByDepth(std::vector<TDDrawEntry>& entries);
