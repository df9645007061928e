/*
 * Drives one headless level: it checks the options, resets the random counter and resource cache,
 * builds a TDMap with this runner as listener, buys the requested shop steps, starts the level and
 * steps it by dt while applying the commands that are due. Apply turns each command into one map
 * call and reports whether it changed the game; commands that did not are counted as rejected.
 * While events are on, the listener callbacks record sound and tutorial events stamped with
 * mClock. The result is a flat JSON object built by hand with Number and Quote.
 */
#include "TDSimRunner.h"

#include "TDArtLoader.h"
#include "TDDataFiles.h"
#include "TDMap.h"
#include "TDProgress.h"
#include "TDRandom.h"
#include "TDResources.h"
#include "TDShop.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace
{
std::string Number(double value)
{
    // Whole values below 1e15 print as integers, e.g. 3.0 gives "3"; others use six significant
    // digits, e.g. 0.1234567 gives "0.123457".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        }
        else
            out += c;
    }
    return out + "\"";
}

const TDSpot* SpotAt(const TDMap& map, int index)
{
    // Script spot numbers index the level map's spot list; an index out of range gives null, so
    // the command is rejected.
    const auto spots = map.LevelMap().Spots();
    if (index < 0 || index >= static_cast<int>(spots.size()))
        return nullptr;
    return spots[index];
}
} // namespace

void TDSimRunner::Record(const char* kind, const std::string& name)
{
    // Events are kept only while recording and while Run holds a map, so callbacks outside a run
    // are dropped.
    if (mRecording && mMap)
        mEvents.push_back({mClock, kind, name});
}

void TDSimRunner::OnSound(const std::string& tag)
{
    Record("sound", tag);
}
void TDSimRunner::OnTutorialEvent(const std::string& event)
{
    Record("tutorial", event);
}

bool TDSimRunner::Apply(TDMap& map, const TDSimCommand& c)
{
    // Each case returns true only when the command changed the game; a successful Build also
    // raises the tutorial's "tower_built" event.
    switch (c.kind)
    {
    case TDSimCommand::Build:
    {
        const TDSpot* spot = SpotAt(map, c.a);
        if (!spot || !map.BuildTower(c.b, *spot))
            return false;
        map.Tutorial("tower_built");
        return true;
    }
    case TDSimCommand::Buy:
    {
        const TDSpot* spot = SpotAt(map, c.a);
        return spot && map.BuySpot(*spot);
    }
    case TDSimCommand::Upgrade:
    {
        const TDSpot* spot = SpotAt(map, c.a);
        const TDTower* tower = spot ? map.TowerOn(*spot) : nullptr;
        return tower && map.ChooseUpgrade(*tower, c.b);
    }
    case TDSimCommand::Sell:
    {
        const TDSpot* spot = SpotAt(map, c.a);
        const TDTower* tower = spot ? map.TowerOn(*spot) : nullptr;
        if (!tower)
            return false;
        map.SellTower(*tower);
        return true;
    }
    case TDSimCommand::Spell:
        return map.CastSpell(c.a, c.x, c.y);
    case TDSimCommand::Force:
        return map.ForceWave();
    case TDSimCommand::Speed:
        // Asking for the speed already in use is rejected, e.g. a second "speed 2" in a row.
        if (map.Speed() == float(c.a))
            return false;
        map.SetSpeed(float(c.a));
        return true;
    case TDSimCommand::Focus:
    {
        const TDUnit* unit = map.Waves().UnitAt(c.x, c.y);
        // An empty point or the unit already in focus is rejected.
        if (!unit || unit == map.Focus())
            return false;
        map.SetFocus(unit);
        return true;
    }
    }
    return false;
}

bool TDSimRunner::Run(const TDSimOptions& options, TDProgress& progress, std::string& json,
                      std::string& error)
{
    std::error_code ec;
    // An empty data folder skips this check.
    if (!options.data.empty() && !std::filesystem::is_directory(options.data, ec))
    {
        error = "data folder '" + options.data + "' does not exist";
        return false;
    }
    TDDataFiles::SetRoot(options.data);
    // Options count episodes and levels from 1 and the map from 0, so episode 1 level 3 asks for
    // (0, 2).
    std::string levelFile = TDMap::LevelFileName(options.episode - 1, options.level - 1);
    if (!TDDataFiles::Exists(levelFile))
    {
        error = "level file '" + levelFile + "' not found" +
                (options.data.empty() ? "" : " in '" + options.data + "'");
        return false;
    }
    // The negated comparisons also reject NaN, which fails every comparison.
    if (!(options.dt > 0.0) || !(options.maxTime >= 0.0))
    {
        error = "time step and maximum time must be positive";
        return false;
    }

    // Every run starts from the same generator state and an empty cache of animation sets.
    Random01Reset(0);
    TDResources::Instance().Clear();
    mEvents.clear();
    mRecording = options.events;
    TDMap map(progress, this, TDArtLoader::Load());
    // mMap points at this stack map only until Run returns; each later return clears it first, so
    // Record never sees a destroyed map.
    mMap = &map;
    mClock = 0.0;
    // Shopping comes first, as in the game, where the shop leads on to the next level.
    TDShop shop(map.Upgrades(), map.Unlocks(), progress);
    for (int id : options.buy)
        if (TDShop::BuyResult bought = shop.Buy(id); bought != TDShop::BuyResult::Bought)
        {
            error = "cannot buy a step of upgrade " + std::to_string(id) + ": " + TDShop::Describe(bought);
            mMap = nullptr;
            return false;
        }
    if (!map.StartLevel(options.episode - 1, options.level - 1))
    {
        error = map.LoadError();
        mMap = nullptr;
        return false;
    }

    // Counts commands that changed nothing, including those the run never reached.
    int rejected = 0;
    size_t next = 0;
    double time = 0.0;
    const double epsilon = 1e-6; // steps accumulate dt; a command at T must not slip a step
    const auto& script = options.script;
    while (true)
    {
        mClock = time;
        // Every command due by now, within epsilon, applies before the step in script order;
        // application stops once the level ends.
        while (next < script.size() && script[next].time <= time + epsilon && map.State() == TDMap::Playing)
            if (!Apply(map, script[next++]))
                ++rejected;
        // A maxTime of 0 ends the run before any step, after the commands due at time 0.
        if (map.State() != TDMap::Playing || time >= options.maxTime - epsilon)
            break;
        if (map.Speed() == 0.0f)
        {
            // Nothing changes while paused, so waiting for the next command is the same as applying it now.
            if (next >= script.size())
                break;
            // The command applies at the current clock, e.g. a command for 30 s given while paused
            // at 10 s records its events at 10 s.
            if (!Apply(map, script[next++]))
                ++rejected;
            continue;
        }
        mClock = time + double(map.Speed()) * options.dt; // events of this step carry its end time
        map.Update(static_cast<float>(options.dt));
        // Game time advances by speed times dt: at speed 2 with dt 0.02 one step covers 0.04
        // seconds.
        time = mClock;
    }
    // Commands the run never reached changed nothing either.
    rejected += static_cast<int>(script.size() - next);

    // Any other outcome, including a level still playing at maxTime, reports "timeout".
    const char* result = map.Outcome() == TDMap::Victory  ? "victory"
                         : map.Outcome() == TDMap::Defeat ? "defeat"
                                                          : "timeout";
    const TDLevelStats& s = map.Stats();
    std::string out = "{";
    auto add = [&](const char* key, const std::string& value)
    {
        if (out.size() > 1)
            out += ", ";
        out += Quote(key) + ": " + value;
    };
    add("result", Quote(result));
    // Rounding to microseconds hides the drift of summed steps, so a total a hair away from 1
    // prints as 1.
    add("game_time", Number(std::round(time * 1e6) / 1e6));
    add("lives", Number(map.Lives()));
    add("max_lives", Number(map.MaxLives()));
    add("money", Number(s.mMoney));
    add("start_money", Number(s.mStartMoney));
    add("spent", Number(s.mSpent));
    add("kill_score", Number(s.mKillScore));
    add("combo_bonus", Number(s.mComboBonus));
    add("gems_collected", Number(s.mGemsCollected));
    add("stars", Number(map.Stars()));
    add("score", Number(map.Score()));
    add("waves_total", Number(map.Waves().WaveCount()));
    add("waves_finished", Number(map.Waves().FinishedGroups()));
    add("units_spawned", Number(map.UnitsSpawned()));
    add("units_killed", Number(map.UnitsKilled()));
    add("units_leaked", Number(s.mLeaked));
    add("towers", Number(double(map.Towers().size())));
    add("rejected", Number(rejected));
    if (options.events)
    {
        std::string list = "[";
        for (size_t i = 0; i < mEvents.size(); ++i)
        {
            if (i)
                list += ", ";
            list += "{\"time\": " + Number(mEvents[i].time) + ", \"kind\": " + Quote(mEvents[i].kind) +
                    ", \"name\": " + Quote(mEvents[i].name) + "}";
        }
        // The event list goes in as an already built JSON array, not quoted.
        add("events", list + "]");
    }
    json = out + "}";
    mMap = nullptr;
    return true;
}
