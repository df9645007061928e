#pragma once
// A picture with things on it (a title, a lock, a row of stars) that grows as one, about its centre,
// while the pointer is over it: the plates of the episode and level selections.

#include "Core/Base/Types.h"
#include "Core/Render/Font.h"
#include "Core/Resource/SharedPtr.h"
#include "TDButtonFrame.h"

#include <vector>

namespace render
{
class Graphics;
class Image;
} // namespace render

class HUDPlate
{
public:
    struct Layer
    {
        const render::Image* image = nullptr; // not owned; null draws nothing
        float x = 0.0f;                       // top-left, relative to the plate's top-left
        float y = 0.0f;
    };

    // Hover is strictly inside the rectangle, and only while the plate is hoverable.
    void OnMouseMove(float x, float y);
    void Update(float dt);
    // The picture at the rectangle, the layers over it, then the text centred at (mTextX, mTextY)
    // (relative to the top-left) in a box mTextWidth wide; all scaled by mScale about the centre.
    VNResultEnum Draw(render::Graphics& graphics, const HUDPlacement& placement) const;

    TDFrameRect mRect;
    const render::Image* mPicture = nullptr; // not owned
    std::vector<Layer> mLayers;
    WString mText;
    SharedPtr<render::Font> mFont;
    float mTextX = 0.0f;
    float mTextY = 0.0f;
    float mTextWidth = 0.0f;
    float mTextHeight = 0.0f; // the room's height; 0 where only the width is limited
    bool mHoverable = true;
    bool mHover = false;
    float mScale = 1.0f;
};
