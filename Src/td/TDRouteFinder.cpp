/*
 * Builds one route node per level point with its neighbour ids, then runs Dijkstra over those
 * nodes to give a list of point ids. The extractor owns the nodes, and Find writes distances,
 * visited flags and back links into them without resetting them.
 */
#include "TDRouteFinder.h"

#include "TDLevelMap.h"

#include <algorithm>

void MapExtractor::Extract(const TDLevelMap& map)
{
    // Extract rebuilds the node list from scratch, dropping any earlier search state.
    mNodes.clear();
    for (const TDPoint* point : map.Points())
    {
        RouteNode node;
        node.point = point;
        for (const TDPoint* n : map.Neighbours(*point))
            node.neighbours.push_back(n->id);
        mNodes.push_back(std::move(node));
    }
}

TDRouteFinder::TDRouteFinder(std::unique_ptr<DijkstraDataExtractor> extractor, const TDLevelMap& map)
    : mExtractor(std::move(extractor)), mMap(map)
{
    mExtractor->Extract(mMap);
}

// Linear search by point id; Find calls it for every neighbour, so each relaxation scans the whole
// node list.
RouteNode* TDRouteFinder::NodeOf(int id)
{
    for (auto& node : mExtractor->Nodes())
        if (node.point->id == id)
            return &node;
    return nullptr;
}

std::vector<int> TDRouteFinder::Find(int from, int to)
{
    auto& nodes = mExtractor->Nodes();
    RouteNode* current = NodeOf(from);
    RouteNode* goal = NodeOf(to);
    if (!current || !goal || from == to)
        return {}; // a start that is the goal has no route a unit could walk
    current->distance = 0.0f;
    while (current)
    {
        current->visited = true;
        for (int id : current->neighbours)
        {
            RouteNode* n = NodeOf(id);
            if (!n || n->visited)
                continue;
            // The weight comes from the map for the link between the current point and this
            // neighbour.
            float w = mMap.LinkDistance(current->point->id, id);
            if (current->distance + w < n->distance)
            {
                n->previous = current;
                n->distance = current->distance + w;
            }
        }
        RouteNode* next = nullptr;
        // The bound sits just above the starting distance of 10000000, so unreached nodes are
        // still picked and the loop ends only once every node is visited.
        float bound = 10000001.0f;
        for (auto& node : nodes)
            if (!node.visited && node.distance < bound)
            {
                bound = node.distance;
                next = &node;
            }
        current = next;
    }
    std::vector<int> route;
    // Walks back links from the goal, e.g. links 5 to 3 to 1 with from 1 give [5, 3, 1], reversed
    // to [1, 3, 5].
    for (RouteNode* n = goal; n; n = n->previous)
    {
        route.push_back(n->point->id);
        if (n->point->id == from)
        {
            std::reverse(route.begin(), route.end());
            return route;
        }
    }
    return {}; // the chain never reached the start: unreachable
}
