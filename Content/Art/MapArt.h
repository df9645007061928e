#pragma once
// Map art of a level, drawn from the level's own file so that the art and the rules always agree:
// the ground with the road along the curved links, depth-sorted decorations kept off the road and
// the build spots, and the "fx" points for ambient effects.

#include "LayoutBuilder.h"
#include "Painter.h"

#include <string>
#include <vector>

namespace art
{
struct LevelLink
{
    Pt from, anchor, to;
};

struct LevelGeometry
{
    std::string artFolder; // layout path under td/, e.g. "data/maps/level_01_01"
    std::vector<LevelLink> links;
    std::vector<Pt> spots;
};

// Reads a compiled level file; false (with a message on stderr) when it cannot be read or has no
// "li" naming a folder under /td/data/.
bool ReadLevelGeometry(const std::string& xmlPath, LevelGeometry& out);

// Half the width of the drawn road in map pixels, and the distance a decoration's footprint keeps
// from the road's centre line and from a spot's centre.
constexpr double kRoadHalfWidth = 27.0;
constexpr double kRoadClearance = kRoadHalfWidth + 8.0;
constexpr double kSpotClearance = 58.0;

// Distance from `p` to the nearest point of any link's curve.
double DistanceToRoad(const LevelGeometry& level, Pt p);

// The level's layout: "ground" (1024 x 768), "deco/<kind>_<n>" images and "fx/<n>" marks.
// `episode` counts from 0 and picks the palette.
LayoutBuilder BuildMapLayout(const LevelGeometry& level, int episode);
} // namespace art
