/*
 * Hashes a shared global counter into a float from 0 to 1; seed zero advances the counter.
 */
#include "TDRandom.h"

namespace
{
uint32_t gCounter = 0;
}

void Random01Reset(uint32_t counter)
{
    gCounter = counter;
}

float Random01(uint32_t seed)
{
    if (seed == 0)
        seed = ++gCounter;
    else
        gCounter = seed;
    uint32_t x = (seed ^ 0xbc602fu) * 0x9e3779b9u;
    x = x ^ (x >> 26) ^ (x << 6);
    x = x * 0x9e3779b9u;
    uint32_t y = x + ((x >> 12) ^ (x << 5));
    // Dividing by 2^32 scales y below 1, but float rounding can still give 1.0 for y near 2^32.
    return static_cast<float>(static_cast<double>(y) * (1.0 / 4294967296.0));
}
