#pragma once
// A clickable image of a layout's "button" folder: it grows a little while the pointer is over it.

#include "TDFrameEntry.h"

namespace render
{
class Graphics;
}

// The hover animation every game button shares: grows at half speed up to 1.1 while hovered,
// shrinks at full speed back to 1.0 otherwise.
float StepHoverScale(float scale, bool hover, float dt);

// How a window places what it draws: its offset, then its scale about the screen centre (512, 384).
struct HUDPlacement
{
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scale = 1.0f;

    void Apply(float x, float y, float& outX, float& outY) const
    {
        outX = (x + offsetX - 512.0f) * scale + 512.0f;
        outY = (y + offsetY - 384.0f) * scale + 384.0f;
    }
};

class TDButtonFrame : public TDFrameEntry
{
public:
    // The image centred on the rectangle's centre, scaled by mScale about it, then placed by the window.
    virtual VNResultEnum Draw(render::Graphics& graphics, const HUDPlacement& placement);
    // Hover is strictly inside the rectangle, so a point on the edge clicks but does not hover.
    virtual void OnMouseMove(float x, float y);
    virtual void Update(float dt);

    float mScale = 1.0f;
    bool mHover = false;
};
