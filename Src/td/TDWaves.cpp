/*
 * Runs the waves of a level. It loads the wave definitions, starts them in groups, spawns their
 * units on a timer and retires units that died or leaked, and it tells the host about income,
 * drops, tutorials and victory. A group is one wave whose linked value is -1, plus every wave
 * whose linked value equals that wave's index. StartNextGroup activates a group and sets its
 * markers and the time its first unit is due. Update drives everything once per call: it advances
 * the clock unless the group is waiting, retires units, spawns those now due, closes the group
 * once every record is Killed or Leaked, and reports victory when no group is left.
 */
#include "TDWaves.h"

#include "SheetRecord.h"
#include "StringTokenizer.h"
#include "TDLevelMap.h"
#include "TDLog.h"
#include "TDRandom.h"
#include "TDUnit.h"

#include <algorithm>
#include <cmath>
#include <tinyxml2.h>

TDWaves::~TDWaves() = default;

void TDWaves::Clear()
{
    // Units are cleared before the waves because each unit refers to a record that its wave owns.
    mActive.clear();
    mUnits.clear();
    mProtos.clear();
    mHint = TDWaveHint();
    mCurrentWave = 0;
    mFinishedGroups = 0;
    mGlobalTimeout = 0.0f;
    mTimer = 0.0f;
    mAwaitingFirstCall = false;
    mHeld = false;
}

void TDWaves::Load(const tinyxml2::XMLElement* waves, const std::string& source)
{
    Clear();
    if (!waves)
        return;
    if (const char* timeout = waves->Attribute("timeout"))
        mGlobalTimeout = ParseLeadingFloat(StringTokenizer::Trim(timeout));
    // The negated comparison also catches NaN, which compares false and is read as 0.
    if (!(std::fabs(mGlobalTimeout) <= float(TDWaveProto::kMaxTimeout)))
    {
        TDLog(source + ":" + std::to_string(waves->GetLineNum()) + ": timeout " +
              std::to_string(mGlobalTimeout) + " is out of range; read as 0");
        mGlobalTimeout = 0.0f;
    }
    for (const auto* e = waves->FirstChildElement("wave"); e; e = e->NextSiblingElement("wave"))
    {
        auto wave = std::make_unique<TDWaveProto>();
        wave->loadFromXML(e, source);
        // The global timeout is floored and added to each wave's own. A global 2.7 with a wave
        // timeout of 3 gives 5.
        wave->mTimeout += static_cast<int>(std::floor(mGlobalTimeout));
        // Waves without units are dropped. Linked values are therefore matched against positions
        // in this filtered list.
        if (!wave->mUnits.empty())
            mProtos.push_back(std::move(wave));
    }
    mAwaitingFirstCall = mFirstGroupWaits && !mProtos.empty();
}

const TDPoint* TDWaves::SpawnPoint(const TDWaveProto& wave) const
{
    // Spawn -1 means the map's first spawn point; any other value is looked up by id. The result
    // can be null.
    return wave.mSpawn == -1 ? mHost.LevelMap().FirstSpawn() : mHost.LevelMap().FindPoint(wave.mSpawn);
}

TDUnit* TDWaves::SpawnUnit(TDWaveUnit& record, const TDPoint& point)
{
    record.mSpawned = true;
    auto unit = std::make_unique<TDUnit>(mHost, &record, &point);
    if (!mHost.SpawnAt(*unit, point))
    {
        TDLog("td waves: unit " + std::to_string(record.mId) + " at point " + std::to_string(point.id) +
              " has no route to a goal; it is not spawned");
        // The record is marked Killed so that its group can still finish.
        record.mState = TDWaveUnit::Killed;
        return nullptr;
    }
    mUnits.push_back(std::move(unit));
    mHost.OnUnitSpawned();
    return mUnits.back().get();
}

void TDWaves::RetireUnits()
{
    // i advances only past units that are kept, because erasing shifts the next unit into slot i.
    for (size_t i = 0; i < mUnits.size();)
    {
        TDUnit& unit = *mUnits[i];
        if (unit.mAlive)
        {
            ++i;
            continue;
        }
        TDWaveUnit* record = unit.mRecord;
        record->mState = TDWaveUnit::Ended;
        if (unit.mLeaked)
            record->mState = TDWaveUnit::Leaked;
        else
        {
            record->mState = TDWaveUnit::Killed;
            TDWaveProto* wave = record->mWave;
            // The wipe award is paid on the kill that makes every record of the wave Killed. A
            // leaked or not-yet-spawned record prevents it.
            bool wiped = std::all_of(wave->mUnits.begin(), wave->mUnits.end(),
                                     [](const auto& u) { return u->mState == TDWaveUnit::Killed; });
            if (wiped)
                mHost.OnIncome(wave->mWipeAward);
            // dropChance is a percentage, so 25 gives 0.25. An override of 1 sets the chance to 2,
            // which no value from Random01 in [0, 1] exceeds.
            float chance = unit.Record() ? float(unit.Record()->dropChance) / 100.0f : 0.0f;
            if (mHost.DropOverride() == 1.0f)
                chance = 2.0f;
            if (Random01() <= chance)
                mHost.AddDrop(unit.mDrawPos);
        }
        // The host is told before the erase, because the erase destroys the unit.
        mHost.OnUnitRemoved(unit);
        mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TDWaves::StartNextGroup()
{
    // Only an unlinked wave can head a group, so linked waves are stepped over.
    while (mCurrentWave < static_cast<int>(mProtos.size()) && mProtos[mCurrentWave]->mLinked != -1)
        ++mCurrentWave;
    if (mCurrentWave >= static_cast<int>(mProtos.size()))
        return;
    TDWaveProto* first = mProtos[mCurrentWave].get();
    first->mRunning = 1;
    mActive.push_back(first);
    for (const auto& wave : mProtos)
        if (wave->mLinked == mCurrentWave)
        {
            wave->mRunning = 1;
            mActive.push_back(wave.get());
        }
    const TDFrame& image = mHost.WaveHintPicture();
    mHint.mMarkers.clear();
    // The large start value lets the minimum over the active waves pick the earliest due time.
    mHint.mTime = 10000000.0f;
    for (TDWaveProto* wave : mActive)
    {
        if (const TDPoint* spawn = SpawnPoint(*wave))
        {
            TDWaveMarker marker;
            // Marker coordinates are cut to 0–1024 horizontally and 0–760 vertically.
            marker.x = std::min(static_cast<int>(std::max(0.0f, spawn->x)), 1024);
            marker.y = std::min(static_cast<int>(std::max(0.0f, spawn->y)), 760);
            marker.width = image.width;
            marker.height = image.height;
            mHint.mMarkers.push_back(marker);
        }
        float smallest = 10000000.0f;
        for (const auto& unit : wave->mUnits)
            smallest = std::min(smallest, unit->mX);
        float quotient = smallest / 45.0f;
        // The hint time is the earliest first-unit time over the group. A timeout of 5 with a
        // smallest x of 90 gives 7.
        mHint.mTime = std::min(mHint.mTime, float(wave->mTimeout) + quotient);
    }
}

void TDWaves::Update(float dt)
{
    // The first group waits for its call from the start, a held group once it is announced by its
    // markers; meanwhile their clock stands and the markers stay (even a group due at once waits).
    const bool announced = !mActive.empty() && !mHint.mMarkers.empty();
    // While waiting, dt is zeroed, so both the group timer and every wave's elapsed time stand
    // still.
    const bool waiting = mAwaitingFirstCall || (announced && mHeld);
    if (waiting)
        dt = 0.0f;
    mTimer += dt;
    // The markers are cleared once the timer reaches the time the first unit is due.
    if (!waiting && mHint.mTime <= mTimer && !mHint.mMarkers.empty())
        mHint.mMarkers.clear();

    // Retiring first turns the records of units that died or leaked into Killed or Leaked before
    // the end-of-group check below.
    RetireUnits();

    if (!mActive.empty())
    {
        for (size_t w = 0; w < mActive.size(); ++w)
        {
            TDWaveProto* wave = mActive[w];
            wave->mElapsed += dt;
            if (wave->mRunning != 1 || waiting)
                continue;
            // Released units may be appended while walking the list; index, do not iterate.
            for (size_t u = 0; u < wave->mUnits.size(); ++u)
            {
                TDWaveUnit& record = *wave->mUnits[u];
                // Records already spawned are skipped, including released ones and those whose
                // spawn failed.
                if (record.mSpawned || wave->SpawnTime(record) > wave->mElapsed)
                    continue;
                record.mSpawned = true;
                const TDPoint* spawn = SpawnPoint(*wave);
                if (!spawn)
                {
                    TDLog("td waves: spawn point " + std::to_string(wave->mSpawn) +
                          " does not exist; the unit counts as ended");
                    record.mState = TDWaveUnit::Killed;
                    continue;
                }
                if (!SpawnUnit(record, *spawn))
                    continue;
                record.mState = TDWaveUnit::Alive;
                wave->mSpawnedCount += 1;
                // This fires once per wave, on the ninth unit that wave spawns.
                if (wave->mSpawnedCount == 9)
                    mHost.Tutorial("wave_1_spawned_10");
            }
        }
        // The group ends only when every record of every active wave is Killed or Leaked. Any
        // Alive or NotSpawned record keeps it running.
        bool ended = std::all_of(mActive.begin(), mActive.end(),
                                 [](const TDWaveProto* wave)
                                 {
                                     return std::all_of(wave->mUnits.begin(), wave->mUnits.end(),
                                                        [](const auto& u) {
                                                            return u->mState == TDWaveUnit::Killed ||
                                                                   u->mState == TDWaveUnit::Leaked;
                                                        });
                                 });
        if (ended)
        {
            mActive.clear();
            // The timer resets because the next group's hint time is counted from zero.
            mTimer = 0.0f;
            mHost.Tutorial("wave_vanish_" + std::to_string(mCurrentWave + 1));
            // mCurrentWave moves one past the head, and StartNextGroup then steps over any linked
            // waves.
            ++mCurrentWave;
            ++mFinishedGroups;
        }
    }
    else if (mCurrentWave < static_cast<int>(mProtos.size()))
        StartNextGroup();
    else
        mHost.OnVictory();
}

int TDWaves::EarlyReward() const
{
    if (mAwaitingFirstCall)
        return 0;
    // The reward is 2 per second still left before the first unit is due. A hint time of 20 at
    // timer 12.5 gives 15.
    return static_cast<int>((mHint.mTime - mTimer) * 2.0f);
}

int TDWaves::ForceNextWave()
{
    int reward = EarlyReward();
    mAwaitingFirstCall = false;
    // Both the group timer and each wave's clock jump to the hint time, so the earliest unit
    // spawns on the next Update.
    SetAllTimers(mHint.mTime);
    mHint.mMarkers.clear();
    return reward;
}

void TDWaves::SetAllTimers(float t)
{
    mTimer = t;
    for (TDWaveProto* wave : mActive)
        wave->mElapsed = t;
}

namespace
{
bool Within(const TDUnit& unit, float x, float y, float diameter)
{
    // The diameter is halved, so a diameter of 100 finds live units within 50.
    return unit.mAlive && TDDistance(unit.mPos, {x, y}) <= diameter / 2.0f;
}
} // namespace

std::vector<TDUnit*> TDWaves::UnitsInRadius(float x, float y, float diameter)
{
    std::vector<TDUnit*> result;
    for (const auto& unit : mUnits)
        if (Within(*unit, x, y, diameter))
            result.push_back(unit.get());
    return result;
}

std::vector<const TDUnit*> TDWaves::UnitsInRadius(float x, float y, float diameter) const
{
    std::vector<const TDUnit*> result;
    for (const auto& unit : mUnits)
        if (Within(*unit, x, y, diameter))
            result.push_back(unit.get());
    return result;
}

const TDUnit* TDWaves::UnitAt(float x, float y) const
{
    for (const auto& unit : mUnits)
    {
        if (!unit->mAlive)
            continue;
        // The frame is placed by its pivot mark; without one it stands centred on its bottom edge.
        TDVec2 size = unit->mFrameSize;
        // By default the box is centred horizontally on the draw position, with its bottom edge on
        // it.
        TDVec2 topLeft = {unit->mDrawPos.x - size.x / 2.0f, unit->mDrawPos.y - size.y};
        const SheetRecord* record = unit->Record();
        if (record && record->animations)
        {
            const auto* walk = record->animations->Frames("walk");
            const auto* pivot = record->animations->Frames("pivot");
            // The box is shifted by the pivot's offset from the first walk frame. A pivot at (40,
            // 90) with the walk frame at (0, 0) puts the top left at the draw position minus (40,
            // 90).
            if (walk && !walk->empty() && pivot && !pivot->empty())
                topLeft = {unit->mDrawPos.x - float((*pivot)[0].x - (*walk)[0].x),
                           unit->mDrawPos.y - float((*pivot)[0].y - (*walk)[0].y)};
        }
        // The first live unit in spawn order whose box contains the point is returned. The edges
        // count as inside.
        if (x >= topLeft.x && x <= topLeft.x + size.x && y >= topLeft.y && y <= topLeft.y + size.y)
            return unit.get();
    }
    return nullptr;
}

int TDWaves::WaveCount() const
{
    // Only group heads are counted, so linked waves do not add to the count.
    return static_cast<int>(
        std::count_if(mProtos.begin(), mProtos.end(), [](const auto& wave) { return wave->mLinked == -1; }));
}

int TDWaves::GroupsUnderway() const
{
    const bool sent = std::any_of(mActive.begin(), mActive.end(),
                                  [](const TDWaveProto* wave)
                                  {
                                      return std::any_of(wave->mUnits.begin(), wave->mUnits.end(),
                                                         [](const auto& unit) { return unit->mSpawned; });
                                  });
    // The count is the finished groups, plus one if the current group has spawned any unit.
    return mFinishedGroups + (sent ? 1 : 0);
}

TDWaveProto& TDWaves::SetUpAddWave()
{
    // The new wave is empty, with default values. It is not filtered out as empty waves are in
    // Load.
    mProtos.push_back(std::make_unique<TDWaveProto>());
    return *mProtos.back();
}
