#pragma once
// One positioned image or rectangle of a layout, as the game's windows keep them. Other parts of the
// game derive their own records from it (buttons, level build spots).

#include "Core/Base/Types.h"

#include <memory>

namespace render
{
class Image;
}

// Integer rectangle in screen pixels.
struct TDFrameRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Edges included: a point on the right or bottom edge is inside (clicks).
    bool Contains(float px, float py) const
    {
        return px >= float(x) && px <= float(x + width) && py >= float(y) && py <= float(y + height);
    }
    // Edges excluded (hover).
    bool ContainsStrictly(float px, float py) const
    {
        return px > float(x) && px < float(x + width) && py > float(y) && py < float(y + height);
    }
    float CentreX() const { return float(x) + float(width) * 0.5f; }
    float CentreY() const { return float(y) + float(height) * 0.5f; }
};

class TDFrameEntry
{
public:
    TDFrameEntry() = default;
    TDFrameEntry(const TDFrameEntry&) = delete;
    TDFrameEntry& operator=(const TDFrameEntry&) = delete;
    virtual ~TDFrameEntry();

    // Takes ownership of `image` (null clears the image).
    void SetImage(std::unique_ptr<render::Image> image);

    bool mOwnsImage = false;         // the entry deletes mImage when destroyed
    render::Image* mImage = nullptr; // null for text rectangles and missing images
    WString mName;
    TDFrameRect mRect;
    int mOrder = 0; // stacking order in the layout; images are drawn in ascending order
    bool mVisible = true;
};
