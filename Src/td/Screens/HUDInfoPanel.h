#pragma once
// The hover panel of the level screen: a dark plate beside the pointer with a title and a few lines
// of numbers (HUDInfo). It is placed so that it never leaves the 1024 x 768 screen and never covers
// the point it explains, nor the open ring menu with its prices. It is opaque: a popup rising behind
// it must not show through its text.

#include "Core/Render/Font.h"
#include "Core/Resource/SharedPtr.h"
#include "HUDInfoText.h"

#include <utility>

namespace render
{
class Graphics;
class Render;
} // namespace render

class HUDInfoPanel
{
public:
    static constexpr WStringView FONT = u"td/data/fonts/main_32_2";
    static constexpr float TEXT_SCALE = 0.55f;
    static constexpr float PADDING = 8.0f;
    static constexpr float OFFSET = 20.0f; // from the pointer
    static constexpr float SCREEN_W = 1024.0f;
    static constexpr float SCREEN_H = 768.0f;

    struct Box
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        bool Contains(float px, float py) const
        {
            return px >= x && px <= x + width && py >= y && py <= y + height;
        }
        bool Empty() const { return width <= 0.0f || height <= 0.0f; }
        bool Overlaps(const Box& o) const
        {
            return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
        }
    };

    // `render` may be null: the panel then keeps its text and place but draws nothing.
    explicit HUDInfoPanel(render::Render* render);

    // Shows `info` for the point (x, y), clear of `keepClear` when that is not empty (the open ring
    // menu); an empty info hides the panel.
    void Show(HUDInfo info, float x, float y, const Box& keepClear);
    void Show(HUDInfo info, float x, float y) { Show(std::move(info), x, y, Box()); }
    // Shows `info` in the middle of the screen (the key help).
    void ShowCentred(HUDInfo info);
    void Hide() { mInfo = HUDInfo(); }
    bool Visible() const { return !mInfo.Empty(); }
    const HUDInfo& Info() const { return mInfo; }
    const Box& Place() const { return mBox; }
    VNResultEnum Draw(render::Graphics& graphics);

    // Where a plate of this size goes for the point: below right of it, turned to the other side of
    // the point on each axis where it would leave the screen, and kept on the screen. With a box to
    // keep clear, the first of the four corners around the point, then the four sides of the box,
    // that lies on the screen without covering the box; the plain rule when none does.
    static Box PlaceFor(float x, float y, float width, float height, const Box& keepClear);
    static Box PlaceFor(float x, float y, float width, float height)
    {
        return PlaceFor(x, y, width, height, Box());
    }

private:
    // The plate's size for the current text (a fixed guess per character without a font).
    void Measure(float& width, float& height);
    void Take(HUDInfo info);

    SharedPtr<render::Font> mFont;
    HUDInfo mInfo;
    HUDInfo mLogged; // the last text written to the log
    Box mBox;
};
