#pragma once
// The options dialog's skinned widgets, drawn from layout images: a button with a normal and a lit
// look that fades between them and shrinks while held; a switch whose selected look cannot be
// clicked; and a slider whose knob runs along a bar that fills up to it.

#include "Core/Base/Types.h"
#include "Core/Layer/EmitterSet.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Core/Widget/GameControl.h"
#include "Core/Widget/Slider.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

#include <array>

namespace file
{
class ImageContainer;
}
namespace render
{
class Render;
}

// `value` moves by `step` toward `target`; true once it is there.
bool Approach(float& value, float step, float target);

class TesselButton : public widget::Button
{
public:
    TesselButton();
    // Images 0 (normal) and 1 (active) from the layout, the shadow below them; the control is centred
    // on its images so that it scales about its middle. A missing image fails with its code.
    VNResultEnum Init(render::Render* render, file::ImageContainer* layout, WStringView normal,
                      WStringView active, WStringView shadow);

    int32_t GetVisualState() const { return mState; }
    float GetHover() const { return mHover; }
    float GetPress() const { return mPress; }
    gui::GameControl* GetControl() const { return mControl; }
    layer::ImageLayer* GetImage(size_t i) const { return i < mImages.size() ? mImages[i] : nullptr; }

protected:
    // The look: the button's listener and the hit-test listener of its images.
    class Look : public widget::ButtonMediator
    {
    public:
        explicit Look(TesselButton& owner) : mOwner(owner) {}
        VNResultEnum SetVisualState(int32_t state) override { return mOwner.SetVisualState(state); }
        VNResultEnum Update(widget::Widget*, float dt) override
        {
            mOwner.Animate(dt);
            return VN_OK;
        }

    private:
        TesselButton& mOwner;
    };

    virtual VNResultEnum SetVisualState(int32_t state);
    virtual void Animate(float dt);
    VNResultEnum AddImage(WStringView name, int32_t mode);
    void CentreOnImages();
    // The shadow under the looks, placed in the centred button's own coordinates.
    VNResultEnum AddShadow(WStringView shadow);

    Look* mLook = nullptr;                // owned by the button as its extra
    gui::GameControl* mControl = nullptr; // the widget's layer
    std::array<layer::ImageLayer*, 4> mImages{};
    size_t mImageCount = 0;
    int32_t mState = 0;
    float mHover = 0.0f;
    float mPress = 0.0f;
};

class TesselSwitchButton : public TesselButton
{
public:
    // Image 0 the selected look (a click on it is swallowed), 1 the unselected and 2 the active one,
    // the shadow below.
    VNResultEnum Init(render::Render* render, file::ImageContainer* layout, WStringView unselected,
                      WStringView active, WStringView selected, WStringView shadow);
    // A selected switch cannot be clicked.
    void SetSelected(bool selected);
    bool IsSelected() const { return mSelected; }
    float GetSelection() const { return mSelection; }

protected:
    VNResultEnum SetVisualState(int32_t state) override;
    void Animate(float dt) override;

private:
    bool mSelected = false;
    float mSelection = 0.0f;
};

// An image layer that draws only the top-left part of its image, `mDrawWidth` x `mDrawHeight`.
class SliderLayer : public layer::ImageLayer
{
public:
    using layer::ImageLayer::ImageLayer;
    VNResultEnum DrawSelf(render::Graphics& graphics) override;
    float mDrawWidth = 0.0f;
    float mDrawHeight = 0.0f;
};

class TesselSlider : public widget::Slider
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The final value: at the end of a drag or a glide, or a step from outside.
        virtual void OnSliderChanged(TesselSlider* slider, float value) = 0;
        virtual void OnSliderTracking(TesselSlider*, float) {}
    };
    static constexpr float GLIDE_SPEED = 200.0f; // pixels per second
    static constexpr const char* SPARKLE = "blik_1";

    TesselSlider();
    // The bar (filled up to the knob), the frame over it and the knob in its holder, with a sparkle
    // on the knob while it is hovered or moving; the value starts at 1. A missing image fails with its
    // code; a missing effect only leaves the sparkle out.
    VNResultEnum Init(render::Render* render, file::ImageContainer* layout, WStringView bar, WStringView knob,
                      WStringView frame);
    void SetSliderListener(Listener* listener) { mSliderListener = listener; }
    gui::GameControl* GetControl() const { return mControl; }

    // Sets the value (clamped to 0..1) without telling the listener.
    void SetValue(float v, bool refresh);
    // Tells the listener the final value, then sets it.
    void ChangeValue(float v, bool refresh);
    // Tells the listener the value while it is still moving, then sets it.
    void TrackValue(float v, bool refresh);

    float KnobX() const;
    float MinX() const { return mMinX; }
    float MaxX() const { return mMaxX; }
    bool IsGliding() const { return mDuration > 0.0f; }
    bool IsDragging() const { return mDragging; }
    float BarDrawWidth() const { return mBar ? mBar->mDrawWidth : 0.0f; }

    // Pointer input in the control's space (the dialog's, as the slider does not move).
    void Press(float x, float y);
    void Drag(float x);
    void Release(float x);
    void Animate(float dt);

private:
    class Input : public widget::WidgetListener, public widget::WidgetHitTestListener
    {
    public:
        explicit Input(TesselSlider& owner) : mOwner(owner) {}
        VNResultEnum Update(widget::Widget*, float dt) override;
        VNResultEnum OnWidgetMouseDown(layer::HitTestParam& p, const layer::OnMouseDown& e) override;
        void FillCapture(layer::HitTestParam& p) override;
        VNResultEnum OnCapturedMouseDrag(const widget::MouseCapture& capture,
                                         const math::Vec3& point) override;
        VNResultEnum OnCapturedMouseUp(const widget::MouseCapture& capture, const math::Vec3& point,
                                       int32_t button) override;

    private:
        TesselSlider& mOwner;
    };

    float ValueAt(float x) const;
    void MoveKnob(float x);
    float Clamp(float x) const;

    Input mInput;
    Listener* mSliderListener = nullptr;
    gui::GameControl* mControl = nullptr;
    SliderLayer* mBar = nullptr;
    layer::Layer* mHolder = nullptr;
    layer::ImageLayer* mKnob = nullptr;
    float mBarX = 0.0f;
    float mMinX = 0.0f;
    float mMaxX = 1.0f;
    bool mDragging = false;
    float mGrab = 0.0f;
    float mStartX = 0.0f;
    float mTargetX = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    float mPressAnim = 0.0f;
    layer::EmitterSet* mSparkle = nullptr; // owned by its particles layer; null without the effect
    bool mSparkling = false;
};
