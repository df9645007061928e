#pragma once
// widget::SliderListener: the value callbacks of a slider, called with (slider, value).

#include "Core/Base/Delegate2.h"
#include "Core/Resource/SharedPtr.h"

namespace widget
{
class Slider;

class SliderListener
{
public:
    using ValueDelegate = base::Delegate2<Slider*, float>;

    virtual ~SliderListener() = default;
    // While dragging.
    void SetChanging(SharedPtr<ValueDelegate> d) { mChanging = std::move(d); }
    // When the drag ends.
    void SetChanged(SharedPtr<ValueDelegate> d) { mChanged = std::move(d); }
    float GetMaximum() const { return mMaximum; }
    void SetMaximum(float maximum) { mMaximum = maximum; }

protected:
    SharedPtr<ValueDelegate> mChanging;
    SharedPtr<ValueDelegate> mChanged;
    float mMaximum = 1.0f;
};
} // namespace widget
