#pragma once
// widget::Slider: a widget with a value in 0..maximum. The dragging belongs to the game's skinned
// slider; this class keeps the value and calls the delegates.

#include "Core/Widget/SliderListener.h"
#include "Core/Widget/Widget.h"

#include <algorithm>

namespace widget
{
class Slider : public Widget, public SliderListener
{
public:
    explicit Slider(layer::Layer* layer = nullptr, bool ownsLayer = true) : Widget(layer, ownsLayer)
    {
        mCapturesMouse = true;
    }

    const WidgetKind* GetKind() const override { return Kind(); }
    static const WidgetKind* Kind()
    {
        static const WidgetKind kind{"Slider", Widget::Kind()};
        return &kind;
    }

    float GetValue() const { return mValue; }
    // Clamps to 0..maximum; `final` picks the changed delegate over the changing one.
    VNResultEnum SetValue(float value, bool final)
    {
        mValue = std::clamp(value, 0.0f, mMaximum);
        const SharedPtr<ValueDelegate>& d = final ? mChanged : mChanging;
        return d ? d->Invoke(this, mValue) : VN_OK;
    }

private:
    float mValue = 0.0f;
};
} // namespace widget
