#pragma once
// Wall-clock time of each frame's work (input, update, drawing and presenting), kept so that the game
// can report how smooth it ran: the median and the worst frame. Bounded: past the capacity the
// oldest samples are overwritten.

#include <cstddef>
#include <vector>

namespace framework
{
class FrameTimes
{
public:
    explicit FrameTimes(size_t capacity = 1 << 16);

    void Add(double milliseconds);
    size_t GetCount() const { return mSamples.size(); }
    // Over the kept samples; 0 without any.
    double Median() const;
    double Worst() const;
    // The sample added last; 0 without any.
    double Last() const { return mSamples.empty() ? 0.0 : mSamples[(mNext + mCapacity - 1) % mCapacity]; }
    // The given fraction (0..1) of frames took at most this long; 0 without samples.
    double Percentile(double fraction) const;

private:
    std::vector<double> mSamples;
    size_t mCapacity;
    size_t mNext = 0;
};
} // namespace framework
