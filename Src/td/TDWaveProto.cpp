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
    return v ? ParseLeadingInt(StringTokenizer::Trim(v)) : missing;
}

float FloatAttr(const tinyxml2::XMLElement* e, const char* name, float missing)
{
    const char* v = e->Attribute(name);
    return v ? ParseLeadingFloat(StringTokenizer::Trim(v)) : missing;
}
} // namespace

void TDWaveProto::loadFromXML(const tinyxml2::XMLElement* wave)
{
    mTimeout = IntAttr(wave, "timeout", 0);
    mSpawn = IntAttr(wave, "spawn", 0);
    mWipeAward = IntAttr(wave, "wipeAward", 0);
    mScale = FloatAttr(wave, "scale", 1.0f);
    mLinked = IntAttr(wave, "linked", -1);
    if (mScale == 0.0f)
        mScale = 1.0f;
    char line[96];
    std::snprintf(line, sizeof line, "LOADED ENEMY WAVE=(timeout=%d, spawner=%d)", mTimeout, mSpawn);
    TDLog(line);
    for (const auto* e = wave->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        auto unit = std::make_unique<TDWaveUnit>();
        unit->mWave = this;
        unit->mUpgrade = IntAttr(e, "upgrade", 0);
        unit->mId = IntAttr(e, "id", 0);
        unit->mX = FloatAttr(e, "x", 0.0f);
        unit->mY = FloatAttr(e, "y", 0.0f);
        mUnits.push_back(std::move(unit));
    }
}

float TDWaveProto::SpawnTime(const TDWaveUnit& unit) const
{
    float quotient = unit.mX / 45.0f;
    return mScale * quotient + float(mTimeout);
}

TDWaveUnit* TDWaveProto::AddReleased(int id, int upgrade, float y)
{
    auto unit = std::make_unique<TDWaveUnit>();
    unit->mWave = this;
    unit->mId = id;
    unit->mUpgrade = upgrade;
    unit->mX = -1.0f;
    unit->mY = y;
    unit->mSpawned = true;
    mUnits.push_back(std::move(unit));
    return mUnits.back().get();
}
