#pragma once
// widget::WidgetListener: what happens to a widget. Every operation returns a result code; the
// defaults do nothing except the captured-mouse ones, which keep hover and capture working.

#include "Core/Base/Types.h"
#include "Core/Base/Vec3.h"
#include "Core/Layer/LayerAccess.h"
#include "Core/Widget/MouseCapture.h"

namespace render
{
class Graphics;
}

namespace layer
{
class Layer;
}

namespace widget
{
class Widget;

class WidgetListener : public layer::LayerAccess
{
public:
    virtual VNResultEnum Update(Widget*, float) { return VN_OK; }
    virtual VNResultEnum OnBeforeDraw(render::Graphics&, layer::Layer*) { return VN_OK; }
    virtual VNResultEnum OnAfterDraw(render::Graphics&, layer::Layer*) { return VN_OK; }
    virtual VNResultEnum OnAttachFrame(Widget*) { return VN_OK; }
    virtual VNResultEnum OnDetachFrame(Widget*) { return VN_OK; }
    // The widget's frame was added to (removed from) the frame manager.
    virtual VNResultEnum OnShow(Widget*) { return VN_OK; }
    virtual VNResultEnum OnHide(Widget*) { return VN_OK; }
    virtual VNResultEnum OnHover(Widget*, bool) { return VN_OK; }
    virtual VNResultEnum OnHoverLeft(Widget*, bool) { return VN_OK; }
    virtual VNResultEnum OnDisabled(Widget*, bool) { return VN_OK; }
    virtual VNResultEnum OnFrameDisabled(Widget*, bool) { return VN_OK; }
    virtual VNResultEnum OnKeyDown(Widget*, int32_t) { return VN_OK; }
    virtual VNResultEnum OnKeyUp(Widget*, int32_t) { return VN_OK; }
    virtual VNResultEnum OnChar(Widget*, WChar) { return VN_OK; }

    // Mouse input while the widget holds the capture; `point` is in the capture's space.
    virtual VNResultEnum OnCapturedMouseDown(const MouseCapture&, const math::Vec3&, int32_t)
    {
        return VN_OK;
    }
    // Default: release the capture and re-send the last mouse position as a move.
    virtual VNResultEnum OnCapturedMouseUp(const MouseCapture& capture, const math::Vec3& point,
                                           int32_t button);
    virtual VNResultEnum OnCapturedMouseDoubleClick(const MouseCapture&, const math::Vec3&, int32_t)
    {
        return VN_OK;
    }
    // Default: hit-test the move on the widget's layer.
    virtual VNResultEnum OnCapturedMouseMove(const MouseCapture& capture, const math::Vec3& point);
    // Default: hit-test the drag on the widget's layer; nothing hit clears the hover.
    virtual VNResultEnum OnCapturedMouseDrag(const MouseCapture& capture, const math::Vec3& point);
    virtual VNResultEnum OnCapturedMouseWheel(const MouseCapture&, const math::Vec3&, int32_t)
    {
        return VN_OK;
    }
};
} // namespace widget
