/*
 * Checks the benchmark's command-line parsing, its scripted play and its JSON report. The parse
 * test is table-driven and needs no session. The player tests write a level into the fixture's
 * folder, make a headless 1024x768 render and a TDGameSession, and drive each frame as
 * BeforeFrame, then the session's Update by GameBench::kStep, then AfterFrame. The report tests
 * feed FrameTimes and pause records into the bench and search the JSON text it returns for named
 * fields.
 */
#include "GameBench.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/TDGameSession.h"

#include "Framework/FrameTimes.h"

// Episode and level arrive one-based and come out zero-based ("1", "5" gives 0 and 4). Seconds
// defaults to 60 and display to -1; "window" gives 0 and "fullscreen" 1. Given seconds must be a
// positive plain number and must come before the display word. The episode must be 1 or 2 and the
// level at most 20, and any further argument is an error. Every error row expects the options left
// at their defaults.
TEST(GameBenchArguments, OnlyAWellFormedBenchRequestRuns)
{
    struct Case
    {
        std::vector<WString> arguments;
        // True when Parse reports a bench request. It does so for every list starting with
        // "--bench", even a malformed one; error then tells whether an error text was set.
        bool bench;
        bool error;
        int episode, level;
        double seconds;
        int display;
    };
    const Case cases[] = {
        {{u"--bench", u"1", u"5"}, true, false, 0, 4, 60.0, -1},
        {{u"--bench", u"2", u"20", u"12.5"}, true, false, 1, 19, 12.5, -1},
        {{u"--bench", u"1", u"5", u"30", u"window"}, true, false, 0, 4, 30.0, 0},
        {{u"--bench", u"1", u"5", u"fullscreen"}, true, false, 0, 4, 60.0, 1},
        {{}, false, false, 0, 0, 60.0, -1},
        {{u"--level", u"1", u"5"}, false, false, 0, 0, 60.0, -1},
        {{u"--bench"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"0", u"5"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"3", u"5"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"21"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"5", u"0"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"5", u"-3"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"5", u"1.2.3"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"5", u"window", u"30"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"5", u"30", u"sideways"}, true, true, 0, 0, 60.0, -1},
        {{u"--bench", u"1", u"5", u"30", u"window", u"x"}, true, true, 0, 0, 60.0, -1},
    };
    for (const Case& c : cases)
    {
        GameBenchOptions options;
        std::string error;
        // The row's index in the table, printed with each failed check to tell which case broke.
        const size_t line = static_cast<size_t>(&c - cases);
        EXPECT_EQ(GameBench::Parse(c.arguments, options, error), c.bench) << "case " << line;
        EXPECT_EQ(!error.empty(), c.error) << "case " << line;
        EXPECT_EQ(options.episode, c.episode) << "case " << line;
        EXPECT_EQ(options.level, c.level) << "case " << line;
        EXPECT_DOUBLE_EQ(options.seconds, c.seconds) << "case " << line;
        EXPECT_EQ(options.display, c.display) << "case " << line;
    }
}

class GameBenchPlayerTest : public TDScreenFixture
{
protected:
    void SetUp() override
    {
        mHere = std::make_unique<TDCurrentFolder>(folder.Root());
        render = render::test::MakeHeadless(1024, 768);
    }
    void TearDown() override
    {
        // The session is destroyed before the folder guard, so it ends while the current folder is
        // still the fixture's root.
        session.reset();
        mHere.reset();
    }
    void Begin(const std::string& spots, int budget)
    {
        // budget is the gold the level starts with.
        WriteLevel(Level(spots, IdleWave(), budget));
        session = std::make_unique<TDGameSession>(progress, *render);
        session->StartLevel(0, 0);
    }
    // One benchmark frame as the game runs it: the script, then the session's update.
    void Frame(GameBench& bench)
    {
        bench.BeforeFrame(*session);
        session->Update(GameBench::kStep);
        bench.AfterFrame(1.0);
    }

    std::unique_ptr<render::RenderHeadless> render;
    std::unique_ptr<TDGameSession> session;

private:
    std::unique_ptr<TDCurrentFolder> mHere;
};

// Towers 10000 cost 70 and 20000 cost 500; the open spots take the families in turn. With 720 gold the
// fourth spot cannot pay for its own family (20000) any more and falls back to 10000; the spot still
// for sale is left alone.
TEST_F(GameBenchPlayerTest, BuildsEveryOpenSpotAsFarAsTheGoldGoesAndPlaysFast)
{
    // Five spots, the last one for sale at 50. 720 gold pays for 70 + 500 + 70 + 70 = 710 and
    // leaves the 10 checked below.
    Begin(Spot(100, 300) + Spot(300, 300) + Spot(500, 300) + Spot(700, 300) + Spot(900, 300, 50), 720);
    GameBench bench(GameBenchOptions{});
    Frame(bench); // the level starts playing with its first update
    Frame(bench);
    TDMap& map = session->Map();
    // By the second frame the bench has set the map to double speed.
    EXPECT_EQ(map.Speed(), 2.0f);
    const auto& spots = map.LevelMap().Spots();
    ASSERT_EQ(spots.size(), 5u);
    // 0 marks a spot left without a tower.
    const int expected[] = {10000, 20000, 10000, 10000, 0};
    for (size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(spots[i]->tower ? spots[i]->tower->mBase->id : 0, expected[i]) << "spot " << i;
    EXPECT_EQ(bench.Built(), 4);
    EXPECT_EQ(map.Stats().mMoney, 10);
}

TEST_F(GameBenchPlayerTest, RunsItsFramesAndReportsThemOnce)
{
    Begin(Spot(200, 300), 100);
    GameBenchOptions options;
    // Half a second of play ends after 30 frames, as checked below.
    options.seconds = 0.5;
    GameBench bench(options);
    framework::FrameTimes times;
    int frames = 0;
    // The 1000-frame cap ends the loop even if Done never turns true.
    while (!bench.Done() && frames < 1000)
    {
        Frame(bench);
        // One 9 ms frame among 1 ms frames makes the worst 9 and the median 1.
        times.Add(frames == 7 ? 9.0 : 1.0);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    // Finish answers true only on its first call.
    EXPECT_TRUE(bench.Finish());
    EXPECT_FALSE(bench.Finish());
    GameBench::Report report;
    report.loadFrameMs = 12.5;
    const std::string json = bench.Json(times, report);
    EXPECT_NE(json.find("\"frames\": 30"), std::string::npos) << json;
    // The load frame is reported apart and is in none of the frame statistics.
    EXPECT_NE(json.find("\"load_frame_ms\": 12.500"), std::string::npos) << json;
    EXPECT_NE(json.find("\"worst_ms\": 9.000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"median_ms\": 1.000"), std::string::npos) << json;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
}

// Frames that a pause of the machine stretched are counted and left out of the worst frame
// without pauses; the worst frame itself still counts them.
TEST(GameBenchReport, FramesAPauseOfTheMachineStretchedAreReportedApart)
{
    GameBench bench(GameBenchOptions{});
    framework::PauseWatch watch;
    const auto t0 = framework::PauseWatch::Clock::now();
    framework::FrameTimes times;
    for (int i = 0; i < 10; ++i)
    {
        // Frame 3 lasts 50 ms and frame 6 lasts 12 ms; every other frame lasts 9 ms.
        const double ms = i == 3 ? 50.0 : i == 6 ? 12.0 : 9.0;
        // Frames start 100 ms apart, so frame 3 runs from 300 to 350 ms and frame 6 from 600 to
        // 612 ms.
        const auto start = t0 + std::chrono::milliseconds(100 * i);
        bench.AfterFrame(ms, start, start + std::chrono::milliseconds(static_cast<int>(ms)));
        times.Add(ms);
    }
    // This pause, from 310 to 345 ms, falls only inside frame 3. That gives one frame in pauses,
    // and frame 6's 12 ms becomes the worst frame outside them.
    watch.Record(t0 + std::chrono::milliseconds(310), t0 + std::chrono::milliseconds(345));
    bench.MarkPauses(watch);
    const std::string json = bench.Json(times, GameBench::Report{});
    EXPECT_NE(json.find("\"worst_ms\": 50.000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"frames_in_pauses\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"worst_outside_pauses_ms\": 12.000"), std::string::npos) << json;
}
