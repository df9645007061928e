#pragma once
// Seeded noise source for the sound pipeline. Every sound draws from its own generator seeded from its
// name, so adding or changing one sound never changes the bytes of another.

#include <cstdint>
#include <string_view>

namespace content::sound
{

class Random
{
public:
    explicit Random(std::uint64_t seed) : mState(seed) {}

    /// splitmix64: tiny, fast and with no state shared between generators.
    std::uint64_t Next()
    {
        std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Uniform()); }
    /// Uniform in [-1, 1): white noise.
    float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
    /// Uniform integer in [lo, hi].
    int Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }
    bool Chance(double p) { return Uniform() < p; }

    /// FNV-1a, for seeds derived from names.
    static std::uint64_t Hash(std::string_view text)
    {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (char c : text)
        {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
        return h;
    }

private:
    std::uint64_t mState;
};

} // namespace content::sound
