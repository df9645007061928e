#pragma once
// The level's waves: loads them, spawns their units on time, retires ended units, runs wave groups
// one after another and declares victory after the last.

#include "TDAnimationSet.h"
#include "TDVec2.h"
#include "TDView.h"
#include "TDWaveHint.h"
#include "TDWaveProto.h"
#include "TDWorld.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class TDUnit;
struct TDPoint;

// What the waves ask of the level session, on top of what every object on the field may ask: the
// units they spawn see the session through the same world.
class TDWavesHost : public TDWorld
{
public:
    // The spawn set-up of a new unit; false when it cannot walk (no route).
    virtual bool SpawnAt(TDUnit& unit, const TDPoint& point) = 0;
    // Counts a unit that entered the map.
    virtual void OnUnitSpawned() = 0;
    // A unit leaves the field: nothing may keep pointing at it.
    virtual void OnUnitRemoved(TDUnit& unit) = 0;
    // The level's gem drop chance when it overrides the units' own (1 drops a gem for every kill).
    virtual float DropOverride() const = 0;
    virtual void AddDrop(TDVec2 from) = 0;
    // The wave marker's picture: the markers take its size.
    virtual const TDFrame& WaveHintPicture() const = 0;
    // The last group has ended.
    virtual void OnVictory() = 0;
};

class TDWaves
{
public:
    explicit TDWaves(TDWavesHost& host) : mHost(host) {}
    ~TDWaves();

    void Clear();
    // `source` names the level file in log lines about values out of range.
    void Load(const tinyxml2::XMLElement* waves, const std::string& source = {});
    void Update(float dt);
    // Creates the unit for the record at the point, with its spawn set-up; null when the unit
    // cannot walk (no route) — the record then counts as killed without reward.
    TDUnit* SpawnUnit(TDWaveUnit& record, const TDPoint& point);
    // Calls the next group early; returns the gold reward (none for the first group while it waits
    // for its call).
    int ForceNextWave();
    // The gold ForceNextWave pays now: two for every second skipped; none while the first group waits.
    int EarlyReward() const;
    // With `wait` on, every load makes the first group wait for its call (ForceNextWave) with its
    // clock standing, instead of coming after its countdown. Off by default: runs without a player
    // (tdsim, the idle check) keep the countdown.
    void SetFirstGroupWaits(bool wait) { mFirstGroupWaits = wait; }
    bool AwaitingFirstCall() const { return mAwaitingFirstCall; }
    // While held, the countdown to a group that has not come yet stands still (a running group goes
    // on). A load releases the hold.
    void SetHeld(bool held) { mHeld = held; }
    bool Held() const { return mHeld; }
    void SetAllTimers(float t);
    std::vector<const TDUnit*> UnitsInRadius(float x, float y, float diameter) const;
    std::vector<TDUnit*> UnitsInRadius(float x, float y, float diameter);
    const TDUnit* UnitAt(float x, float y) const;
    // The number of wave groups: each ordinary wave starts one, with the waves linked to it.
    int WaveCount() const;
    // The groups whose enemies have come: every finished group, and the running one once it has
    // sent its first enemy (while its countdown runs it is still to come).
    int GroupsUnderway() const;
    // The spawn point of a wave, or null when it cannot be resolved.
    const TDPoint* SpawnPoint(const TDWaveProto& wave) const;

    // The waves' state, read-only.
    std::span<const TDWaveProto* const> Active() const { return mActive; }
    TDView<TDWaveProto> Protos() const { return mProtos; }
    TDView<TDUnit> Units() const { return mUnits; }
    // The units to step and to hit; only the level session holds the waves to change.
    std::vector<std::unique_ptr<TDUnit>>& Units() { return mUnits; }
    int CurrentWave() const { return mCurrentWave; }
    int FinishedGroups() const { return mFinishedGroups; }
    float Timer() const { return mTimer; }
    const TDWaveHint& Hint() const { return mHint; }

    // Laying out waves by hand, for tests: an empty wave added after the loaded ones, and the
    // number of groups over.
    TDWaveProto& SetUpAddWave();
    void SetUpFinishedGroups(int groups) { mFinishedGroups = groups; }

private:
    void RetireUnits();
    void StartNextGroup();

    std::vector<TDWaveProto*> mActive;
    std::vector<std::unique_ptr<TDWaveProto>> mProtos;
    std::vector<std::unique_ptr<TDUnit>> mUnits;
    int mCurrentWave = 0;
    int mFinishedGroups = 0;
    float mGlobalTimeout = 0.0f;
    bool mFirstGroupWaits = false;
    bool mAwaitingFirstCall = false;
    bool mHeld = false;
    float mTimer = 0.0f;
    TDWaveHint mHint;

    TDWavesHost& mHost;
};
