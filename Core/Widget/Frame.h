#pragma once
// widget::Frame: a top-level widget (a screen or a dialog) living in the frame manager's stack. It
// tracks its hovered widget.

#include "Core/Widget/Widget.h"

namespace widget
{
class FrameManager;

class Frame : public Widget
{
public:
    // The frame's layer is an owned, empty clickable rectangle.
    Frame();
    ~Frame() override;

    const WidgetKind* GetKind() const override;
    static const WidgetKind* Kind();
    virtual VNResultEnum OnActivate() { return VN_OK; }
    virtual VNResultEnum OnDeactivate() { return VN_OK; }
    // Builds the frame's content (its layout, widgets and texts); frames that build themselves later
    // than their construction override it.
    virtual VNResultEnum Build() { return VN_OK; }

    // With `hook`, the listener's OnBeforeDraw/OnAfterDraw become the layer's draw delegates.
    void SetFrameLayer(layer::Layer* layer, bool owns, bool hook);

    FrameManager* GetManager() const { return mManager; }
    bool IsActive() const { return mActive; }
    Widget* GetHovered() const { return mHoveredWidget; }
    // Moves the hover to `widget` (null clears it), notifying both sides.
    void SetHovered(Widget* widget);
    void ClearHover() { SetHovered(nullptr); }
    // A widget of this frame is going away: drop the hover and capture that point into its subtree.
    void ForgetWidget(Widget* widget);

private:
    friend class FrameManager;

    FrameManager* mManager = nullptr;
    bool mActive = false;
    Widget* mHoveredWidget = nullptr;
};
} // namespace widget
