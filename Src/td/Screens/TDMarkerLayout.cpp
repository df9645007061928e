#include "TDMarkerLayout.h"

#include <algorithm>

namespace tdmarker
{
namespace
{
constexpr float kGap = 8.0f;

bool OnScreen(const TDBox& b)
{
    return b.x >= kScreenMargin && b.y >= kScreenMargin && b.x + b.width <= 1024.0f - kScreenMargin &&
           b.y + b.height <= 768.0f - kScreenMargin;
}

// The box moved into the screen, off its edges by the margin where it is small enough for that.
TDBox Inside(TDBox b)
{
    b.x = std::clamp(b.x, kScreenMargin, std::max(kScreenMargin, 1024.0f - kScreenMargin - b.width));
    b.y = std::clamp(b.y, kScreenMargin, std::max(kScreenMargin, 768.0f - kScreenMargin - b.height));
    return b;
}

bool Free(const TDBox& b, const std::vector<TDBox>& avoid)
{
    return OnScreen(b) &&
           std::none_of(avoid.begin(), avoid.end(), [&](const TDBox& a) { return a.Overlaps(b); });
}
// The area of `b` that lies over the boxes to avoid.
float Covered(const TDBox& b, const std::vector<TDBox>& avoid)
{
    float area = 0.0f;
    for (const TDBox& a : avoid)
        area += b.OverlapArea(a);
    return area;
}
} // namespace

TDBox KeepClear(TDBox marker, const std::vector<TDBox>& reserved)
{
    // Each lift can only move the marker up, so a few passes settle it.
    for (size_t pass = 0; pass <= reserved.size(); ++pass)
    {
        bool moved = false;
        for (const TDBox& r : reserved)
            if (marker.Overlaps(r))
            {
                marker.y = r.y - marker.height;
                moved = true;
            }
        if (!moved)
            break;
    }
    marker.y = std::max(marker.y, 0.0f);
    return marker;
}

TDBox PlaceLabel(const TDBox& marker, const TDBox& first, const std::vector<TDBox>& avoid)
{
    if (Free(first, avoid))
        return first;
    const float w = first.width, h = first.height;
    const float midY = marker.y + (marker.height - h) / 2.0f;
    const float midX = marker.x + (marker.width - w) / 2.0f;
    const TDBox candidates[] = {
        {marker.x + marker.width + kGap, midY, w, h}, // right
        {marker.x - kGap - w, midY, w, h},            // left
        {midX, marker.y - kGap - h, w, h},            // above
        {midX, marker.y + marker.height + kGap, w, h} // below
    };
    // Otherwise the place that covers the least of what is around (the rule's own place on a tie).
    TDBox best = first;
    float bestCovered = Covered(first, avoid);
    for (TDBox c : candidates)
    {
        // A marker by the screen's edge still has room above or below it: slide along the edge.
        c = Inside(c);
        if (c.Overlaps(marker))
            continue;
        if (Free(c, avoid))
            return c;
        if (float covered = Covered(c, avoid); covered < bestCovered)
        {
            best = c;
            bestCovered = covered;
        }
    }
    // Even the rule's own place keeps off the screen's edge.
    return Inside(best);
}
} // namespace tdmarker
