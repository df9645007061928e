/*
 * Parses the benchmark's command line, plays the scripted player, collects frame times and writes
 * the run as one JSON line. Parse fills a GameBenchOptions, and the GameBench built from it is
 * called BeforeFrame and then AfterFrame once per measured frame, with MarkPauses before Json so
 * that the pause counts are filled. The script's timers run on mClock, which grows by one kStep
 * per BeforeFrame, so what the player does depends only on the frame count and not on wall time.
 */
#include "GameBench.h"

#include "CommandLine.h"
#include "Framework/FrameTimes.h"
#include "td/Screens/TDGameSession.h"
#include "td/TDMap.h"
#include "td/TDSpot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Accepts at most 8 characters of digits and dots that strtod reads in full as a value in (0,
// 3600]. For example "90" gives 90, "1.5.2" fails because strtod stops at the second dot, and "0"
// fails the range.
bool Seconds(const WString& text, double& out)
{
    if (text.empty() || text.size() > 8)
        return false;
    std::string narrow;
    for (WChar c : text)
    {
        if ((c < u'0' || c > u'9') && c != u'.')
            return false;
        narrow += static_cast<char>(c);
    }
    char* end = nullptr;
    out = std::strtod(narrow.c_str(), &end);
    return end && *end == '\0' && out > 0.0 && out <= 3600.0;
}

// Three decimals as a bare JSON number, e.g. 16.66667 becomes "16.667".
std::string Ms(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
} // namespace

const char* GameBench::Usage()
{
    return "usage: gemhold --bench EPISODE LEVEL [SECONDS] [window|fullscreen]\n"
           "  episode 1 to 2, level 1 to 20, seconds of play at 60 frames a second (default 60)";
}

// Returns false only when the first argument is not "--bench". Every other failure puts the usage
// text in `error` and returns true. Episode and level are given from 1 and stored from 0.
bool GameBench::Parse(const std::vector<WString>& arguments, GameBenchOptions& out, std::string& error)
{
    if (arguments.empty() || arguments[0] != u"--bench")
        return false;
    error.clear();
    GameBenchOptions o;
    int episode = 0, level = 0;
    if (arguments.size() < 3 || arguments.size() > 5 || !CommandLine::SmallNumber(arguments[1], episode) ||
        !CommandLine::SmallNumber(arguments[2], level) || episode < 1 || episode > TDGameSession::kEpisodes ||
        level < 1 || level > TDGameSession::kLevelsPerEpisode)
    {
        error = Usage();
        return true;
    }
    o.episode = episode - 1;
    o.level = level - 1;
    // Each later argument is a display word, or the seconds, but only at position 3, and a later
    // display word overrides an earlier one. For example "--bench 1 5 30 fullscreen" gives 30 s in
    // full screen, while "--bench 1 5 fullscreen 30" fails because 30 sits at position 4.
    for (size_t i = 3; i < arguments.size(); ++i)
    {
        const WString& a = arguments[i];
        if (a == u"window")
            o.display = 0;
        else if (a == u"fullscreen")
            o.display = 1;
        else if (i == 3 && Seconds(a, o.seconds))
            continue;
        else
        {
            error = Usage();
            return true;
        }
    }
    // `out` is assigned only on full success, so a failed parse leaves the caller's options as
    // they were.
    out = o;
    return true;
}

// With the default 60 s this is 60 / (1/60) = 3600 frames; lround absorbs the float error of the
// step.
int GameBench::TotalFrames() const
{
    return static_cast<int>(std::lround(mOptions.seconds / kStep));
}

void GameBench::BeforeFrame(TDGameSession& session)
{
    // A player reads what the level brings and goes on at once.
    session.CloseUnlockMessage();
    TDMap& map = session.Map();
    if (map.State() == TDMap::Playing)
    {
        if (map.Speed() != 2.0f)
            map.SetSpeed(2.0f);
        // mNextBuild starts at 0, so the first playing frame builds. After a stretch outside
        // Playing, the clock has run ahead, and this fires on consecutive frames until the timer
        // catches up.
        if (mClock >= mNextBuild)
        {
            mNextBuild += kBuildEvery;
            // Every open spot gets a tower, the families taken in turn, as far as the gold goes.
            std::vector<int> kinds;
            // The candidates are the records of type 1 that are unlocked at the map's current
            // progress, in sheet order.
            for (const SheetRecord& record : map.Sheets().Records())
                if (record.type == 1 && map.Unlocks().IsUnlocked(record.id, map.Progress()))
                    kinds.push_back(record.id);
            size_t index = 0;
            // `index` counts only open, empty spots, so with three kinds those spots start at
            // kinds 0, 1, 2, 0 and so on. A spot that no kind can be built on is skipped. With no
            // kinds at all, nothing is built.
            for (const TDSpot* spot : map.LevelMap().Spots())
            {
                if (!spot->open || spot->tower)
                    continue;
                // The spot's family first, then any other that the gold still pays for.
                for (size_t k = 0; k < kinds.size(); ++k)
                    if (map.BuildTower(kinds[(index + k) % kinds.size()], *spot))
                    {
                        ++mBuilt;
                        break;
                    }
                ++index;
            }
        }
        // Runs on the same clock as building, and only calls that ForceWave accepts are counted.
        if (mClock >= mNextForce)
        {
            mNextForce += kForceEvery;
            if (map.ForceWave())
                ++mForced;
        }
    }
    // The clock advances on every call, whatever the map's state.
    mClock += kStep;
}

void GameBench::AfterFrame(double milliseconds, framework::PauseWatch::Clock::time_point start,
                           framework::PauseWatch::Clock::time_point end)
{
    // The span is kept for MarkPauses. mWorstMs starts at -1, so frame 0 always sets the worst,
    // and a later tie keeps the earlier frame.
    mSpans.emplace_back(start, end);
    if (mFrames == 0)
        mFirstMs = milliseconds;
    if (milliseconds > mWorstMs)
    {
        mWorstMs = milliseconds;
        mWorstFrame = mFrames;
    }
    mTimes.push_back(static_cast<float>(milliseconds));
    ++mFrames;
}

void GameBench::MarkPauses(const framework::PauseWatch& watch)
{
    // A frame is marked only when its span has length and the watch reports an overlap. Spans left
    // at their default have equal ends and are never marked.
    mPaused.assign(mSpans.size(), false);
    for (size_t i = 0; i < mSpans.size(); ++i)
        mPaused[i] = mSpans[i].first != mSpans[i].second && watch.Overlaps(mSpans[i].first, mSpans[i].second);
}

std::string GameBench::Json(const framework::FrameTimes& times, const Report& report) const
{
    // `add` puts ", " before every key but the first (out is longer than "{" once one is in).
    // Values go in raw, so a string value must bring its own quotes, as `result` does.
    std::string out = "{";
    auto add = [&out](const char* key, const std::string& value)
    {
        if (out.size() > 1)
            out += ", ";
        out += "\"";
        out += key;
        out += "\": " + value;
    };
    add("episode", std::to_string(mOptions.episode + 1));
    add("level", std::to_string(mOptions.level + 1));
    add("width", std::to_string(report.width));
    add("height", std::to_string(report.height));
    add("screen_target", report.screenTarget ? "true" : "false");
    add("frames", std::to_string(times.GetCount()));
    add("median_ms", Ms(times.Median()));
    add("p95_ms", Ms(times.Percentile(0.95)));
    add("p99_ms", Ms(times.Percentile(0.99)));
    add("worst_ms", Ms(times.Worst()));
    add("worst_frame", std::to_string(mWorstFrame));
    // Frames that the machine itself stopped (see MarkPauses), and the worst of the others.
    size_t paused = 0;
    double worstOutside = 0.0;
    // Frames past mPaused, as when MarkPauses never ran, count as outside pauses. If every frame
    // was paused, the worst outside stays 0.
    for (size_t i = 0; i < mTimes.size(); ++i)
        if (i < mPaused.size() && mPaused[i])
            ++paused;
        else
            worstOutside = std::max(worstOutside, static_cast<double>(mTimes[i]));
    add("frames_in_pauses", std::to_string(paused));
    add("worst_outside_pauses_ms", Ms(worstOutside));
    add("load_frame_ms", Ms(report.loadFrameMs));
    add("first_frame_ms", Ms(mFirstMs));
    add("wall_s", Ms(report.wallSeconds));
    // No frames gives 0 rather than a division by zero.
    add("cpu_ms_per_frame", Ms(mFrames > 0 ? report.cpuSeconds * 1000.0 / mFrames : 0.0));
    add("startup_ms", Ms(report.startupMs));
    add("peak_rss_kb", std::to_string(report.peakRssKb));
    add("towers_built", std::to_string(mBuilt));
    add("waves_called", std::to_string(mForced));
    add("result", "\"" + report.result + "\"");
    return out + "}";
}
