#include "Core/App/TimerLocal.h"

#include <gtest/gtest.h>

namespace
{
// A timer whose counter the test moves by hand.
class ManualTimer : public app::TimerLocal
{
public:
    uint64_t counter = 1000;
    uint64_t frequency = 1000000;

protected:
    uint64_t ReadCounter() const override { return counter; }
    uint64_t ReadFrequency() const override { return frequency; }
};

TEST(TimerLocal, DeltaIsTimeBetweenTicks)
{
    ManualTimer t;
    t.Start();
    t.counter += 16667; // the first tick measures from Start
    t.Tick();
    EXPECT_FLOAT_EQ(t.GetDelta(), 0.016667f);
    t.Tick(); // no time passed
    EXPECT_EQ(t.GetDelta(), 0.0f);
    t.counter += 3000000;
    t.Tick();
    EXPECT_FLOAT_EQ(t.GetDelta(), 3.0f);

    // Large counter values keep their precision: only the difference matters.
    t.counter = 0xFFFFFFFF00000000ull;
    t.Tick();
    t.counter += 1;
    t.Tick();
    EXPECT_FLOAT_EQ(t.GetDelta(), 1e-6f);

    t.frequency = 0;
    t.Start();
    t.counter += 5;
    t.Tick();
    EXPECT_EQ(t.GetDelta(), 0.0f);
}

TEST(TimerLocal, RealCounterMovesForward)
{
    app::TimerLocal t;
    t.Start();
    float total = 0.0f;
    while (total <= 0.0f)
    {
        t.Tick();
        EXPECT_GE(t.GetDelta(), 0.0f);
        total += t.GetDelta();
    }
    EXPECT_GT(total, 0.0f);
}
} // namespace
