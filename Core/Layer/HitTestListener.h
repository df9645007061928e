#pragma once
// layer::HitTestListener: receives the mouse events hit-tested onto its layer, and, for the kinds in
// mBubbleMask, those hit onto descendants (the *Bubbled operations). Every operation returns a result
// code; a non-zero code stops the hit test and is passed up.

#include "Core/Base/Types.h"
#include "Core/Layer/HitTestParam.h"
#include "Core/Layer/MouseEvents.h"

namespace layer
{
class HitTestListener
{
public:
    virtual ~HitTestListener() = default;

    virtual VNResultEnum OnMouseDown(HitTestParam&, const layer::OnMouseDown&) { return VN_OK; }
    virtual VNResultEnum OnMouseUp(HitTestParam&, const layer::OnMouseUp&) { return VN_OK; }
    virtual VNResultEnum OnMouseMove(HitTestParam&, const layer::OnMouseMove&) { return VN_OK; }
    virtual VNResultEnum OnMouseDrag(HitTestParam&, const layer::OnMouseDrag&) { return VN_OK; }
    virtual VNResultEnum OnMouseWheel(HitTestParam&, const layer::OnMouseWheel&) { return VN_OK; }

    virtual VNResultEnum OnMouseDownBubbled(HitTestParam&, const layer::OnMouseDown&) { return VN_OK; }
    virtual VNResultEnum OnMouseUpBubbled(HitTestParam&, const layer::OnMouseUp&) { return VN_OK; }
    virtual VNResultEnum OnMouseMoveBubbled(HitTestParam&, const layer::OnMouseMove&) { return VN_OK; }
    virtual VNResultEnum OnMouseDragBubbled(HitTestParam&, const layer::OnMouseDrag&) { return VN_OK; }
    virtual VNResultEnum OnMouseWheelBubbled(HitTestParam&, const layer::OnMouseWheel&) { return VN_OK; }

    uint32_t mBubbleMask = 0; // MouseEventBit values of the kinds wanted from descendants
};
} // namespace layer
