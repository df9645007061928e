#pragma once
// Gold, gems and scores add without wrapping: a sum beyond the range of int stops at its end, so a
// full purse stays full instead of turning negative.

#include <cstdint>
#include <limits>

inline int32_t TDSaturatingAdd(int32_t a, int32_t b)
{
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    return sum;
}
