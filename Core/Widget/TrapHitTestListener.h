#pragma once
// widget::TrapHitTestListener: on a frame's background layers, it keeps clicks and moves from
// reaching the frames below: a press focuses the frame, a move or drag clears the frame's hover.

#include "Core/Layer/HitTestListener.h"

namespace widget
{
class Frame;

class TrapHitTestListener : public layer::HitTestListener
{
public:
    explicit TrapHitTestListener(Frame* frame) : mFrame(frame) {}

    VNResultEnum OnMouseDown(layer::HitTestParam& p, const layer::OnMouseDown& e) override;
    VNResultEnum OnMouseMove(layer::HitTestParam& p, const layer::OnMouseMove& e) override;
    VNResultEnum OnMouseDrag(layer::HitTestParam& p, const layer::OnMouseDrag& e) override;

private:
    Frame* mFrame;
};
} // namespace widget
