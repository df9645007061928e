#pragma once
// The level's waves: loads them, spawns their units on time, retires ended units, runs wave groups
// one after another and declares victory after the last.

#include "TDWaveHint.h"
#include "TDWaveProto.h"

#include <memory>
#include <string>
#include <vector>

class TDMap;
class TDUnit;
struct TDPoint;

class TDWaves
{
public:
    explicit TDWaves(TDMap& map) : mMap(map) {}
    ~TDWaves();

    void Clear();
    // `source` names the level file in log lines about values out of range.
    void Load(const tinyxml2::XMLElement* waves, const std::string& source = {});
    void Update(float dt);
    // Creates the unit for the record at the point, with its spawn set-up; null when the unit
    // cannot walk (no route) — the record then counts as killed without reward.
    TDUnit* SpawnUnit(TDWaveUnit& record, const TDPoint& point);
    // Calls the next group early; returns the gold reward.
    int ForceNextWave();
    // The gold ForceNextWave pays now: two for every second skipped.
    int EarlyReward() const;
    void SetAllTimers(float t);
    std::vector<TDUnit*> UnitsInRadius(float x, float y, float diameter) const;
    TDUnit* UnitAt(float x, float y) const;
    int WaveCount() const;
    // The spawn point of a wave, or null when it cannot be resolved.
    const TDPoint* SpawnPoint(const TDWaveProto& wave) const;

    std::vector<TDWaveProto*> mActive;
    std::vector<std::unique_ptr<TDWaveProto>> mProtos;
    std::vector<std::unique_ptr<TDUnit>> mUnits;
    int mCurrentWave = 0;
    int mFinishedGroups = 0;
    float mGlobalTimeout = 0.0f;
    float mTimer = 0.0f;
    TDWaveHint mHint;

private:
    void RetireUnits();
    void StartNextGroup();

    TDMap& mMap;
};
