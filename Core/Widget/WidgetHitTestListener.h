#pragma once
// widget::WidgetHitTestListener: the hit-test listener of a widget's layers. A press focuses the
// widget's frame and, for widgets that capture the mouse, takes the capture; a move or drag makes the
// widget its frame's hovered widget. A disabled widget still takes the event (nothing below it
// reacts) but does not act on it.

#include "Core/Layer/HitTestListener.h"

namespace widget
{
class Widget;

class WidgetHitTestListener : public layer::HitTestListener
{
public:
    void SetWidget(Widget* widget) { mWidget = widget; }
    Widget* GetWidget() const { return mWidget; }

    VNResultEnum OnMouseDown(layer::HitTestParam& p, const layer::OnMouseDown& e) override;
    VNResultEnum OnMouseUp(layer::HitTestParam& p, const layer::OnMouseUp& e) override;
    VNResultEnum OnMouseMove(layer::HitTestParam& p, const layer::OnMouseMove& e) override;
    VNResultEnum OnMouseDrag(layer::HitTestParam& p, const layer::OnMouseDrag& e) override;
    VNResultEnum OnMouseWheel(layer::HitTestParam& p, const layer::OnMouseWheel& e) override;

    virtual VNResultEnum OnWidgetMouseDown(layer::HitTestParam&, const layer::OnMouseDown&) { return VN_OK; }
    virtual VNResultEnum OnWidgetMouseUp(layer::HitTestParam&, const layer::OnMouseUp&) { return VN_OK; }
    virtual VNResultEnum OnWidgetMouseMove(layer::HitTestParam&, const layer::OnMouseMove&) { return VN_OK; }
    virtual VNResultEnum OnWidgetMouseDrag(layer::HitTestParam&, const layer::OnMouseDrag&) { return VN_OK; }
    virtual VNResultEnum OnWidgetMouseWheel(layer::HitTestParam&, const layer::OnMouseWheel&)
    {
        return VN_OK;
    }
    // Takes the capture for the widget at the event's point.
    virtual void FillCapture(layer::HitTestParam& p);

protected:
    Widget* mWidget = nullptr;
};
} // namespace widget
