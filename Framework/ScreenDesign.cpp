/*
 * Fits the fixed logical design to a monitor or a drawable. Compute picks the monitor and settles
 * the client area: either a centred window of the narrowest design size, or the whole monitor. It
 * then compares the client's reduced aspect ratio with the widest and narrowest designs to choose
 * bars above and below, bars at the sides, or none. From that choice it derives the view width,
 * the input conversion, and either an offscreen target scaled up to the client or a direct view
 * transform. ComputeForDrawable hands Compute one made-up full-screen monitor of the drawable's
 * size.
 */
#include "Framework/ScreenDesign.h"

#include "Core/Base/Log.h"

#include <numeric>

namespace framework
{
namespace
{
struct Ratio
{
    int64_t num;
    int64_t den;
};

// Divides both values by their gcd, so 1920, 1080 gives 16/9. Every caller passes positive values:
// zero sizes are refused or excluded before this is reached.
Ratio Reduce(int64_t num, int64_t den)
{
    int64_t g = std::gcd(num, den);
    return {num / g, den / g};
}
} // namespace

VNResultEnum ScreenDesign::Compute(const std::vector<MonitorInfo>& monitors, bool windowed,
                                   int32_t frameWidth, int32_t frameHeight, ScreenLayout& layout) const
{
    if (monitors.empty())
    {
        VN_LOG(u"ScreenDesign: no monitor to lay the screen out on\n");
        return VN_FAIL;
    }
    // A zero height or width would divide by zero in Reduce and in the scale factors. A max below
    // the min leaves no range of designs.
    if (height == 0 || minWidth == 0 || maxWidth < minWidth)
    {
        VN_LOG(u"ScreenDesign: bad design size %u..%u x %u\n", minWidth, maxWidth, height);
        return VN_FAIL;
    }
    // The first monitor marked primary wins; with none marked, the first in the list is used.
    const MonitorInfo* monitor = &monitors.front();
    for (const MonitorInfo& m : monitors)
        if (m.primary)
        {
            monitor = &m;
            break;
        }

    // Reset first so that nothing from an earlier layout survives, such as doesNotFit or
    // useTarget.
    layout = ScreenLayout();
    const Ratio a = Reduce(maxWidth, height); // the widest design
    const Ratio b = Reduce(minWidth, height); // the narrowest design

    bool fullScreen = !windowed;
    if (windowed)
    {
        layout.clientWidth = minWidth;
        layout.clientHeight = height;
        // Widened to 64 bits before adding, so a negative or large frame size cannot overflow a
        // 32-bit sum.
        layout.outerWidth = static_cast<uint32_t>(static_cast<int64_t>(minWidth) + frameWidth);
        layout.outerHeight = static_cast<uint32_t>(static_cast<int64_t>(height) + frameHeight);
        // Only the height decides whether the window fits. The window is centred in the work area:
        // work width 1920 and outer width 1040 give windowX = 440 plus workX.
        if (static_cast<int64_t>(layout.outerHeight) <= monitor->workHeight)
        {
            layout.windowed = true;
            layout.windowX =
                (monitor->workWidth - static_cast<int32_t>(layout.outerWidth)) / 2 + monitor->workX;
            layout.windowY =
                (monitor->workHeight - static_cast<int32_t>(layout.outerHeight)) / 2 + monitor->workY;
        }
        else
        {
            // Falls through to the full-screen branch, which overwrites the client and outer
            // sizes.
            layout.doesNotFit = true;
            fullScreen = true;
        }
    }
    if (fullScreen)
    {
        if (monitor->width <= 0 || monitor->height <= 0)
        {
            VN_LOG(u"ScreenDesign: monitor of no size (%d x %d)\n", monitor->width, monitor->height);
            return VN_FAIL;
        }
        layout.windowed = false;
        layout.clientWidth = layout.outerWidth = static_cast<uint32_t>(monitor->width);
        layout.clientHeight = layout.outerHeight = static_cast<uint32_t>(monitor->height);
        layout.windowX = monitor->x;
        layout.windowY = monitor->y;
    }

    const int64_t clientW = layout.clientWidth;
    const int64_t clientH = layout.clientHeight;
    const Ratio s = Reduce(clientW, clientH);
    int64_t gameW = clientW;
    int64_t gameH = clientH;
    Ratio chosen = s;
    layout.drawBars = false;
    // Compares the client ratio s with the widest design a by integer cross-multiplication. For
    // 1280x1024, s = 5/4 and a = 4/3, and 3*5/4 = 3 < 4, so bars go above and below. Then gameH =
    // 1280*3/4 = 960, and each bar is (1024-960)/2 = 32 pixels high.
    if (a.den * s.num / s.den < a.num || s.num < s.den * a.num / a.den)
    {
        // Narrower than the widest design: full width, bars above and below.
        gameH = clientW * a.den / a.num;
        float bar = static_cast<float>(clientH - gameH) * 0.5f;
        layout.drawBars = true;
        layout.barsAtSides = false;
        layout.bar1 = {0.0f, 0.0f, static_cast<float>(clientW), bar};
        layout.bar2 = {0.0f, static_cast<float>(clientH) - bar, static_cast<float>(clientW), bar};
        layout.wideScreen = false;
        chosen = a;
    }
    else if (s.den * b.num / b.den < s.num || b.num < b.den * s.num / s.den)
    {
        // Wider than the narrowest design: full height, bars at the sides (or stretched).
        gameW = clientH * b.num / b.den;
        if (sidesOnWideScreens)
        {
            float bar = static_cast<float>(clientW - gameW) * 0.5f;
            layout.drawBars = true;
            layout.barsAtSides = true;
            layout.bar1 = {0.0f, 0.0f, bar, static_cast<float>(clientH)};
            layout.bar2 = {static_cast<float>(clientW) - bar, 0.0f, bar, static_cast<float>(clientH)};
        }
        else
            gameW = clientW;
        layout.wideScreen = true;
        chosen = b;
    }
    else
        layout.wideScreen = false;

    // The logical width for the chosen ratio, centred within maxWidth. With maxWidth 1366,
    // minWidth 1024 and height 768 on a wide screen, w = 1024 and viewOffsetX = 171.
    const int64_t w = chosen.num * height / chosen.den;
    layout.gameWidth = static_cast<float>(gameW);
    layout.gameHeight = static_cast<float>(gameH);
    layout.viewWidth = static_cast<float>(w);
    layout.viewHeight = static_cast<float>(height);
    layout.viewOffsetX = static_cast<float>(static_cast<int64_t>(maxWidth) - w) * 0.5f;
    layout.viewOffsetY = 0.0f;

    // Maps client pixels back to logical units. In the 1920x1080 case the X scale is 1024/1440 and
    // the X offset is -240, so pixel 240, the design's left edge, becomes logical 0.
    layout.inputScaleX = layout.viewWidth / layout.gameWidth;
    layout.inputScaleY = layout.viewHeight / layout.gameHeight;
    layout.inputOffsetX =
        static_cast<float>(gameW - clientW) * 0.5f + layout.viewOffsetX / layout.inputScaleX;
    layout.inputOffsetY = static_cast<float>(gameH - clientH) * 0.5f;

    // In the 1920x1080 case gameH is 1080 > 768. A 1024x768 target is drawn and scaled by
    // 1440/1024 = 1.40625 on both axes about the client centre.
    if (gameH > static_cast<int64_t>(height))
    {
        // Taller than the design: draw at design resolution and scale the picture up.
        layout.useTarget = true;
        layout.targetWidth = static_cast<uint32_t>(w);
        layout.targetHeight = height;
        layout.targetTransform = {1.0f, 1.0f, -layout.viewOffsetX, -layout.viewOffsetY};
        layout.targetScaleX = layout.gameWidth / layout.viewWidth;
        layout.targetScaleY = layout.gameHeight / layout.viewHeight;
        layout.targetCentreX = static_cast<float>(clientW) * 0.5f;
        layout.targetCentreY = static_cast<float>(clientH) * 0.5f;
    }
    else
    {
        // Draws straight to the client: it scales logical units to game pixels, then shifts by
        // half the spare space so the design sits between the bars.
        const float sx = layout.gameWidth / layout.viewWidth;
        const float sy = layout.gameHeight / layout.viewHeight;
        layout.viewTransform = {sx, sy, -layout.viewOffsetX * sx + static_cast<float>(clientW - gameW) * 0.5f,
                                -layout.viewOffsetY * sy + static_cast<float>(clientH - gameH) * 0.5f};
        if (layout.drawBars)
        {
            // The bars were set in client pixels above. The inverse turns them into logical units,
            // so mapping them through viewTransform gives back the same pixels.
            ScaleTranslate toLogical = layout.viewTransform.Inverse();
            layout.bar1 = toLogical.Map(layout.bar1);
            layout.bar2 = toLogical.Map(layout.bar2);
        }
    }
    return VN_OK;
}

VNResultEnum ScreenDesign::ComputeForDrawable(int32_t width, int32_t height, bool windowed,
                                              ScreenLayout& layout) const
{
    MonitorInfo drawable;
    // The position stays at 0, 0 and the work area equals the whole drawable.
    drawable.width = drawable.workWidth = width;
    drawable.height = drawable.workHeight = height;
    drawable.primary = true;
    // Laid out as a full screen of exactly the drawable's size: the design is scaled into it.
    VNResultEnum result = Compute({drawable}, false, 0, 0, layout);
    if (result == VN_OK)
        layout.windowed = windowed;
    return result;
}
} // namespace framework
