#pragma once
// The level file's map: points, links, build spots and budget, with the graph lookups the rules use.

#include "TDAnimationSet.h"
#include "TDLink.h"
#include "TDPoint.h"
#include "TDSpot.h"
#include "TDVec2.h"
#include "TDView.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class TDLevelMap
{
public:
    void Clear();
    // Reads "budget", "points", "links" and "spots" of the level's "map" element. Coordinates off
    // any screen and negative prices are clamped, with a log line naming `source` and the line.
    // `spotPicture` is the build spot's picture, whose centre a spot's tower stands on.
    void Load(const tinyxml2::XMLElement* map, const std::string& source = {}, TDFrame spotPicture = {});
    // The art layout that the map's "li" names: its folder below "td/data/" ("" when it names none).
    static std::string LayoutFromLi(const std::string& li);

    const TDPoint* FindPoint(int id) const;
    const TDPoint* FirstSpawn() const;
    const TDPoint* FirstGoal() const;
    const TDLink* FindLink(int a, int b) const;
    // Straight-line distance when a link joins the points, otherwise -1.
    float LinkDistance(int a, int b) const;
    std::vector<const TDPoint*> Neighbours(const TDPoint& point) const;
    // Position on the link's curve at t, walking from point `from` to the other end.
    TDVec2 Position(const TDLink& link, int from, float t) const;
    // Shortest route of point ids from `from` to `to`; empty when there is none.
    std::vector<int> FindRoute(int from, int to) const;

    int Budget() const { return mBudget; }
    // The text of the last level's "li" (kept by levels without one); names the level's art.
    const std::string& Li() const { return mLi; }
    TDView<TDPoint> Points() const { return mPoints; }
    TDView<TDLink> Links() const { return mLinks; }
    TDView<TDSpot> Spots() const { return mSpots; }
    // The spots to change: opened when bought, given their tower. Only the level session calls it.
    std::vector<std::unique_ptr<TDSpot>>& Spots() { return mSpots; }

private:
    int mBudget = 0;
    std::string mLi;
    std::vector<std::unique_ptr<TDPoint>> mPoints;
    std::vector<std::unique_ptr<TDLink>> mLinks;
    std::vector<std::unique_ptr<TDSpot>> mSpots;
};
