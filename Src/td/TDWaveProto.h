#pragma once
// One wave of the level file.

#include "TDWaveUnit.h"

#include <memory>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class TDWaveProto
{
public:
    void loadFromXML(const tinyxml2::XMLElement* wave);
    // Seconds after the wave's start at which the unit is due.
    float SpawnTime(const TDWaveUnit& unit) const;
    // Appends a record for a unit released later (carriers, portals), already spawned.
    TDWaveUnit* AddReleased(int id, int upgrade, float y);

    float mElapsed = 0.0f;
    int mRunning = 0;
    int mSpawn = 0;
    int mTimeout = 0;
    int mWipeAward = 0;
    int mLinked = -1;
    float mScale = 1.0f;
    int mSpawnedCount = 0;
    std::vector<std::unique_ptr<TDWaveUnit>> mUnits;
};
