/*
 * Sets up a button as its own click listener with mouse capture on, and forwards default clicks to
 * the click delegate.
 */
#include "Core/Widget/Button.h"

#include "Core/Widget/WidgetMediator.h"

namespace widget
{
Button::Button(layer::Layer* layer, bool ownsLayer) : Widget(layer, ownsLayer), mButtonListener(this)
{
    mCapturesMouse = true;
}

const WidgetKind* Button::Kind()
{
    static const WidgetKind kind{"Button", Widget::Kind()};
    return &kind;
}

const WidgetKind* Button::GetKind() const
{
    return Kind();
}

VNResultEnum Button::OnClick(Button* button)
{
    return mClick ? mClick->Invoke(button, 0) : VN_OK;
}

void Button::SetExtra(std::unique_ptr<WidgetMediator> extra)
{
    mExtra = std::move(extra);
}
} // namespace widget
