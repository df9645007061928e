#pragma once
// Where an incoming-wave marker and its countdown label are drawn. The label's first place is
// beside the marker (left of markers right of x = 600, right of the others; raised above markers by
// the bottom edge); when that covers a build spot or tower, or the interface, the label tries the
// other side, then above and below the marker. A marker by the bottom edge is lifted out of the
// spell tray, so the tray's buttons stay whole and clickable.

#include <vector>

struct TDBox
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    bool Overlaps(const TDBox& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The area this box shares with `o` (0 when apart).
    float OverlapArea(const TDBox& o) const
    {
        const float w = (x + width < o.x + o.width ? x + width : o.x + o.width) - (x > o.x ? x : o.x);
        const float h = (y + height < o.y + o.height ? y + height : o.y + o.height) - (y > o.y ? y : o.y);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }
    bool Contains(float px, float py) const
    {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

namespace tdmarker
{
// How far a label keeps from the screen's edges, so its first letter is not cut by the bezel.
constexpr float kScreenMargin = 12.0f;

// The marker's rectangle moved up until it clears every reserved box it overlaps.
TDBox KeepClear(TDBox marker, const std::vector<TDBox>& reserved);

// The label's box for a marker. `first` is the rule's own place; the candidates after it are tried
// when it overlaps one of `avoid` or comes nearer than kScreenMargin to an edge of the 1024 x 768 screen.
// When every place is taken, the one covering the least of `avoid` wins (the rule's own place on a tie).
TDBox PlaceLabel(const TDBox& marker, const TDBox& first, const std::vector<TDBox>& avoid);
} // namespace tdmarker
