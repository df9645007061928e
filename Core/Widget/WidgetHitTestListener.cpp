/*
 * Turns hit-test mouse events on a widget's layers into focus, hover and capture changes, then
 * forwards them to the OnWidget hooks unless the widget is disabled.
 */
#include "Core/Widget/WidgetHitTestListener.h"

#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{
void WidgetHitTestListener::FillCapture(layer::HitTestParam& p)
{
    Frame* frame = mWidget->GetFrame();
    if (!frame || !frame->GetManager())
        return;
    // parentSpace stays false, so captured events are expressed in the hit layer's own space, and
    // the press point is kept as where the capture began.
    MouseCapture capture;
    capture.widget = mWidget;
    capture.layer = p.listenerLayer;
    capture.point = p.point;
    frame->GetManager()->SetCapture(capture);
}

VNResultEnum WidgetHitTestListener::OnMouseDown(layer::HitTestParam& p, const layer::OnMouseDown& e)
{
    if (!mWidget)
        return VN_OK;
    Frame* frame = mWidget->GetFrame();
    // Focus moves before the disabled check, so pressing a disabled widget still focuses its
    // frame.
    if (frame && frame->GetManager())
        frame->GetManager()->SetFocus(frame);
    // A disabled widget neither takes the capture nor reaches OnWidgetMouseDown.
    if (mWidget->IsDisabled())
        return VN_OK;
    if (mWidget->CapturesMouse())
        FillCapture(p);
    return OnWidgetMouseDown(p, e);
}

VNResultEnum WidgetHitTestListener::OnMouseUp(layer::HitTestParam& p, const layer::OnMouseUp& e)
{
    if (!mWidget || mWidget->IsDisabled())
        return VN_OK;
    return OnWidgetMouseUp(p, e);
}

VNResultEnum WidgetHitTestListener::OnMouseMove(layer::HitTestParam& p, const layer::OnMouseMove& e)
{
    if (!mWidget)
        return VN_OK;
    // Hover is set even for a disabled widget; only the hook is skipped.
    if (mWidget->GetFrame())
        mWidget->GetFrame()->SetHovered(mWidget);
    return mWidget->IsDisabled() ? VN_OK : OnWidgetMouseMove(p, e);
}

VNResultEnum WidgetHitTestListener::OnMouseDrag(layer::HitTestParam& p, const layer::OnMouseDrag& e)
{
    if (!mWidget)
        return VN_OK;
    if (mWidget->GetFrame())
        mWidget->GetFrame()->SetHovered(mWidget);
    return mWidget->IsDisabled() ? VN_OK : OnWidgetMouseDrag(p, e);
}

VNResultEnum WidgetHitTestListener::OnMouseWheel(layer::HitTestParam& p, const layer::OnMouseWheel& e)
{
    if (!mWidget || mWidget->IsDisabled())
        return VN_OK;
    return OnWidgetMouseWheel(p, e);
}
} // namespace widget
