#pragma once
// A point of the level's path graph ("spawn", "goal" and "upper" are its parameters in use).

#include "ParamSet.h"

struct TDPoint
{
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    ParamSet params;
};
