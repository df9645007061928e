/*
 * Layers form a tree of parent pointers and unowned child lists. Drawing walks it depth first and
 * recomputes each world transform lazily from dirty flags. Hit testing first refreshes the bounds
 * of the whole tree. It then walks children last to first, mapping the point into each layer's
 * space. HitTestRun carries one event's status and claimer: each layer whose own bounds and
 * HitTestPoint accept the point calls its own or the nearest enclosing listener. The event then
 * bubbles to enclosing listeners whose mask has the kind's bit. The Kind structs bind an event
 * type to its bit and its direct and bubbled listener operations.
 */
#include "Core/Layer/Layer.h"

#include <algorithm>
#include <limits>

namespace layer
{
namespace
{
// Maps all eight corners and takes their box, so a rotated box becomes the axis-aligned box around
// it; an empty box stays empty instead of growing to hold a point.
math::Box3 MapBox(const math::Box3& box, const math::Transform3D& t)
{
    math::Box3 out;
    if (box.IsEmpty())
        return out;
    for (int i = 0; i < 8; ++i)
    {
        math::Vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                          (i & 4) ? box.max.z : box.min.z);
        out.Add(t.Apply(corner));
    }
    return out;
}

// One visited layer in the chain from the root down to the layer being tested.
struct Link
{
    Layer* layer = nullptr;
    HitTestListener* listener = nullptr;
    const Link* outer = nullptr; // the nearest enclosing link that has a listener
    math::Vec3 local;            // the event point in this layer's space
};

struct DownKind
{
    using Event = OnMouseDown;
    static constexpr uint32_t kBit = MOUSE_BIT_DOWN;
    static VNResultEnum Call(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseDown(p, e);
    }
    static VNResultEnum Bubble(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseDownBubbled(p, e);
    }
};
struct UpKind
{
    using Event = OnMouseUp;
    static constexpr uint32_t kBit = MOUSE_BIT_UP;
    static VNResultEnum Call(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseUp(p, e);
    }
    static VNResultEnum Bubble(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseUpBubbled(p, e);
    }
};
struct MoveKind
{
    using Event = OnMouseMove;
    static constexpr uint32_t kBit = MOUSE_BIT_MOVE;
    static VNResultEnum Call(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseMove(p, e);
    }
    static VNResultEnum Bubble(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseMoveBubbled(p, e);
    }
};
struct DragKind
{
    using Event = OnMouseDrag;
    static constexpr uint32_t kBit = MOUSE_BIT_DRAG;
    static VNResultEnum Call(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseDrag(p, e);
    }
    static VNResultEnum Bubble(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseDragBubbled(p, e);
    }
};
struct WheelKind
{
    using Event = OnMouseWheel;
    static constexpr uint32_t kBit = MOUSE_BIT_WHEEL;
    static VNResultEnum Call(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseWheel(p, e);
    }
    static VNResultEnum Bubble(HitTestListener& l, HitTestParam& p, const Event& e)
    {
        return l.OnMouseWheelBubbled(p, e);
    }
};
} // namespace

// One hit test of one event kind over a tree.
template <class Kind> struct HitTestRun
{
    const typename Kind::Event& event;
    int32_t status = HIT_CONTINUE;
    Layer* claimer = nullptr;

    VNResultEnum Visit(Layer* layer, const math::Vec3& p, const Link* outer)
    {
        // A hidden or non-hittable layer keeps its whole subtree out of the test.
        if (!layer->mVisible || !layer->mHittable)
            return VN_OK;
        const math::Box3& pb = layer->mParentBounds;
        // mParentBounds is the subtree box in the parent's space. A point outside it in x/y, or
        // with z below its minimum z, cannot hit anything here, so the subtree is skipped.
        if (!pb.ContainsXY(p.x, p.y) || p.z < pb.min.z)
            return VN_OK;

        Link link;
        link.layer = layer;
        link.listener = layer->mListener;
        // The chain keeps only links with listeners: the parent link if it has one, else the
        // parent's own outer. The links live in the frames of the running Visit calls, so these
        // pointers stay valid while descendants are visited.
        link.outer = outer ? (outer->listener ? outer : outer->outer) : nullptr;
        link.local = layer->ParentToLocal(p);

        // A layer tilted about x or y is tested only as a whole.
        if (math::NearZero(layer->mRotation.x) && math::NearZero(layer->mRotation.y))
        {
            // By index: a listener may take children out while the walk runs.
            for (size_t i = layer->mChildren.size(); i-- > 0;)
            {
                // After a listener takes children out, the index may lie past the end; skipping it
                // goes on with the lower indices.
                if (i >= layer->mChildren.size())
                    continue;
                if (VNResultEnum r = Visit(layer->mChildren[i], link.local, &link); r != VN_OK)
                    return r;
                // HIT_HANDLED from any descendant ends the whole test, since each enclosing Visit
                // returns at once.
                if (status == HIT_HANDLED)
                    return VN_OK;
                // A claim unwinds every Visit up to the claimer's own. There the status goes back
                // to continue, the claimer's remaining children are skipped and its own bounds are
                // tested next. Example: a grandchild's listener claims for layer A; the child's
                // Visit returns because claimer != child, and A's Visit resets and breaks.
                if (status == HIT_CLAIMED)
                {
                    if (claimer != layer)
                        return VN_OK;
                    status = HIT_CONTINUE;
                    break;
                }
            }
        }

        // A layer without its own listener reports its hits to the nearest enclosing listener.
        const Link* target = link.listener ? &link : link.outer;
        // Layers without their own bounds, such as plain groups, are never hit themselves, and a
        // hit with no listener at or above the layer is dropped.
        if (!layer->mHasOwnBounds || !target)
            return VN_OK;
        const math::Box3& lb = layer->mLocalBounds;
        // The point must lie in the own box in x/y, with z not above the box's minimum z, and must
        // then pass the subclass's exact test.
        if (!lb.ContainsXY(link.local.x, link.local.y) || link.local.z > lb.min.z ||
            !layer->HitTestPoint(link.local))
            return VN_OK;

        HitTestParam param;
        param.hitLayer = layer;
        param.hitPoint = link.local;
        param.listenerLayer = target->layer;
        param.point = target->local;
        // The listener starts from HIT_HANDLED, so a listener that leaves status alone consumes
        // the event.
        param.status = HIT_HANDLED;
        VNResultEnum r = Kind::Call(*target->listener, param, event);
        status = param.status;
        if (status == HIT_CLAIMED)
            claimer = target->layer;
        if (r != VN_OK)
            return r;

        // Each enclosing listener that asks for this kind hears it once, nearest first.
        const bool handledBelow = status == HIT_HANDLED;
        // Bubbling starts beyond the target. When the target is an outer link, the links between
        // it and the hit layer have no listeners.
        for (const Link* up = target->outer; up; up = up->outer)
        {
            if (!(up->listener->mBubbleMask & Kind::kBit))
                continue;
            // Each bubbled call copies the direct call's parameters, keeping the hit layer and hit
            // point, and takes its own layer, its own point and the current status.
            HitTestParam bubbled = param;
            bubbled.listenerLayer = up->layer;
            bubbled.point = up->local;
            bubbled.status = status;
            bubbled.bubbled = true;
            bubbled.handledBelow = handledBelow;
            r = Kind::Bubble(*up->listener, bubbled, event);
            status = bubbled.status;
            if (status == HIT_CLAIMED)
                claimer = up->layer;
            if (r != VN_OK)
                return r;
        }
        return VN_OK;
    }

    VNResultEnum Run(Layer* root, const math::Vec3& p, bool& handled)
    {
        // Bounds are rebuilt before every test, so changes made since the last draw are seen.
        root->UpdateBounds();
        // The root's parent space is root space.
        VNResultEnum r = Visit(root, p, nullptr);
        // handled is true only when the walk ended on HIT_HANDLED; a continue status or a claim
        // that reached the root leaves it false.
        handled = status == HIT_HANDLED;
        return r;
    }
};

// Children are only unhooked, not deleted, so they stay alive with a null parent.
Layer::~Layer()
{
    if (mParent)
        mParent->RemoveChild(this);
    for (Layer* child : mChildren)
        child->mParent = nullptr;
}

void Layer::Attach(Layer* child)
{
    // Detaching first keeps a layer in at most one child list. mParentChanged makes the next
    // UpdateWorld rebuild its world transform under the new parent.
    if (child->mParent)
        child->mParent->RemoveChild(child);
    child->mParent = this;
    child->mParentChanged = true;
}

void Layer::AddChild(Layer* child)
{
    if (!child || child == this)
        return;
    Attach(child);
    mChildren.push_back(child);
}

void Layer::InsertChild(Layer* child, size_t index)
{
    if (!child || child == this)
        return;
    Attach(child);
    // An index past the end appends.
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(std::min(index, mChildren.size())),
                     child);
}

bool Layer::RemoveChild(Layer* child)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return false;
    mChildren.erase(it);
    child->mParent = nullptr;
    child->mParentChanged = true;
    return true;
}

void Layer::UpdateWorld()
{
    // The world transform is the local transform multiplied by the parent's world transform, which
    // Draw has already brought up to date. It is rebuilt only when something changed, and marking
    // the children makes each of them rebuild on its next update.
    if (mLocalDirty || mParentChanged || !mWorldComputed)
    {
        mWorldTransform = GetLocalTransform();
        if (mParent)
            mWorldTransform.Multiply(mParent->mWorldTransform);
        for (Layer* child : mChildren)
            child->mParentChanged = true;
        mLocalDirty = false;
        mParentChanged = false;
        mWorldComputed = true;
    }
    // Example: G at 0.5 and its child P at 0.8 both multiply, so P's base is 0.8 and its effective
    // opacity 0.4. A multiplying child of P at 0.5 gets 0.2. A non-multiplying one takes P's base
    // of 0.8 and gets 0.4.
    if (mMultiplyOpacity)
    {
        mBaseOpacity = mOpacity;
        mEffectiveOpacity = mOpacity * (mParent ? mParent->mEffectiveOpacity : 1.0f);
    }
    else
    {
        mBaseOpacity = mParent ? mParent->mBaseOpacity : 1.0f;
        mEffectiveOpacity = mBaseOpacity * mOpacity;
    }
}

VNResultEnum Layer::Draw(render::Graphics& graphics)
{
    if (!mVisible)
        return VN_OK;
    // beforeDraw runs before UpdateWorld, so the transform and opacity are read after it returns;
    // a failure skips the whole subtree and afterDraw.
    if (mBeforeDraw)
        if (VNResultEnum r = mBeforeDraw->Invoke(graphics, this); r != VN_OK)
            return r;
    UpdateWorld();
    if (VNResultEnum r = DrawSelf(graphics); r != VN_OK)
        return r;
    // The size is read again on each step, so the loop never indexes past the end of a list that
    // changes during a child's draw.
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (VNResultEnum r = mChildren[i]->Draw(graphics); r != VN_OK)
            return r;
    if (mAfterDraw)
        return mAfterDraw->Invoke(graphics, this);
    return VN_OK;
}

// Post-order: the children's parent-space boxes are merged with this layer's own box to form the
// subtree box in local space. That box is then mapped by the local transform into the parent's
// space for Visit's culling.
void Layer::UpdateBounds()
{
    math::Box3 subtree;
    for (Layer* child : mChildren)
    {
        child->UpdateBounds();
        subtree.Add(child->mParentBounds);
    }
    if (mHasOwnBounds)
    {
        // The own box is reset and recomputed only after mBoundsValid has been cleared, so a
        // subclass that leaves the box untouched gets an empty one.
        if (!mBoundsValid)
        {
            mLocalBounds = math::Box3();
            ComputeLocalBounds();
            mBoundsValid = true;
        }
        subtree.Add(mLocalBounds);
    }
    mSubtreeBounds = subtree;
    mParentBounds = MapBox(subtree, GetLocalTransform());
}

math::Vec3 Layer::ParentToLocal(const math::Vec3& point) const
{
    math::Transform3D inverse;
    if (!GetLocalTransform().Inverse(inverse))
    {
        // A layer scaled to nothing covers no point.
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan};
    }
    return inverse.Apply(point);
}

math::Vec3 Layer::LocalToWorld(const Layer* layer, const math::Vec3& point)
{
    math::Vec3 p = point;
    // Transforms apply from the layer itself up to the root, innermost first.
    for (const Layer* l = layer; l; l = l->mParent)
        p = l->GetLocalTransform().Apply(p);
    return p;
}

math::Vec3 Layer::WorldToLocal(const Layer* layer, const math::Vec3& point)
{
    std::vector<const Layer*> chain;
    for (const Layer* l = layer; l; l = l->mParent)
        chain.push_back(l);
    math::Vec3 p = point;
    // The inverses apply root first, the reverse of LocalToWorld's order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->ParentToLocal(p);
    return p;
}

VNResultEnum Layer::HitTestMouseDown(const math::Vec3& p, const OnMouseDown& e, bool& handled)
{
    // Each entry builds a fresh run, so status and claimer start clean for every event.
    return HitTestRun<DownKind>{e}.Run(this, p, handled);
}
VNResultEnum Layer::HitTestMouseUp(const math::Vec3& p, const OnMouseUp& e, bool& handled)
{
    return HitTestRun<UpKind>{e}.Run(this, p, handled);
}
VNResultEnum Layer::HitTestMouseMove(const math::Vec3& p, const OnMouseMove& e, bool& handled)
{
    return HitTestRun<MoveKind>{e}.Run(this, p, handled);
}
VNResultEnum Layer::HitTestMouseDrag(const math::Vec3& p, const OnMouseDrag& e, bool& handled)
{
    return HitTestRun<DragKind>{e}.Run(this, p, handled);
}
VNResultEnum Layer::HitTestMouseWheel(const math::Vec3& p, const OnMouseWheel& e, bool& handled)
{
    return HitTestRun<WheelKind>{e}.Run(this, p, handled);
}
} // namespace layer
