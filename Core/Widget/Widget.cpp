/*
 * Keeps the widget tree consistent: adding and removing children updates child lists, parent
 * links, frame membership, show state, disabled state and layer parenting together. Attach,
 * detach, show and update walks recurse through the children, and disabled state flows down as
 * each child's by-parent flag.
 */
#include "Core/Widget/Widget.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

#include <algorithm>

namespace widget
{
Widget::Widget(layer::Layer* layer, bool ownsLayer)
{
    // With no layer given a fresh one is made and always owned, whatever `ownsLayer` says.
    if (!layer)
    {
        layer = new layer::Layer();
        ownsLayer = true;
    }
    mLayer = layer;
    mOwnsLayer = ownsLayer;
}

Widget::~Widget()
{
    // Children are deleted directly, not through RemoveChild, so no hide, detach or listener calls
    // are made for them.
    for (Widget* child : mChildren)
    {
        child->mParent = nullptr;
        delete child;
    }
    mChildren.clear();
    SetLayer(nullptr, false);
}

void Widget::SetLayer(layer::Layer* layer, bool owns)
{
    // Passing the layer already held does not delete it; a null layer is never owned.
    if (mOwnsLayer && mLayer != layer)
        delete mLayer;
    mLayer = layer;
    mOwnsLayer = layer && owns;
}

const WidgetKind* Widget::Kind()
{
    static const WidgetKind kind{"Widget", nullptr};
    return &kind;
}

const WidgetKind* Widget::GetKind() const
{
    return Kind();
}

void Widget::Append(Widget* child)
{
    mChildren.push_back(child);
}

void Widget::AddChild(Widget* child, layer::Layer* layer)
{
    if (!child || child == this)
        return;
    // A widget has one parent, so moving it first undoes its joins to the old one.
    if (child->mParent)
        child->mParent->RemoveChild(child);
    Append(child);
    child->mParent = this;
    if (mFrame)
    {
        child->NotifyAttach(mFrame);
        if (mFrame->GetManager())
            child->NotifyShow(true);
    }
    layer::Layer* under = layer ? layer : mLayer;
    if (under && child->mLayer)
        under->AddChild(child->mLayer);
    if (IsDisabled())
        child->SetDisabledByParent(true);
}

bool Widget::RemoveChild(Widget* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return false;
    // Order: clear the inherited disable, hide, drop the frame's references, then detach, so
    // listeners still see the frame during OnHide and OnDetachFrame.
    child->SetDisabledByParent(false);
    if (mFrame)
    {
        if (mFrame->GetManager())
            child->NotifyShow(false);
        mFrame->ForgetWidget(child);
        child->NotifyDetach();
    }
    mChildren.erase(std::find(mChildren.begin(), mChildren.end(), child));
    child->mParent = nullptr;
    if (child->mLayer && child->mLayer->GetParent())
        child->mLayer->GetParent()->RemoveChild(child->mLayer);
    return true;
}

void Widget::RemoveAll(bool deleteThem, bool notify)
{
    while (!mChildren.empty())
    {
        Widget* child = mChildren.back();
        if (notify)
            RemoveChild(child);
        else
        {
            mChildren.pop_back();
            child->mParent = nullptr;
            if (child->mLayer && child->mLayer->GetParent())
                child->mLayer->GetParent()->RemoveChild(child->mLayer);
        }
        // While a manager exists deletion waits for its update, so lists walked this frame keep
        // valid pointers; otherwise it is immediate.
        if (deleteThem)
        {
            FrameManager* manager = mFrame ? mFrame->GetManager() : nullptr;
            if (manager)
                manager->DeferredDelete(child);
            else
                delete child;
        }
    }
}

void Widget::SetDisabled(bool disabled)
{
    bool before = IsDisabled();
    mDisabled = disabled;
    NotifyDisabledChange(before);
}

void Widget::SetDisabledByParent(bool byParent)
{
    bool before = IsDisabled();
    mDisabledByParent = byParent;
    NotifyDisabledChange(before);
}

void Widget::NotifyDisabledChange(bool before)
{
    bool now = IsDisabled();
    // Only an effective change notifies and recurses; a child disabled by its own flag does not
    // change, so its subtree is not visited.
    if (now == before)
        return;
    if (mListener)
    {
        if (mFrameDisabledNotify)
            mListener->OnFrameDisabled(this, now);
        else
            mListener->OnDisabled(this, now);
    }
    // Example: disabling a parent whose child is enabled makes the child effectively disabled, so
    // the child notifies and passes the state on.
    for (Widget* child : mChildren)
        child->SetDisabledByParent(now);
}

VNResultEnum Widget::UpdateTree(float dt)
{
    if (mListener)
        if (VNResultEnum r = mListener->Update(this, dt); r != VN_OK)
            return r;
    // Size is read each pass, so a child appended during the walk is updated in it; the first
    // non-OK result stops the walk.
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (VNResultEnum r = mChildren[i]->UpdateTree(dt); r != VN_OK)
            return r;
    return VN_OK;
}

void Widget::NotifyAttach(Frame* frame)
{
    mFrame = frame;
    if (mListener)
        mListener->OnAttachFrame(this);
    for (Widget* child : mChildren)
        child->NotifyAttach(frame);
}

void Widget::NotifyDetach()
{
    // Children detach before the parent, and mFrame is cleared last so OnDetachFrame can still
    // read it.
    for (Widget* child : mChildren)
        child->NotifyDetach();
    if (mListener)
        mListener->OnDetachFrame(this);
    mFrame = nullptr;
}

VNResultEnum Widget::NotifyShow(bool shown)
{
    if (mListener)
        if (VNResultEnum r = shown ? mListener->OnShow(this) : mListener->OnHide(this); r != VN_OK)
            return r;
    // The first failing listener stops the walk, leaving later widgets un-notified.
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (VNResultEnum r = mChildren[i]->NotifyShow(shown); r != VN_OK)
            return r;
    return VN_OK;
}

bool Widget::IsWithin(const Widget* ancestor) const
{
    for (const Widget* w = this; w; w = w->mParent)
        if (w == ancestor)
            return true;
    return false;
}
} // namespace widget
