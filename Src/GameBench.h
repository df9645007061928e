#pragma once
// The game benchmark ("--bench EPISODE LEVEL [SECONDS] [window|fullscreen]"): plays a level through the
// real renderer with a fixed time step and a scripted hard player (every open spot built, waves called
// early, fast speed), as fast as the machine allows, and prints the frame-time statistics as one JSON
// object on stdout. No mouse, no wall-clock timing in the input: two runs play the same frames, so
// builds can be compared A/B. With GEMHOLD_BENCH_SHOT=FILE.ppm set, the last frame's picture is written
// there, so that the pictures of two builds can be compared too; with GEMHOLD_BENCH_FRAMES=FILE, every
// frame's time, one per line, to find where the slow frames fall.

#include "Core/Base/Types.h"
#include "Framework/PauseWatch.h"

#include <string>
#include <vector>

class TDGameSession;

namespace framework
{
class FrameTimes;
}

struct GameBenchOptions
{
    int episode = 0; // from 0
    int level = 0;   // from 0
    double seconds = 60.0;
    int display = -1; // -1 the profile's mode, 0 windowed, 1 full screen
};

class GameBench
{
public:
    // Each frame advances the level by this much real time (fast speed doubles it for the game).
    static constexpr float kStep = 1.0f / 60.0f;
    // How often the scripted player calls the next wave early and looks for spots to build on.
    static constexpr float kForceEvery = 2.0f;
    static constexpr float kBuildEvery = 1.0f;

    // True when the arguments ask for a benchmark. Malformed ones fill `error` and return true, so
    // that the program stops instead of starting the game.
    static bool Parse(const std::vector<WString>& arguments, GameBenchOptions& out, std::string& error);
    static const char* Usage();

    explicit GameBench(const GameBenchOptions& options) : mOptions(options) {}

    const GameBenchOptions& Options() const { return mOptions; }
    // The scripted player's commands for the coming frame.
    void BeforeFrame(TDGameSession& session);
    // `milliseconds`: the frame's time as the application measured it, within [start, end].
    void AfterFrame(double milliseconds, framework::PauseWatch::Clock::time_point start = {},
                    framework::PauseWatch::Clock::time_point end = {});
    // Marks the frames that a pause of the machine stretched; the report then also gives the worst
    // frame without them.
    void MarkPauses(const framework::PauseWatch& watch);
    bool Done() const { return mFrames >= TotalFrames(); }
    // True once, after the last frame (or at any time with `early`): the moment to report and stop.
    bool Finish(bool early = false)
    {
        if ((!Done() && !early) || mFinished)
            return false;
        mFinished = true;
        return true;
    }
    int TotalFrames() const;
    int Frames() const { return mFrames; }
    int Built() const { return mBuilt; }
    int Forced() const { return mForced; }
    // Every frame's time in milliseconds, in order.
    const std::vector<float>& Times() const { return mTimes; }

    struct Report
    {
        int width = 0, height = 0;
        bool screenTarget = false;
        double startupMs = 0.0;
        double loadFrameMs = 0.0; // the level's first drawing, before the measured frames
        long peakRssKb = 0;
        double wallSeconds = 0.0;
        double cpuSeconds = 0.0; // all threads over the frames: steadier than wall time on a busy machine
        std::string result;      // "victory", "defeat" or "playing"
    };
    // The whole run as one line of JSON.
    std::string Json(const framework::FrameTimes& times, const Report& report) const;

private:
    GameBenchOptions mOptions;
    int mFrames = 0;
    float mClock = 0.0f; // real time of the benchmark
    float mNextForce = 0.0f;
    float mNextBuild = 0.0f;
    int mBuilt = 0;
    int mForced = 0;
    bool mFinished = false;
    double mFirstMs = 0.0;
    double mWorstMs = -1.0;
    int mWorstFrame = -1;
    std::vector<float> mTimes;
    std::vector<std::pair<framework::PauseWatch::Clock::time_point, framework::PauseWatch::Clock::time_point>>
        mSpans;
    std::vector<bool> mPaused; // by frame, once MarkPauses has run
};
