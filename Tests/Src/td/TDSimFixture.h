#pragma once
// A level session over sheets and a level written for one test. Units can be spawned directly,
// outside any wave of the level, from records the fixture owns.

#include "TDTestFolder.h"
#include "td/TDArtLoader.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"
#include "td/TDRandom.h"

#include <gtest/gtest.h>
#include <memory>

class TDSimFixture : public ::testing::Test
{
protected:
    // A straight path from (0, 100) through (500, 100) to the goal at (1000, 100).
    static std::string Level(const std::string& waves, const std::string& spots = "", int budget = 1000)
    {
        return StraightLevel(spots, waves, budget);
    }
    static std::string Spot(float x, float y, const std::string& params = "")
    {
        return "<spot x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">" + params + "</spot>";
    }
    // A wave that never ends on its own (its unit spawns after an hour), so the level keeps running.
    static std::string IdleWave()
    {
        return "<wave spawn=\"-1\" timeout=\"3600\"><u id=\"1\" upgrade=\"1\"/></wave>";
    }

    void Sheets(const std::string& units, const std::string& towers = "", const std::string& ammo = "",
                const std::string& setup = "10;0.6")
    {
        folder.Write("td/units_sheet.csv", units);
        folder.Write("td/towers_sheet.csv", towers);
        folder.Write("td/ammo_sheet.csv", ammo);
        folder.Write("td/setup_sheet.csv", setup);
    }

    void Start(const std::string& level, int episode = 0, int levelIndex = 0)
    {
        folder.Write(TDMap::LevelFileName(episode, levelIndex), level);
        Random01Reset(0);
        map = std::make_unique<TDMap>(progress, nullptr, TDArtLoader::Load());
        ASSERT_TRUE(map->StartLevel(episode, levelIndex)) << map->LoadError();
    }

    // The session as the objects on the field see it: units and towers to drive by hand.
    TDWorld& World() { return map->SetUpWorld(); }

    TDUnit* Spawn(int id, float lane = -65.0f, int upgrade = 1)
    {
        TDWaveUnit* record = proto.AddReleased(id, upgrade, lane);
        TDUnit* unit = World().SpawnUnit(*record, *map->LevelMap().FindPoint(1));
        if (unit)
            record->mState = TDWaveUnit::Alive;
        return unit;
    }

    // Builds through the player's command on spot `spot` and hands back the session's own tower,
    // to drive it by hand; null when the command refused.
    TDTower* Build(int recordId, size_t spot)
    {
        const TDTower* built = map->BuildTower(recordId, *map->LevelMap().Spots()[spot]);
        for (const auto& tower : World().Towers())
            if (tower.get() == built)
                return tower.get();
        return nullptr;
    }

    void Run(float seconds, float dt = 0.02f)
    {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i)
            map->Update(dt);
    }

    TDTestFolder folder;
    TDProgressMemory progress;
    TDWaveProto proto;
    std::unique_ptr<TDMap> map;
};
