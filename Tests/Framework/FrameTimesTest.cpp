/*
 * Checks that FrameTimes keeps a fixed window of samples, dropping the oldest when full, and
 * reports median, percentile and worst, all zero when empty.
 */
#include "Framework/FrameTimes.h"

#include <gtest/gtest.h>

TEST(FrameTimes, MedianPercentileAndWorstOverTheKeptSamples)
{
    framework::FrameTimes times(4);
    EXPECT_EQ(times.Median(), 0.0);
    EXPECT_EQ(times.Worst(), 0.0);
    for (double ms : {5.0, 1.0, 3.0})
        times.Add(ms);
    EXPECT_EQ(times.Median(), 3.0);
    EXPECT_EQ(times.Worst(), 5.0);
    EXPECT_EQ(times.Percentile(0.0), 1.0);
    EXPECT_EQ(times.Percentile(1.0), 5.0);
    // Full: the oldest sample (5) makes way.
    times.Add(2.0);
    times.Add(4.0);
    EXPECT_EQ(times.GetCount(), 4u);
    EXPECT_EQ(times.Worst(), 4.0);
    // The window now holds 1, 3, 2, 4, so the worst is 4.
    EXPECT_EQ(times.Median(), 2.0);
    EXPECT_EQ(times.Percentile(0.75), 3.0);
}
