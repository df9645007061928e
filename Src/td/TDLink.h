#pragma once
// An undirected link between two points, walked along the quadratic curve through its anchor.

struct TDLink
{
    int sid = 0;
    int eid = 0;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
};
