/*
 * Default captured-mouse handling: each handler reaches the frame manager through the captured
 * widget's frame and returns VN_OK, doing nothing, when the widget, its frame or the manager is
 * missing. Mouse up hands the capture back through the manager. Move and drag re-run the hit test
 * on the captured widget's layer at the manager's last mouse position, and a drag that nothing
 * handled clears the frame's hover.
 */
#include "Core/Widget/WidgetListener.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{
namespace
{
// Null when the capture has no widget or the widget has no frame.
FrameManager* ManagerOf(const MouseCapture& capture)
{
    Frame* frame = capture.widget ? capture.widget->GetFrame() : nullptr;
    return frame ? frame->GetManager() : nullptr;
}
} // namespace

VNResultEnum WidgetListener::OnCapturedMouseUp(const MouseCapture& capture, const math::Vec3&, int32_t)
{
    FrameManager* manager = ManagerOf(capture);
    return manager ? manager->ReleaseCapture(true) : VN_OK;
}

VNResultEnum WidgetListener::OnCapturedMouseMove(const MouseCapture& capture, const math::Vec3&)
{
    FrameManager* manager = ManagerOf(capture);
    layer::Layer* l = capture.widget ? capture.widget->GetLayer() : nullptr;
    if (!manager || !l)
        return VN_OK;
    // Hit tests take the point in the tested layer's parent space.
    math::Vec3 p = layer::Layer::WorldToLocal(l->GetParent(), manager->GetLastMouse());
    bool handled = false;
    // The point argument is not used here: both the local point and the event carry the manager's
    // last mouse position.
    return l->HitTestMouseMove(p, {manager->GetLastMouse()}, handled);
}

VNResultEnum WidgetListener::OnCapturedMouseDrag(const MouseCapture& capture, const math::Vec3&)
{
    FrameManager* manager = ManagerOf(capture);
    layer::Layer* l = capture.widget ? capture.widget->GetLayer() : nullptr;
    if (!manager || !l)
        return VN_OK;
    math::Vec3 p = layer::Layer::WorldToLocal(l->GetParent(), manager->GetLastMouse());
    bool handled = false;
    VNResultEnum r = l->HitTestMouseDrag(p, {manager->GetLastMouse()}, handled);
    // Hover is cleared only after a successful test that nothing handled; capture.widget is
    // non-null here because l came from it.
    if (r == VN_OK && !handled && capture.widget->GetFrame())
        capture.widget->GetFrame()->ClearHover();
    return r;
}
} // namespace widget
