#pragma once
// Shortest routes over the level's points and links (Dijkstra with a linear scan; edge weight is
// the chord between two points). One finder serves one search.

#include <memory>
#include <vector>

class TDLevelMap;
struct TDPoint;

struct RouteNode
{
    const TDPoint* point = nullptr;
    RouteNode* previous = nullptr;
    float distance = 10000000.0f;
    bool visited = false;
    std::vector<int> neighbours;
};

class DijkstraDataExtractor
{
public:
    virtual ~DijkstraDataExtractor() = default;
    virtual void Extract(const TDLevelMap& map) = 0;
    std::vector<RouteNode>& Nodes() { return mNodes; }

protected:
    std::vector<RouteNode> mNodes;
};

class MapExtractor : public DijkstraDataExtractor
{
public:
    void Extract(const TDLevelMap& map) override;
};

class TDRouteFinder
{
public:
    TDRouteFinder(std::unique_ptr<DijkstraDataExtractor> extractor, const TDLevelMap& map);
    // Point ids from `from` to `to`, both included; empty when the goal cannot be reached.
    std::vector<int> Find(int from, int to);

private:
    RouteNode* NodeOf(int id);

    std::unique_ptr<DijkstraDataExtractor> mExtractor;
    const TDLevelMap& mMap;
};
