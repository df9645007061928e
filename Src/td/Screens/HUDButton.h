#pragma once
// Base of the buttons that windows keep in lists of their own (menu buttons, spell buttons) rather
// than among their layout buttons.

#include "Core/Base/Types.h"
#include "Core/Render/Font.h"
#include "Core/Resource/SharedPtr.h"
#include "TDFrameEntry.h"

namespace render
{
class Graphics;
class Render;
} // namespace render

class HUDButton
{
public:
    static constexpr WStringView DEFAULT_FONT = u"td/data/fonts/main_32_1";

    // Loads the default font through `render` (none without a renderer).
    explicit HUDButton(render::Render* render);
    HUDButton(const HUDButton&) = delete;
    HUDButton& operator=(const HUDButton&) = delete;
    virtual ~HUDButton();

    virtual VNResultEnum Draw(render::Graphics& graphics) { return VN_OK; }
    virtual void Update(float dt) { mTime += dt; }
    // Whether a click at the point acts on the button.
    virtual bool HitTest(float x, float y) const { return false; }
    // Whether the point lies on the button, whether or not it can act now.
    virtual bool Contains(float x, float y) const { return false; }
    virtual void OnMouseDown(float x, float y) {}
    virtual void OnMouseUp(float x, float y) {}
    virtual void OnMouseMove(float x, float y) {}

    SharedPtr<render::Font> mFont;
    float mTime = 0.0f;
    float mOffsetX = 0.0f;
    bool mHover = false;
    float mScale = 1.0f;
    int mState = 0;
    int mIndex = 0;
    WString mName; // the command the button stands for
    WString mLabel;
    TDFrameRect mLabelRect;
    bool mVisible = true;

protected:
    render::Render* mRender; // not owned; may be null
};
