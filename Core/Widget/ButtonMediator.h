#pragma once
// widget::ButtonMediator: the widget and hit-test listener of a button. It keeps the button's visual
// state (normal, hover, pressed) and turns a release over the button into a click. Skinned buttons
// derive from it and switch images in SetVisualState; a state is stored only when that succeeds.

#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"
#include "Core/Widget/WidgetMediator.h"

namespace widget
{
class Button;

class ButtonMediator : public WidgetMediator, public WidgetListener, public WidgetHitTestListener
{
public:
    // Becomes the button's listener and the hit-test listener of its layer.
    virtual VNResultEnum Attach(Button* button, int32_t value);
    virtual VNResultEnum SetVisualState(int32_t) { return VN_OK; }

    VNResultEnum OnHover(Widget* widget, bool hovered) override;
    VNResultEnum OnDisabled(Widget* widget, bool disabled) override;
    VNResultEnum OnWidgetMouseDown(layer::HitTestParam& p, const layer::OnMouseDown& e) override;
    VNResultEnum OnCapturedMouseUp(const MouseCapture& capture, const math::Vec3& point,
                                   int32_t button) override;

    Button* GetButton() const { return mButton; }

protected:
    VNResultEnum ChangeState(int32_t state);

    Button* mButton = nullptr;
};
} // namespace widget
