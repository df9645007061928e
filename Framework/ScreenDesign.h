#pragma once
// The logical design size and the rules that fit it to a window or a monitor. Pure arithmetic, so
// layouts can be computed and checked without a window.

#include "Core/Base/Types.h"
#include "Framework/MonitorInfo.h"
#include "Framework/ScreenLayout.h"

#include <vector>

namespace framework
{
class ScreenDesign
{
public:
    uint32_t maxWidth = 1024;
    uint32_t height = 768;
    uint32_t minWidth = 1024;
    bool sidesOnWideScreens = true; // fill the spare width of wide screens with bars instead of stretching

    // Fills `layout` for the requested mode on the primary monitor (the first one if none is marked).
    // `frameWidth`/`frameHeight` are what the windowed style adds around the client area. A windowed
    // request whose window is higher than the work area falls back to full screen with `doesNotFit` set.
    // Fails (1) without monitors or with a monitor of no size.
    VNResultEnum Compute(const std::vector<MonitorInfo>& monitors, bool windowed, int32_t frameWidth,
                         int32_t frameHeight, ScreenLayout& layout) const;
    // The design fitted into a drawable of this many pixels, whatever size was asked of the window
    // (without a window manager a window may keep its size when it is made full screen). `windowed`
    // is only carried over. Fails (1) for a drawable of no size.
    VNResultEnum ComputeForDrawable(int32_t width, int32_t height, bool windowed, ScreenLayout& layout) const;
};
} // namespace framework
