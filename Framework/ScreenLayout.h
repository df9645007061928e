#pragma once
// How the fixed logical design is fitted to a window or a monitor.

#include <cstdint>

namespace framework
{
struct ScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// p' = p * scale + translate per axis: the only kind of mapping a layout needs.
struct ScaleTranslate
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float translateX = 0.0f;
    float translateY = 0.0f;

    float MapX(float x) const { return x * scaleX + translateX; }
    float MapY(float y) const { return y * scaleY + translateY; }
    ScreenRect Map(const ScreenRect& r) const
    {
        return {MapX(r.x), MapY(r.y), r.width * scaleX, r.height * scaleY};
    }
    ScaleTranslate Inverse() const
    {
        return {1.0f / scaleX, 1.0f / scaleY, -translateX / scaleX, -translateY / scaleY};
    }
};

// The result of fitting the design; the application copies the second group into its own fields.
struct ScreenLayout
{
    int32_t windowX = 0;
    int32_t windowY = 0;
    uint32_t outerWidth = 0;
    uint32_t outerHeight = 0;
    uint32_t clientWidth = 0;
    uint32_t clientHeight = 0;
    bool windowed = true;
    bool useTarget = false;
    ScaleTranslate viewTransform; // logical -> client pixels when drawing straight to the screen
    bool doesNotFit = false;      // a window of the design size does not fit the work area
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    ScaleTranslate targetTransform; // logical -> target pixels

    // Input conversion: logical = scale * (pixel + offset) per axis.
    float inputScaleX = 1.0f;
    float inputScaleY = 1.0f;
    float inputOffsetX = 0.0f;
    float inputOffsetY = 0.0f;
    float targetScaleX = 1.0f;
    float targetScaleY = 1.0f;
    float targetCentreX = 0.0f;
    float targetCentreY = 0.0f;
    float viewOffsetX = 0.0f;
    float viewOffsetY = 0.0f;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float gameWidth = 0.0f; // the client pixels the design occupies
    float gameHeight = 0.0f;
    bool wideScreen = false;
    bool drawBars = false;
    bool barsAtSides = false;
    // Bars in client pixels when a target is used, in logical units otherwise.
    ScreenRect bar1;
    ScreenRect bar2;
};
} // namespace framework
