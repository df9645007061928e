/*
 * Background-layer handling that marks every press, move and drag as handled, even with no frame,
 * so the event stops at this layer.
 */
#include "Core/Widget/TrapHitTestListener.h"

#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{
VNResultEnum TrapHitTestListener::OnMouseDown(layer::HitTestParam& p, const layer::OnMouseDown&)
{
    // Focus changes only for a frame already registered with a manager.
    if (mFrame && mFrame->GetManager())
        mFrame->GetManager()->SetFocus(mFrame);
    p.status = layer::HIT_HANDLED;
    return VN_OK;
}

VNResultEnum TrapHitTestListener::OnMouseMove(layer::HitTestParam& p, const layer::OnMouseMove&)
{
    if (mFrame)
        mFrame->ClearHover();
    p.status = layer::HIT_HANDLED;
    return VN_OK;
}

VNResultEnum TrapHitTestListener::OnMouseDrag(layer::HitTestParam& p, const layer::OnMouseDrag&)
{
    if (mFrame)
        mFrame->ClearHover();
    p.status = layer::HIT_HANDLED;
    return VN_OK;
}
} // namespace widget
