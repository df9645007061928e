#pragma once
// A build spot. It is open from the start when both prices are 0, otherwise once bought.

#include "ParamSet.h"
#include "TDVec2.h"

class TDTower;

struct TDSpot
{
    int costGold = 0;
    int costReal = 0;
    int kind = 0;
    ParamSet params;
    const TDTower* tower = nullptr; // the tower standing here (not owned)
    float x = 0.0f;
    float y = 0.0f;
    bool open = false;
    TDVec2 centre; // centre of the spot's picture: where a tower stands
};
