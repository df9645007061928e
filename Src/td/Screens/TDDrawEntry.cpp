/*
 * Orders draw entries by depth, and stable_sort keeps ties in insertion order.
 */
#include "TDDrawEntry.h"

#include <algorithm>

void TDSortByDepth(std::vector<TDDrawEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TDDrawEntry& a, const TDDrawEntry& b) { return a.depth < b.depth; });
}
