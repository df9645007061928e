/*
 * Builds one wave from its XML element. It reads the wave's attributes, clamps values that are out
 * of range and logs each one with its file and line, then makes a unit record for every child
 * element whatever its tag. A unit's spawn time comes from its timeline position, scaled by the
 * wave's scale and shifted by its timeout. Units released during play are appended as records
 * already marked spawned.
 */
#include "TDWaveProto.h"

#include "StringTokenizer.h"
#include "TDLog.h"

#include <cstdio>
#include <tinyxml2.h>

namespace
{
int IntAttr(const tinyxml2::XMLElement* e, const char* name, int missing)
{
    const char* v = e->Attribute(name);
    // The value is trimmed and its leading number is read. A missing attribute yields the given
    // default.
    return v ? ParseLeadingInt(StringTokenizer::Trim(v)) : missing;
}

float FloatAttr(const tinyxml2::XMLElement* e, const char* name, float missing)
{
    const char* v = e->Attribute(name);
    return v ? ParseLeadingFloat(StringTokenizer::Trim(v)) : missing;
}

// Keeps `value` within [low, high]; a value outside is logged with its place in the file.
template <typename T>
T Clamped(T value, T low, T high, const std::string& source, const tinyxml2::XMLElement* e, const char* name)
{
    if (value >= low && value <= high)
        return value;
    // A float NaN fails both comparisons, so it is kept as high. A NaN scale becomes 10.
    T kept = value < low ? low : high;
    TDLog(source + ":" + std::to_string(e->GetLineNum()) + ": " + name + " " + std::to_string(value) +
          " is out of range; read as " + std::to_string(kept));
    return kept;
}
} // namespace

void TDWaveProto::loadFromXML(const tinyxml2::XMLElement* wave, const std::string& source)
{
    mLine = wave->GetLineNum();
    mTimeout = Clamped(IntAttr(wave, "timeout", 0), -kMaxTimeout, kMaxTimeout, source, wave, "timeout");
    mSpawn = IntAttr(wave, "spawn", 0);
    mWipeAward = Clamped(IntAttr(wave, "wipeAward", 0), 0, 1000000, source, wave, "wipeAward");
    mScale = FloatAttr(wave, "scale", 1.0f);
    mLinked = IntAttr(wave, "linked", -1);
    // A zero scale becomes 1 before clamping. A negative scale clamps to 0, which puts every unit
    // at the wave's timeout.
    if (mScale == 0.0f)
        mScale = 1.0f;
    mScale = Clamped(mScale, 0.0f, kMaxScale, source, wave, "scale");
    char line[96];
    // snprintf truncates the message to 95 characters.
    std::snprintf(line, sizeof line, "LOADED ENEMY WAVE=(timeout=%d, spawner=%d)", mTimeout, mSpawn);
    TDLog(line);
    for (const auto* e = wave->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        auto unit = std::make_unique<TDWaveUnit>();
        unit->mWave = this;
        unit->mLine = e->GetLineNum();
        unit->mUpgrade = IntAttr(e, "upgrade", 0);
        unit->mId = IntAttr(e, "id", 0);
        unit->mX = Clamped(FloatAttr(e, "x", 0.0f), -kMaxTimeline, kMaxTimeline, source, e, "x");
        unit->mY = Clamped(FloatAttr(e, "y", 0.0f), -1000.0f, 1000.0f, source, e, "y");
        mUnits.push_back(std::move(unit));
    }
}

float TDWaveProto::SpawnTime(const TDWaveUnit& unit) const
{
    // mX counts 1/45 s. mX 90 with scale 2 and timeout 5 gives 2 * 2 + 5 = 9 seconds.
    float quotient = unit.mX / 45.0f;
    return mScale * quotient + float(mTimeout);
}

TDWaveUnit* TDWaveProto::AddReleased(int id, int upgrade, float y)
{
    auto unit = std::make_unique<TDWaveUnit>();
    unit->mWave = this;
    unit->mId = id;
    unit->mUpgrade = upgrade;
    // mSpawned is already true, so the spawn loop in TDWaves::Update skips this record.
    unit->mX = -1.0f;
    unit->mY = y;
    unit->mSpawned = true;
    mUnits.push_back(std::move(unit));
    return mUnits.back().get();
}
