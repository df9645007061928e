/*
 * Keeps frame durations in a fixed-capacity ring. Add grows the vector up to the capacity, then
 * overwrites the slot at mNext, which is always the oldest. The statistics read the kept samples
 * in any order.
 */
#include "Framework/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace framework
{
// A zero capacity becomes 1, so the modulo in Add never divides by zero.
FrameTimes::FrameTimes(size_t capacity) : mCapacity(capacity > 0 ? capacity : 1) {}

void FrameTimes::Add(double milliseconds)
{
    if (mSamples.size() < mCapacity)
        mSamples.push_back(milliseconds);
    else
        mSamples[mNext] = milliseconds;
    // With capacity 3, mNext is 0 again after the third Add, so the fourth sample overwrites the
    // first.
    mNext = (mNext + 1) % mCapacity;
}

double FrameTimes::Percentile(double fraction) const
{
    if (mSamples.empty())
        return 0.0;
    // Copied because nth_element reorders its range and this method is const.
    std::vector<double> sorted = mSamples;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Nearest rank: the smallest sample with at least `fraction` of the samples at or below it.
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    // For 20 samples at 0.95, rank is 19 and index 18, the second largest; a fraction of 0 gives
    // rank 0, taken as index 0, the smallest.
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

double FrameTimes::Median() const
{
    return Percentile(0.5);
}

double FrameTimes::Worst() const
{
    return mSamples.empty() ? 0.0 : *std::max_element(mSamples.begin(), mSamples.end());
}
} // namespace framework
