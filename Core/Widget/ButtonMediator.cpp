/*
 * Keeps a button's visual state in step with hover, disable, press and release events, and reports
 * the click on release. Attach makes the mediator the listener of both the button and its layer;
 * every handler goes through ChangeState, which stores the state on the button only after
 * SetVisualState succeeds.
 */
#include "Core/Widget/ButtonMediator.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{
VNResultEnum ButtonMediator::Attach(Button* button, int32_t)
{
    // A null button detaches: ChangeState and the handlers then do nothing.
    mButton = button;
    SetWidget(button);
    if (!button)
        return VN_OK;
    button->SetListener(this);
    if (button->GetLayer())
        button->GetLayer()->SetListener(this);
    return VN_OK;
}

VNResultEnum ButtonMediator::ChangeState(int32_t state)
{
    if (!mButton)
        return VN_OK;
    if (VNResultEnum r = SetVisualState(state); r != VN_OK)
        return r;
    mButton->StoreVisualState(state);
    return VN_OK;
}

VNResultEnum ButtonMediator::OnHover(Widget*, bool hovered)
{
    if (!mButton)
        return VN_OK;
    if (!hovered || mButton->IsDisabled())
        return ChangeState(BUTTON_NORMAL);
    // Hovering while the mouse is captured, as when the pointer comes back during a press, shows
    // pressed.
    return ChangeState(mButton->IsCaptured() ? BUTTON_PRESSED : BUTTON_HOVER);
}

VNResultEnum ButtonMediator::OnDisabled(Widget*, bool disabled)
{
    if (!mButton)
        return VN_OK;
    if (disabled)
        return ChangeState(BUTTON_NORMAL);
    // Re-enabling shows hover at once if the pointer is already over the button.
    return ChangeState(mButton->IsHovered() ? BUTTON_HOVER : BUTTON_NORMAL);
}

VNResultEnum ButtonMediator::OnWidgetMouseDown(layer::HitTestParam&, const layer::OnMouseDown&)
{
    return ChangeState(BUTTON_PRESSED);
}

VNResultEnum ButtonMediator::OnCapturedMouseUp(const MouseCapture& capture, const math::Vec3& point,
                                               int32_t button)
{
    // Releasing re-sends the position as a move, which settles the hover.
    if (VNResultEnum r = WidgetListener::OnCapturedMouseUp(capture, point, button); r != VN_OK)
        return r;
    if (!mButton)
        return VN_OK;
    // Releasing outside the button, or on a disabled one, shows normal and sends no click; a
    // failing hover change also stops the click.
    if (mButton->IsHovered() && !mButton->IsDisabled())
    {
        if (VNResultEnum r = ChangeState(BUTTON_HOVER); r != VN_OK)
            return r;
        return mButton->GetButtonListener()->OnClick(mButton);
    }
    return ChangeState(BUTTON_NORMAL);
}
} // namespace widget
