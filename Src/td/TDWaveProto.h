#pragma once
// One wave of the level file.

#include "TDPtr.h"
#include "TDWaveUnit.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class TDWaveProto
{
public:
    // Timeline positions and delays beyond an hour would keep a level from ever ending.
    static constexpr float kMaxTimeline = 45.0f * 3600.0f;
    static constexpr int kMaxTimeout = 3600;
    static constexpr float kMaxScale = 10.0f;

    // `source` names the file in log lines about values that are out of range.
    void loadFromXML(const tinyxml2::XMLElement* wave, const std::string& source = {});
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
    int mLine = 0; // line in the level file, for messages
    std::vector<TDOwned<TDWaveUnit>> mUnits;
};
