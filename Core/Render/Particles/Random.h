#pragma once
// A small deterministic generator (PCG32): the same seed gives the same effect on every machine.

#include <cstdint>

namespace ptc
{
class Random
{
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed)
    {
        mState = 0;
        Next();
        mState += seed;
        Next();
    }

    uint32_t Next()
    {
        const uint64_t old = mState;
        mState = old * 6364136223846793005ULL + kIncrement;
        const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [lo, hi); lo when the range is empty.
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
    uint64_t mState = 0;
};
} // namespace ptc
