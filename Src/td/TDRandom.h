#pragma once
// The game's one pseudo-random generator: floats in [0, 1] from a global 32-bit counter. Every
// random decision of the simulation calls it, so a run depends only on the number of calls.

#include <cstdint>

// Seed 0 advances the counter and uses it; a non-zero seed replaces the counter.
float Random01(uint32_t seed = 0);
// Sets the counter (runs and tests start from a known state).
void Random01Reset(uint32_t counter = 0);
