#include "Framework/PauseWatch.h"

#include <gtest/gtest.h>

using framework::PauseWatch;
using namespace std::chrono_literals;

TEST(PauseWatch, AFrameOverlapsThePausesThatFallInsideItOrAcrossItsEnds)
{
    PauseWatch watch;
    const PauseWatch::Clock::time_point t0 = PauseWatch::Clock::now();
    // Two processors' threads note pauses in any order, and one pause on both.
    watch.Record(t0 + 50ms, t0 + 60ms);
    watch.Record(t0 + 10ms, t0 + 14ms);
    watch.Record(t0 + 12ms, t0 + 20ms);
    watch.Record(t0 + 52ms, t0 + 58ms);
    EXPECT_EQ(watch.Count(), 2u);
    struct Case
    {
        std::chrono::milliseconds from, to;
        bool overlaps;
    };
    for (const Case& c :
         {Case{0ms, 9ms, false}, Case{5ms, 12ms, true}, Case{12ms, 15ms, true}, Case{21ms, 49ms, false},
          Case{55ms, 56ms, true}, Case{60ms, 70ms, true}, Case{61ms, 70ms, false}, Case{0ms, 100ms, true}})
        EXPECT_EQ(watch.Overlaps(t0 + c.from, t0 + c.to), c.overlaps)
            << c.from.count() << " to " << c.to.count() << " ms";
}

TEST(PauseWatch, ItsThreadsNoteOnlyWakeUpsLaterThanTheThreshold)
{
    // Every wake-up is later than asked by more than -1 ms; none by more than a minute.
    PauseWatch always(-1ms), never(60s);
    always.Start();
    never.Start();
    const auto deadline = PauseWatch::Clock::now() + 5s;
    while (always.Count() < 3 && PauseWatch::Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(always.Count(), 3u);
    EXPECT_EQ(never.Count(), 0u);
}
