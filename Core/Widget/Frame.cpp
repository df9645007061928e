/*
 * Gives each top-level widget an owned rectangular hit layer and a pointer to its manager, and
 * moves hover between its widgets. SetHovered takes the manager's hover frame from whichever frame
 * held it, clears that frame's hover, and updates the hover-left flags of the ancestors between
 * the old and the new widget.
 */
#include "Core/Widget/Frame.h"

#include "Core/Base/MemberDelegate2.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

namespace widget
{
namespace
{
void SetHoverLeft(Widget* from, const Widget* stop, bool value)
{
    // Walks from `from` up to, but not including, `stop`, notifying only widgets whose flag
    // changes; a null stop walks to the root.
    for (Widget* w = from; w && w != stop; w = w->GetParent())
    {
        if (w->IsHoverLeft() == value)
            continue;
        w->SetHoverLeftFlag(value);
        if (w->GetListener())
            w->GetListener()->OnHoverLeft(w, value);
    }
}

const Widget* CommonAncestor(const Widget* a, const Widget* b)
{
    // The nearest of `a` and its ancestors that `b` lies within; null when either is null.
    for (const Widget* x = a; x; x = x->GetParent())
        if (b && b->IsWithin(x))
            return x;
    return nullptr;
}
} // namespace

Frame::Frame() : Widget(new layer::RectHitLayer(), true)
{
    mFrame = this;
}

Frame::~Frame()
{
    if (mManager)
        mManager->RemoveFrame(this, false, false);
}

const WidgetKind* Frame::Kind()
{
    static const WidgetKind kind{"Frame", Widget::Kind()};
    return &kind;
}

const WidgetKind* Frame::GetKind() const
{
    return Kind();
}

void Frame::SetFrameLayer(layer::Layer* layer, bool owns, bool hook)
{
    SetLayer(layer, owns);
    if (!mLayer)
        return;
    using Delegate = base::MemberDelegate2<WidgetListener, render::Graphics&, layer::Layer*>;
    // Without hook or listener the delegates are cleared, so earlier delegates on this layer are
    // removed.
    if (hook && mListener)
    {
        mLayer->SetBeforeDraw(
            SharedPtr<layer::DrawDelegate>::Adopt(new Delegate(mListener, &WidgetListener::OnBeforeDraw)));
        mLayer->SetAfterDraw(
            SharedPtr<layer::DrawDelegate>::Adopt(new Delegate(mListener, &WidgetListener::OnAfterDraw)));
    }
    else
    {
        mLayer->SetBeforeDraw(nullptr);
        mLayer->SetAfterDraw(nullptr);
    }
}

void Frame::SetHovered(Widget* widget)
{
    Widget* old = mHoveredWidget;
    // A new hover in another frame takes the manager's hover frame and clears the hover the
    // previous frame held.
    if (widget && mManager && mManager->GetHoverFrame() != this)
    {
        Frame* previous = mManager->GetHoverFrame();
        mManager->SetHoverFrame(this);
        if (previous)
            previous->ClearHover();
    }
    if (old == widget)
        return;
    // Example: moving from C to D, both children of B, gives B as the common ancestor; C loses
    // hover, D gains it, and no hover-left flag changes because both walks start at B.
    const Widget* common = CommonAncestor(old, widget);
    if (old)
    {
        old->mHovered = false;
        if (old->mListener)
            old->mListener->OnHover(old, false);
    }
    SetHoverLeft(widget ? widget->GetParent() : nullptr, common, false);
    mHoveredWidget = widget;
    if (widget)
    {
        widget->mHovered = true;
        if (widget->mListener)
            widget->mListener->OnHover(widget, true);
    }
    SetHoverLeft(old ? old->GetParent() : nullptr, common, true);
}

void Frame::ForgetWidget(Widget* widget)
{
    if (mHoveredWidget && mHoveredWidget->IsWithin(widget))
        SetHovered(nullptr);
    if (mManager && mManager->GetCapture().widget && mManager->GetCapture().widget->IsWithin(widget))
        mManager->ReleaseCapture(false);
}
} // namespace widget
