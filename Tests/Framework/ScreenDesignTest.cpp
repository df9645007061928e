/*
 * Checks how ScreenDesign turns a monitor list, or a drawable size, into a ScreenLayout for a
 * 1024x768 design. The layout covers the client size, the bars around the game area, an optional
 * scaled render target, and the scale and offset that map client pixels back to design units. Each
 * test builds monitors with Monitor, calls Compute or ComputeForDrawable, and compares the fields
 * against worked numbers. LogicalX and LogicalY show where a client pixel lands in design units,
 * so corners can be checked directly.
 */
#include "Framework/ScreenDesign.h"

#include <gtest/gtest.h>

using framework::MonitorInfo;
using framework::ScreenDesign;
using framework::ScreenLayout;

namespace
{
// The work area is as wide as the monitor and, unless workH is given, as tall; the monitor is
// marked primary so it is always the one chosen.
MonitorInfo Monitor(int32_t w, int32_t h, int32_t workH = -1)
{
    MonitorInfo m;
    m.width = m.workWidth = w;
    m.height = h;
    // A negative workH means the whole height is usable.
    m.workHeight = workH < 0 ? h : workH;
    m.primary = true;
    return m;
}

// Logical point of a client pixel, as the input converter computes it.
float LogicalX(const ScreenLayout& l, float px)
{
    return l.inputScaleX * (px + l.inputOffsetX);
}
float LogicalY(const ScreenLayout& l, float py)
{
    return l.inputScaleY * (py + l.inputOffsetY);
}
} // namespace

TEST(ScreenDesign, FullScreen1024x768IsOneToOne)
{
    ScreenLayout l;
    // 1024x768 matches the design exactly, so there are no bars, no target and no scaling.
    ASSERT_EQ(ScreenDesign().Compute({Monitor(1024, 768)}, false, 0, 0, l), VN_OK);
    EXPECT_FALSE(l.windowed);
    EXPECT_FALSE(l.drawBars);
    EXPECT_FALSE(l.useTarget);
    EXPECT_FALSE(l.wideScreen);
    EXPECT_EQ(l.clientWidth, 1024u);
    EXPECT_EQ(l.clientHeight, 768u);
    // A fractional sample shows the mapping is exact rather than rounded.
    for (float p : {0.0f, 100.5f, 1023.0f})
    {
        EXPECT_FLOAT_EQ(LogicalX(l, p), p);
        EXPECT_FLOAT_EQ(LogicalY(l, p), p);
        EXPECT_FLOAT_EQ(l.viewTransform.MapX(p), p);
        EXPECT_FLOAT_EQ(l.viewTransform.MapY(p), p);
    }
}

TEST(ScreenDesign, FullScreen1280x1024HasTopAndBottomBarsAndATarget)
{
    ScreenLayout l;
    // 1280x1024 is narrower than 4:3, so the full width is kept and the height is 1280 * 3 / 4 =
    // 960, leaving (1024 - 960) / 2 = 32 rows above and below.
    ASSERT_EQ(ScreenDesign().Compute({Monitor(1280, 1024)}, false, 0, 0, l), VN_OK);
    EXPECT_FLOAT_EQ(l.gameWidth, 1280.0f);
    EXPECT_FLOAT_EQ(l.gameHeight, 960.0f);
    EXPECT_TRUE(l.drawBars);
    EXPECT_FALSE(l.barsAtSides);
    EXPECT_FALSE(l.wideScreen);
    EXPECT_FLOAT_EQ(l.bar1.height, 32.0f);
    // The lower bar starts below the top bar and the game area: 32 + 960 = 992.
    EXPECT_FLOAT_EQ(l.bar2.y, 992.0f);
    EXPECT_FLOAT_EQ(l.bar2.height, 32.0f);
    EXPECT_FLOAT_EQ(l.bar1.width, 1280.0f);
    ASSERT_TRUE(l.useTarget);
    // The target has the design's size and is scaled by 1280 / 1024 = 1.25 about the client centre
    // (640, 512).
    EXPECT_EQ(l.targetWidth, 1024u);
    EXPECT_EQ(l.targetHeight, 768u);
    EXPECT_FLOAT_EQ(l.targetScaleX, 1.25f);
    EXPECT_FLOAT_EQ(l.targetScaleY, 1.25f);
    EXPECT_FLOAT_EQ(l.targetCentreX, 640.0f);
    EXPECT_FLOAT_EQ(l.targetCentreY, 512.0f);
    EXPECT_FLOAT_EQ(l.viewWidth, 1024.0f);
    // The corners of the game area are the corners of the design.
    EXPECT_FLOAT_EQ(LogicalX(l, 0.0f), 0.0f);
    // The 960 client rows between 32 and 992 cover the 768 design rows, at 1.25 pixels per unit.
    EXPECT_FLOAT_EQ(LogicalY(l, 32.0f), 0.0f);
    EXPECT_FLOAT_EQ(LogicalX(l, 1280.0f), 1024.0f);
    EXPECT_FLOAT_EQ(LogicalY(l, 992.0f), 768.0f);
}

TEST(ScreenDesign, FullScreen1920x1080HasSideBarsAndATarget)
{
    ScreenLayout l;
    // 1920x1080 is wider than 4:3, so the full height is kept and the width is 1080 * 4 / 3 =
    // 1440. That leaves bars of (1920 - 1440) / 2 = 240 on each side, the right one starting at
    // 240 + 1440 = 1680, and a target scale of 1440 / 1024 = 1.40625.
    ASSERT_EQ(ScreenDesign().Compute({Monitor(1920, 1080)}, false, 0, 0, l), VN_OK);
    EXPECT_FLOAT_EQ(l.gameWidth, 1440.0f);
    EXPECT_FLOAT_EQ(l.gameHeight, 1080.0f);
    EXPECT_TRUE(l.wideScreen);
    ASSERT_TRUE(l.drawBars);
    EXPECT_TRUE(l.barsAtSides);
    EXPECT_FLOAT_EQ(l.bar1.x, 0.0f);
    EXPECT_FLOAT_EQ(l.bar1.width, 240.0f);
    EXPECT_FLOAT_EQ(l.bar1.height, 1080.0f);
    EXPECT_FLOAT_EQ(l.bar2.x, 1680.0f);
    EXPECT_FLOAT_EQ(l.bar2.width, 240.0f);
    ASSERT_TRUE(l.useTarget);
    EXPECT_EQ(l.targetWidth, 1024u);
    EXPECT_EQ(l.targetHeight, 768u);
    EXPECT_FLOAT_EQ(l.targetScaleX, 1.40625f);
    EXPECT_FLOAT_EQ(l.targetScaleY, 1.40625f);
    // The game area is centred; a click on a bar lands outside 0..1024.
    EXPECT_NEAR(LogicalX(l, 240.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(LogicalX(l, 1680.0f), 1024.0f, 1e-3f);
    EXPECT_LT(LogicalX(l, 10.0f), 0.0f);
    EXPECT_GT(LogicalX(l, 1900.0f), 1024.0f);
}

TEST(ScreenDesign, WideScreenWithoutSidesStretches)
{
    ScreenDesign d;
    // With side bars turned off, the design stretches over the whole width. The screen still
    // counts as wide, but no bars are drawn.
    d.sidesOnWideScreens = false;
    ScreenLayout l;
    ASSERT_EQ(d.Compute({Monitor(1920, 1080)}, false, 0, 0, l), VN_OK);
    EXPECT_TRUE(l.wideScreen);
    EXPECT_FALSE(l.drawBars);
    EXPECT_FLOAT_EQ(l.gameWidth, 1920.0f);
    EXPECT_FLOAT_EQ(LogicalX(l, 1920.0f), 1024.0f);
}

TEST(ScreenDesign, WindowedIsCentredInTheWorkArea)
{
    // The work area is 1040 rows high and starts at y 40, below reserved space.
    MonitorInfo m = Monitor(1920, 1080, 1040);
    m.workY = 40;
    ScreenLayout l;
    // The extra 8 and 30 are the frame's width and height: the outer size becomes 1024 + 8 by 768
    // + 30. The window is centred on the monitor width at (1920 - 1032) / 2 = 444, and within the
    // work area at (1040 - 798) / 2 + 40 = 161.
    ASSERT_EQ(ScreenDesign().Compute({m}, true, 8, 30, l), VN_OK);
    EXPECT_TRUE(l.windowed);
    EXPECT_FALSE(l.doesNotFit);
    EXPECT_EQ(l.clientWidth, 1024u);
    EXPECT_EQ(l.clientHeight, 768u);
    EXPECT_EQ(l.outerWidth, 1032u);
    EXPECT_EQ(l.outerHeight, 798u);
    EXPECT_EQ(l.windowX, (1920 - 1032) / 2);
    EXPECT_EQ(l.windowY, (1040 - 798) / 2 + 40);
    EXPECT_FALSE(l.drawBars);
    EXPECT_FALSE(l.useTarget);
}

TEST(ScreenDesign, WindowTallerThanWorkAreaFallsBackToFullScreen)
{
    ScreenLayout l;
    // An outer height of 768 + 30 = 798 exceeds the 740-row work area, so the layout falls back to
    // full screen at the monitor's size.
    ASSERT_EQ(ScreenDesign().Compute({Monitor(1366, 768, 740)}, true, 0, 30, l), VN_OK);
    EXPECT_TRUE(l.doesNotFit);
    EXPECT_FALSE(l.windowed);
    EXPECT_EQ(l.clientWidth, 1366u);
    EXPECT_EQ(l.clientHeight, 768u);
    // 1366 x 768 is wider than 4:3: side bars, drawn in logical units since no target is needed.
    ASSERT_TRUE(l.drawBars);
    EXPECT_TRUE(l.barsAtSides);
    EXPECT_FALSE(l.useTarget);
    // The game height equals the 768-row design, so the left bar ends at design x 0, the right one
    // starts at 1024, and the view shifts by (1366 - 1024) / 2 = 171.
    EXPECT_NEAR(l.bar1.x + l.bar1.width, 0.0f, 1e-3f);
    EXPECT_NEAR(l.bar2.x, 1024.0f, 1e-3f);
    EXPECT_NEAR(l.viewTransform.MapX(0.0f), (1366.0f - 1024.0f) / 2.0f, 1e-3f);
}

TEST(ScreenDesign, PicksThePrimaryMonitor)
{
    MonitorInfo other = Monitor(800, 600);
    other.primary = false;
    ScreenLayout l;
    // The second monitor is primary and wins over the first in the list.
    ASSERT_EQ(ScreenDesign().Compute({other, Monitor(1280, 1024)}, false, 0, 0, l), VN_OK);
    EXPECT_EQ(l.clientWidth, 1280u);
    other.primary = false;
    ASSERT_EQ(ScreenDesign().Compute({other}, false, 0, 0, l), VN_OK);
    EXPECT_EQ(l.clientWidth, 800u); // none marked: the first
}

TEST(ScreenDesign, RefusesWithoutAUsableMonitor)
{
    ScreenLayout l;
    // Both an empty list and a zero-sized monitor make Compute fail.
    EXPECT_EQ(ScreenDesign().Compute({}, false, 0, 0, l), VN_FAIL);
    EXPECT_EQ(ScreenDesign().Compute({Monitor(0, 0)}, false, 0, 0, l), VN_FAIL);
}

// Without a window manager a window can keep its size when it is made full screen; the layout then
// follows the drawable the window really has, so the whole design shows in it, scaled to fit.
TEST(ScreenDesign, LayoutForTheRealDrawableFitsTheWholeDesignIntoIt)
{
    ScreenDesign design;
    struct Case
    {
        int32_t w, h;
    } cases[] = {{1024, 768}, {800, 600}, {1280, 1024}, {1920, 1080}, {640, 700}};
    for (const Case& c : cases)
    {
        ScreenLayout layout;
        ASSERT_EQ(design.ComputeForDrawable(c.w, c.h, true, layout), VN_OK);
        EXPECT_TRUE(layout.windowed);
        EXPECT_EQ(layout.clientWidth, uint32_t(c.w));
        EXPECT_EQ(layout.clientHeight, uint32_t(c.h));
        // The game area lies within the drawable, and the pointer at its far corner is the design's.
        EXPECT_LE(layout.gameWidth, float(c.w)) << c.w << "x" << c.h;
        EXPECT_LE(layout.gameHeight, float(c.h)) << c.w << "x" << c.h;
        // The game area is taken as centred in the drawable.
        const float left = (float(c.w) - layout.gameWidth) / 2.0f,
                    top = (float(c.h) - layout.gameHeight) / 2.0f;
        EXPECT_NEAR(LogicalX(layout, left + layout.gameWidth), 1024.0f, 1.0f) << c.w << "x" << c.h;
        EXPECT_NEAR(LogicalY(layout, top + layout.gameHeight), 768.0f, 1.0f) << c.w << "x" << c.h;
    }
    ScreenLayout layout;
    // A zero width is refused.
    EXPECT_NE(design.ComputeForDrawable(0, 768, false, layout), VN_OK);
}
