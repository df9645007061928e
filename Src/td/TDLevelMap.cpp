/*
 * Parses a level's map element into points, links and build spots and answers graph questions
 * about them. Load clears the old contents and reads attributes leniently: a missing one reads as
 * 0, and otherwise only the leading number counts. Out-of-range values are clamped with a log line
 * naming the file and line. Lookups are linear scans by id, links work in both directions, and
 * route search goes to TDRouteFinder over this map. The layer list text mLi survives Clear, so a
 * level without one keeps the previous one.
 */
#include "TDLevelMap.h"

#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"
#include "StringTokenizer.h"
#include "TDLog.h"
#include "TDRouteFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tinyxml2.h>

namespace
{
// A missing attribute reads as 0; otherwise only the leading number of the trimmed text counts.
float FloatAttribute(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    return v ? ParseLeadingFloat(StringTokenizer::Trim(v)) : 0.0f;
}

int IntAttribute(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    return v ? ParseLeadingInt(StringTokenizer::Trim(v)) : 0;
}

// Map positions lie near the 1024 x 768 screen; anything far off it is a broken file.
constexpr float kMaxCoordinate = 100000.0f;

// Example: a budget of -5 with bounds 0..10000000 returns 0 and logs "level.xml:12: budget -5 is
// out of range; read as 0".
template <typename T>
T Clamped(T value, T low, T high, const std::string& source, const tinyxml2::XMLElement* e, const char* what)
{
    if (value >= low && value <= high)
        return value;
    T kept = value < low ? low : high;
    TDLog(source + ":" + std::to_string(e->GetLineNum()) + ": " + what + " " + std::to_string(value) +
          " is out of range; read as " + std::to_string(kept));
    return kept;
}

float Coordinate(const tinyxml2::XMLElement* e, const char* name, const std::string& source)
{
    return Clamped(FloatAttribute(e, name), -kMaxCoordinate, kMaxCoordinate, source, e, name);
}
} // namespace

void TDLevelMap::Clear()
{
    mBudget = 0;
    mPoints.clear();
    mLinks.clear();
    mSpots.clear();
}

// Example: ".../td/data/forest/layers.li" gives "td/data/forest". Only the last "/td/data/"
// counts, and the file name is cut off.
std::string TDLevelMap::LayoutFromLi(const std::string& li)
{
    static const std::string marker = "/td/data/";
    size_t at = li.rfind(marker);
    if (at == std::string::npos)
        return {};
    std::string path = "td/data/" + li.substr(at + marker.size());
    size_t slash = path.find_last_of("/\\");
    return path.substr(0, slash);
}

void TDLevelMap::Load(const tinyxml2::XMLElement* map, const std::string& source, TDFrame spotPicture)
{
    Clear();
    if (!map)
        return;
    // A level without "li" keeps the previous level's art.
    if (const auto* li = map->FirstChildElement("li"); li && li->GetText())
    {
        mLi = li->GetText();
        if (!file::IsConfinedPath(base::FromUtf8(LayoutFromLi(mLi))))
        {
            TDLog(source + ":" + std::to_string(li->GetLineNum()) + ": layer list path '" + mLi +
                  "' leads out of the data folder; the level is drawn without it");
            mLi.clear();
        }
    }
    // The budget is clamped to 0..10000000 and stays 0 when the element is missing or empty.
    if (const auto* budget = map->FirstChildElement("budget"); budget && budget->GetText())
        mBudget = Clamped(ParseLeadingInt(StringTokenizer::Trim(budget->GetText())), 0, 10000000, source,
                          budget, "budget");

    if (const auto* points = map->FirstChildElement("points"))
        for (const auto* e = points->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            auto p = std::make_unique<TDPoint>();
            p->id = IntAttribute(e, "id");
            p->x = Coordinate(e, "x", source);
            p->y = Coordinate(e, "y", source);
            p->params.Load(e);
            char line[96];
            // The log line is cut at 95 characters if the numbers are very long.
            std::snprintf(line, sizeof line, "new td point (%g, %g)#%d!", double(p->x), double(p->y), p->id);
            TDLog(line);
            mPoints.push_back(std::move(p));
        }

    if (const auto* links = map->FirstChildElement("links"))
        for (const auto* e = links->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            auto l = std::make_unique<TDLink>();
            l->sid = IntAttribute(e, "sid");
            l->eid = IntAttribute(e, "eid");
            l->anchorX = Coordinate(e, "anchor_x", source);
            l->anchorY = Coordinate(e, "anchor_y", source);
            mLinks.push_back(std::move(l));
        }

    // The first child must be "spot"; every later sibling counts as a spot whatever its name.
    const auto* spots = map->FirstChildElement("spots");
    const auto* first = spots ? spots->FirstChildElement("spot") : nullptr;
    // When "spots" starts with another element, no spot is read at all.
    if (first && first != spots->FirstChildElement())
        first = nullptr;
    for (const auto* e = first; e; e = e->NextSiblingElement())
    {
        auto s = std::make_unique<TDSpot>();
        s->x = Coordinate(e, "x", source);
        s->y = Coordinate(e, "y", source);
        s->params.Load(e);
        // A negative price would pay the player for buying the spot.
        s->costGold = Clamped(static_cast<int>(std::clamp(s->params.Get("cost_gold"), -1e9f, 1e9f)), 0,
                              1000000000, source, e, "cost_gold");
        s->costReal = Clamped(static_cast<int>(std::clamp(s->params.Get("cost_real"), -1e9f, 1e9f)), 0,
                              1000000000, source, e, "cost_real");
        // Clamped before the cast: a float beyond an int's range has no int value at all.
        s->kind = static_cast<int>(std::clamp(s->params.Get("type"), -1e9f, 1e9f));
        // Only a free spot starts open; the others must be bought.
        s->open = s->costGold == 0 && s->costReal == 0;
        // The tower stands at the centre of the spot's picture, which is placed at whole pixels.
        const TDFrame& picture = spotPicture;
        // Example: a spot at x 100.7 with a 40-wide picture has its left edge at trunc(80.7) = 80,
        // so the tower stands at x 100.
        float left = std::trunc(s->x - float(picture.width) / 2.0f);
        float top = std::trunc(s->y - float(picture.height) / 2.0f);
        s->centre = {left + float(picture.width) / 2.0f, top + float(picture.height) / 2.0f};
        mSpots.push_back(std::move(s));
    }
}

// On duplicate ids the first point in file order wins.
const TDPoint* TDLevelMap::FindPoint(int id) const
{
    for (const auto& p : mPoints)
        if (p->id == id)
            return p.get();
    return nullptr;
}

// The first point, in file order, whose "spawn" parameter is exactly 1.
const TDPoint* TDLevelMap::FirstSpawn() const
{
    for (const auto& p : mPoints)
        if (p->params.Get("spawn") == 1.0f)
            return p.get();
    return nullptr;
}

const TDPoint* TDLevelMap::FirstGoal() const
{
    for (const auto& p : mPoints)
        if (p->params.Get("goal") == 1.0f)
            return p.get();
    return nullptr;
}

// Either direction matches, and the first such link in file order is returned.
const TDLink* TDLevelMap::FindLink(int a, int b) const
{
    for (const auto& l : mLinks)
        if ((l->sid == a && l->eid == b) || (l->sid == b && l->eid == a))
            return l.get();
    return nullptr;
}

// Also -1 when a linked id has no point. The distance is the straight chord, not the length of the
// curve.
float TDLevelMap::LinkDistance(int a, int b) const
{
    if (!FindLink(a, b))
        return -1.0f;
    const TDPoint* pa = FindPoint(a);
    const TDPoint* pb = FindPoint(b);
    if (!pa || !pb)
        return -1.0f;
    return TDDistance({pa->x, pa->y}, {pb->x, pb->y});
}

// A point joined by several links is listed once, and links to missing ids are skipped.
std::vector<const TDPoint*> TDLevelMap::Neighbours(const TDPoint& point) const
{
    std::vector<const TDPoint*> result;
    for (const auto& l : mLinks)
    {
        const TDPoint* candidate = nullptr;
        if (l->sid == point.id)
            candidate = FindPoint(l->eid);
        else if (l->eid == point.id)
            candidate = FindPoint(l->sid);
        else
            continue;
        if (candidate && std::find(result.begin(), result.end(), candidate) == result.end())
            result.push_back(candidate);
    }
    return result;
}

// Quadratic Bezier from `from` through the anchor to the other end. At t = 0.5 it is 0.25 of each
// end plus 0.5 of the anchor. Gives (0, 0) if an end point is missing.
TDVec2 TDLevelMap::Position(const TDLink& link, int from, float t) const
{
    const TDPoint* a = FindPoint(from);
    const TDPoint* b = FindPoint(link.sid == from ? link.eid : link.sid);
    if (!a || !b)
        return {};
    float u = 1.0f - t;
    return {u * u * a->x + 2.0f * t * u * link.anchorX + t * t * b->x,
            u * u * a->y + 2.0f * t * u * link.anchorY + t * t * b->y};
}

std::vector<int> TDLevelMap::FindRoute(int from, int to) const
{
    // A new finder is built on every call; nothing is cached between routes.
    TDRouteFinder finder(std::make_unique<MapExtractor>(), *this);
    return finder.Find(from, to);
}
