#pragma once
// widget::Widget: behaviour on a layer tree. A widget owns its child widgets (and its layer when
// told so); widgets are deleted through the frame manager's deferred deletion so that no list is
// changed while it is walked.

#include "Core/Base/DeferredDeletable.h"
#include "Core/Base/Types.h"
#include "Core/Widget/WidgetContainer.h"
#include "Core/Widget/WidgetKind.h"

namespace layer
{
class Layer;
}

namespace widget
{
class Frame;
class WidgetListener;

class Widget : public WidgetContainer, public base::DeferredDeletable
{
public:
    // Without a layer the widget makes (and owns) a plain one.
    explicit Widget(layer::Layer* layer = nullptr, bool ownsLayer = true);
    // Deletes the child widgets and, when owned, the layer.
    ~Widget() override;

    // The child vector only.
    virtual void Append(Widget* child);
    // Takes `child` out (undoing AddChild's joins); the child is not deleted.
    virtual bool RemoveChild(Widget* child);
    virtual void RemoveAll(bool deleteThem, bool notify);
    // Appends `child`, joins it to this widget's frame, and adds its layer under `layer` (or this
    // widget's layer).
    virtual void AddChild(Widget* child, layer::Layer* layer = nullptr);
    virtual const WidgetKind* GetKind() const;
    static const WidgetKind* Kind();

    // Changes the own flag and pushes the effective state down the subtree.
    void SetDisabled(bool disabled);
    bool IsDisabled() const { return mDisabled || mDisabledByParent; }
    bool IsDisabledSelf() const { return mDisabled; }

    void SetListener(WidgetListener* listener) { mListener = listener; }
    WidgetListener* GetListener() const { return mListener; }
    layer::Layer* GetLayer() const { return mLayer; }
    void SetLayer(layer::Layer* layer, bool owns);
    Widget* GetParent() const { return mParent; }
    Frame* GetFrame() const { return mFrame; }
    bool IsHovered() const { return mHovered; }
    bool IsHoverLeft() const { return mHoverLeft; }
    bool IsCaptured() const { return mCaptured; }
    void SetHoverLeftFlag(bool left) { mHoverLeft = left; }
    bool CapturesMouse() const { return mCapturesMouse; }
    void SetCapturesMouse(bool captures) { mCapturesMouse = captures; }
    // Notify OnFrameDisabled instead of OnDisabled.
    void SetFrameDisabledNotify(bool frameNotify) { mFrameDisabledNotify = frameNotify; }

    // Walks used by frames and the manager.
    VNResultEnum UpdateTree(float dt);
    void NotifyAttach(Frame* frame);
    void NotifyDetach();
    VNResultEnum NotifyShow(bool shown);
    // Whether `ancestor` is this widget or one of its ancestors.
    bool IsWithin(const Widget* ancestor) const;

protected:
    friend class Frame;
    friend class FrameManager;

    void SetDisabledByParent(bool byParent);
    void NotifyDisabledChange(bool before);

    Widget* mParent = nullptr;
    Frame* mFrame = nullptr;
    WidgetListener* mListener = nullptr;
    layer::Layer* mLayer = nullptr;
    bool mOwnsLayer = false;
    bool mCapturesMouse = false;
    bool mDisabled = false;
    bool mDisabledByParent = false;
    bool mHovered = false;
    bool mHoverLeft = false;
    bool mCaptured = false;
    bool mFrameDisabledNotify = false;
};
} // namespace widget
