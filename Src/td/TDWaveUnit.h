#pragma once
// One enemy of a wave: its kind, level, place on the wave's timeline and lane, and its fate.

#include "TDPtr.h"

class TDWaveProto;

struct TDWaveUnit
{
    enum State
    {
        NotSpawned = -1,
        Alive = 7,
        Ended = 9, // transient, while its unit is retired
        Killed = 2,
        Leaked = 3,
    };
    int mState = NotSpawned;
    int mId = 0;
    int mUpgrade = 0; // 1-based level
    float mX = 0.0f;  // timeline position in 1/45 s
    float mY = 0.0f;  // lane
    bool mSpawned = false;
    int mLine = 0; // line in the level file, for messages
    TDPtr<TDWaveProto> mWave = nullptr;
};
