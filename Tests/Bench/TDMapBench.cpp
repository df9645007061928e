// The level step under stress (about 1000 live units on a branching graph, 60 towers of every kind,
// hundreds of bullets and area modifiers) and a typical level played from start to victory.

#include "Core/Base/StringConv.h"
#include "Core/File/Profiles.h"
#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDLog.h"
#include "td/TDMap.h"
#include "td/TDModifiers.h"
#include "td/TDProgressMemory.h"
#include "td/TDProgressProfile.h"
#include "td/TDRandom.h"
#include "td/TDResources.h"
#include "td/TDSimRunner.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// A data-sheet row: cells by position, the rest empty.
std::string Row(std::initializer_list<std::pair<int, std::string>> cells)
{
    // 48 cells: "r" first and "-1" in column 31, overridden by `cells`; e.g. Row({{cId, "7"}})
    // starts "r;7;" and ends with a newline.
    std::string row[48];
    row[0] = "r";
    row[31] = "-1"; // parent
    for (const auto& [index, value] : cells)
        row[index] = value;
    std::string out;
    for (int i = 0; i < 48; ++i)
        out += row[i] + (i < 47 ? ";" : "\n");
    return out;
}

// Column positions of the sheet fields the rows below fill.
enum Col
{
    cId = 1,
    cHealth = 4,
    cStrength = 5,
    cR = 6,
    cAir = 8,
    cHealer = 9,
    cSpeed = 17,
    cCooldown = 18,
    cAimed = 19,
    cDot = 21,
    cSplash = 23,
    cHold = 24,
    cStun = 25,
    cFiresplash = 30,
    cAmmoid = 32,
    cCost = 35,
    cTowerBoost = 41,
    cGoldIncome = 43,
    cDropChance = 46
};

class BenchData
{
public:
    BenchData()
    {
        // The folder is named by process id so parallel runs do not share files.
        mRoot = fs::temp_directory_path() / ("td_bench_" + std::to_string(::getpid()));
        fs::create_directories(mRoot / "td");
        // Four unit kinds: 1 walks, 2 has the air flag, 3 is a healer with range 80 and cooldown
        // 2, and 4 has 100000 health at speed 4, so it lingers on the lanes.
        Write("td/units_sheet.csv",
              Row({{cId, "1"},
                   {cHealth, "40"},
                   {cStrength, "1"},
                   {cSpeed, "40"},
                   {cCost, "3"},
                   {cDropChance, "5"}}) +
                  Row({{cId, "2"},
                       {cHealth, "30"},
                       {cStrength, "1"},
                       {cSpeed, "55"},
                       {cCost, "3"},
                       {cAir, "1"}}) +
                  Row({{cId, "3"},
                       {cHealth, "60"},
                       {cStrength, "2"},
                       {cSpeed, "30"},
                       {cCost, "6"},
                       {cHealer, "1"},
                       {cR, "80"},
                       {cCooldown, "2"}}) +
                  Row({{cId, "4"}, {cHealth, "100000"}, {cStrength, "1"}, {cSpeed, "4"}, {cCost, "1"}}));
        // Seven towers with ids 100 to 106, the range the benchmarks build with 100 + i % 7.
        std::string towers;
        towers += Row({{cId, "100"},
                       {cStrength, "4"},
                       {cR, "260"},
                       {cSpeed, "-1"},
                       {cCooldown, "0.5"},
                       {cAmmoid, "2000"},
                       {cCost, "50"},
                       {cAir, "1"}});
        towers += Row({{cId, "101"},
                       {cStrength, "6"},
                       {cR, "300"},
                       {cSpeed, "12"},
                       {cAimed, "1"},
                       {cCooldown, "0.15"},
                       {cAmmoid, "2001"},
                       {cCost, "60"}});
        towers += Row({{cId, "102"},
                       {cStrength, "9"},
                       {cR, "320"},
                       {cSpeed, "10"},
                       {cCooldown, "0.2"},
                       {cAmmoid, "2002"},
                       {cCost, "80"},
                       {cSplash, "1"}});
        towers += Row({{cId, "103"},
                       {cStrength, "2"},
                       {cR, "260"},
                       {cSpeed, "12"},
                       {cAimed, "1"},
                       {cDot, "1"},
                       {cStun, "1"},
                       {cCooldown, "0.15"},
                       {cAmmoid, "2001"},
                       {cCost, "70"}});
        towers += Row({{cId, "104"},
                       {cStrength, "1"},
                       {cR, "260"},
                       {cSpeed, "-1"},
                       {cHold, "1"},
                       {cFiresplash, "1"},
                       {cCooldown, "0.5"},
                       {cAmmoid, "2000"},
                       {cCost, "70"}});
        towers += Row({{cId, "105"},
                       {cStrength, "-1"},
                       {cR, "300"},
                       {cCooldown, "3"},
                       {cGoldIncome, "5"},
                       {cHealth, "20"},
                       {cCost, "90"}});
        towers += Row({{cId, "106"},
                       {cStrength, "-1"},
                       {cR, "300"},
                       {cSpeed, "20"},
                       {cTowerBoost, "1"},
                       {cCost, "90"}});
        Write("td/towers_sheet.csv", towers);
        // Ammo ids 2000 to 2002, the cAmmoid values the towers above name.
        Write("td/ammo_sheet.csv",
              Row({{cId, "2000"}}) + Row({{cId, "2001"}, {cR, "60"}}) + Row({{cId, "2002"}, {cR, "120"}}));
        Write("td/setup_sheet.csv", "0;0.5");
    }
    ~BenchData()
    {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing in the destructor.
        fs::remove_all(mRoot, ec);
    }
    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((mRoot / path).parent_path());
        std::ofstream(mRoot / path) << text;
    }
    // A branching graph: three parallel lanes of points joined at every column, spawn left, goal right.
    static std::string Graph()
    {
        std::ostringstream points, links;
        int id = 1;
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 3; ++r, ++id)
            {
                // Ids run column by column, id = 1 + 3c + r; spawn is id 2 (column 0, middle row)
                // and goal id 35 (column 11, middle row).
                points << "<p id=\"" << id << "\" x=\"" << 40 + c * 85 << "\" y=\"" << 150 + r * 220 << "\">";
                if (c == 0 && r == 1)
                    points << "<v name=\"spawn\" value=\"1\"/>";
                if (c == 11 && r == 1)
                    points << "<v name=\"goal\" value=\"1\"/>";
                points << "</p>";
                // Each point links from the same row one column back (id - 3) and from the row
                // above (id - 1): 33 plus 24, 57 links.
                if (c > 0)
                    links << "<l sid=\"" << id - 3 << "\" eid=\"" << id << "\" anchor_x=\"" << c * 85
                          << "\" anchor_y=\"" << 150 + r * 220 + 30 << "\"/>";
                if (r > 0)
                    links << "<l sid=\"" << id - 1 << "\" eid=\"" << id << "\" anchor_x=\""
                          << 40 + c * 85 + 20 << "\" anchor_y=\"" << 150 + r * 220 - 110 << "\"/>";
            }
        return "<points>" + points.str() + "</points><links>" + links.str() + "</links>";
    }
    static std::string Spots(int count)
    {
        std::ostringstream spots;
        // Twelve spots per row, 80 apart, rows 140 apart from y 300.
        for (int i = 0; i < count; ++i)
            spots << "<spot x=\"" << 60 + (i % 12) * 80 << "\" y=\"" << 300 + (i / 12) * 140
                  << "\"><v name=\"radius_mult\" value=\"1\"/><v name=\"income_mult\" value=\"1\"/></spot>";
        return "<spots>" + spots.str() + "</spots>";
    }
    std::string Root() const { return mRoot.string(); }

private:
    fs::path mRoot;
};

void BM_LevelStepUnderStress(benchmark::State& state)
{
    TDSetLogEnabled(false);
    BenchData data;
    std::ostringstream wave;
    // 1000 units, every tenth kind 3 and the rest kind 4, with offsets x of 0 to 98 and y of 0 to
    // -129.
    wave << "<wave spawn=\"-1\">";
    for (int i = 0; i < 1000; ++i)
        wave << "<u id=\"" << (i % 10 == 9 ? 3 : 4) << "\" upgrade=\"1\" x=\"" << (i % 50) * 2 << "\" y=\""
             << -(i % 130) << "\"/>";
    wave << "</wave>";
    data.Write("td/level_01_01.xml", "<map><budget>100000</budget>" + BenchData::Graph() +
                                         BenchData::Spots(60) + "<waves>" + wave.str() + "</waves></map>");
    TDDataFiles::SetRoot(data.Root());
    TDResources::Instance().Clear();
    Random01Reset(0);
    TDProgressMemory progress;
    TDMap map(progress, nullptr, TDArtLoader::Load());
    map.StartLevel(0, 0);
    for (int i = 0; i < 60; ++i)
        map.BuildTower(100 + i % 7, *map.LevelMap().Spots()[i]);
    // Leaks must not end the level while it is being timed.
    map.SetUpLives(1e9f, 1e9f);
    // Burning ground all along the lanes, as a run of fire spells leaves it.
    for (int i = 0; i < 200; ++i)
        map.SetUpWorld().AddAreaModifier(std::make_unique<FireSplashModifier>(
            map.SetUpWorld(), TDVec2{40.0f + (i % 40) * 24.0f, 150.0f + (i / 40) * 110.0f}, 60.0f, 0.01f,
            1e6f));
    // 1500 steps of 0.02, thirty seconds of play, before timing.
    for (int i = 0; i < 1500; ++i) // every unit spawned and the fight under way
        map.Update(0.02f);
    for (auto _ : state)
        map.Update(0.02f);
    // Counters are read after timing, the state the last timed step left.
    state.counters["units"] = double(map.Units().size());
    state.counters["bullets"] = double(map.Bullets().Size());
    state.counters["areas"] = double(map.AreaModifiers().size());
    state.counters["towers"] = double(map.Towers().size());
    TDDataFiles::SetRoot("");
}
BENCHMARK(BM_LevelStepUnderStress)->Unit(benchmark::kMicrosecond);

// One step of a level with 60 towers for a player whose profile holds range(0) level records: the
// towers' shop steps and unlocks are read from the profile every step, so a long career must not
// make play slower.
void BM_LevelStepLongCareer(benchmark::State& state)
{
    TDSetLogEnabled(false);
    BenchData data;
    data.Write("td/level_01_01.xml", "<map><budget>100000</budget>" + BenchData::Graph() +
                                         BenchData::Spots(60) +
                                         "<waves><wave spawn=\"-1\" timeout=\"3600\"><u id=\"1\" "
                                         "upgrade=\"1\"/></wave></waves></map>");
    // Records vary n by i % 20, episode by i / 20 % 2 and mode by i % 3; e.g. i = 45 gives n 5,
    // episode 0 and mode 0.
    std::ostringstream levels;
    for (int64_t i = 0; i < state.range(0); ++i)
        levels << "<level n=\"" << i % 20 << "\" episode=\"" << i / 20 % 2 << "\" combo=\"0\" kills=\"0\" "
               << "healthBonus=\"0\" stars=\"3\" gems=\"0\" high=\"0\" mode=\"" << i % 3 << "\"/>";
    data.Write("profiles.xml", "<Profiles currentProfile=\"P\"><Profile name=\"P\"><levels>" + levels.str() +
                                   "</levels><mode v=\"1\"/></Profile></Profiles>");
    // The Profiles singleton is pointed at the temp file and loaded before TDProgressProfile is
    // made.
    file::Profiles::Instance().SetPath(base::FromUtf8(data.Root() + "/profiles.xml"));
    file::Profiles::Instance().Load();
    TDDataFiles::SetRoot(data.Root());
    TDResources::Instance().Clear();
    Random01Reset(0);
    {
        TDProgressProfile progress;
        TDMap map(progress, nullptr, TDArtLoader::Load());
        map.StartLevel(0, 0);
        for (int i = 0; i < 60; ++i)
            map.BuildTower(100 + i % 7, *map.LevelMap().Spots()[i]);
        for (auto _ : state)
            map.Update(0.02f);
        state.counters["towers"] = double(map.Towers().size());
    }
    file::Profiles::Destroy();
    TDDataFiles::SetRoot("");
}
// 0 and 5000 records, so the two runs compare a new player with a long career.
BENCHMARK(BM_LevelStepLongCareer)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TypicalLevelToVictory(benchmark::State& state)
{
    TDSetLogEnabled(false);
    BenchData data;
    std::ostringstream waves;
    // 15 waves of 20 units, kinds cycling 1 to 3 shifted by the wave, e.g. unit 0 of wave 2 is
    // kind 3.
    for (int w = 0; w < 15; ++w)
    {
        waves << "<wave spawn=\"-1\" timeout=\"3\">";
        for (int i = 0; i < 20; ++i)
            waves << "<u id=\"" << 1 + (i + w) % 3 << "\" upgrade=\"1\" x=\"" << i * 30 << "\" y=\""
                  << -(i * 13 % 130) << "\"/>";
        waves << "</wave>";
    }
    data.Write("td/level_01_01.xml", "<map><budget>5000</budget>" + BenchData::Graph() +
                                         BenchData::Spots(24) + "<waves>" + waves.str() + "</waves></map>");
    TDSimOptions options;
    options.data = data.Root();
    std::string error;
    std::string script;
    for (int spot = 0; spot < 24; ++spot)
        script += "0 build " + std::to_string(spot) + " " + std::to_string(100 + spot % 4) + "\n";
    TDSimScript::Parse(script, options.script, error);
    std::string json;
    // Each iteration plays the whole level from start with fresh progress and runner.
    for (auto _ : state)
    {
        TDProgressMemory progress;
        TDSimRunner runner;
        if (!runner.Run(options, progress, json, error))
            state.SkipWithError(error.c_str());
    }
    // The label keeps the JSON up to "max_lives" and closes it; when that key is missing, find
    // returns npos, so the whole text is kept and "}" is still added.
    state.SetLabel(json.substr(0, json.find(", \"max_lives\"")) + "}");
    TDDataFiles::SetRoot("");
}
BENCHMARK(BM_TypicalLevelToVictory)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
