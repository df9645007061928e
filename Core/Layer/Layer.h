#pragma once
// layer::Layer: a node of the drawable tree. Children draw first to last and are hit-tested last to
// first. A layer does not own its children: whoever built the tree deletes them.

#include "Core/Base/Delegate2.h"
#include "Core/Layer/Drawable.h"
#include "Core/Layer/HitTestListener.h"
#include "Core/Resource/SharedPtr.h"

#include <vector>

namespace layer
{
class Layer;
using DrawDelegate = base::Delegate2<render::Graphics&, Layer*>;

class Layer : public Drawable
{
public:
    Layer() = default;
    // Leaves the parent and forgets the children (they stay alive, parentless).
    ~Layer() override;

    VNResultEnum DrawSelf(render::Graphics&) override { return VN_OK; }
    // Not visible: nothing of the subtree. Otherwise beforeDraw, transform and opacity, DrawSelf, the
    // children, afterDraw; the first failure is returned.
    virtual VNResultEnum Draw(render::Graphics& graphics);
    // The exact test after the bounds test, with the point in this layer's space.
    virtual bool HitTestPoint(const math::Vec3&) const { return false; }

    // Detaches `child` from its current parent and appends it (or inserts it at `index`).
    void AddChild(Layer* child);
    void InsertChild(Layer* child, size_t index);
    // Takes `child` out of the list without deleting it; false when it is not a child.
    bool RemoveChild(Layer* child);
    Layer* GetParent() const { return mParent; }
    const std::vector<Layer*>& GetChildren() const { return mChildren; }

    void SetListener(HitTestListener* listener) { mListener = listener; }
    HitTestListener* GetListener() const { return mListener; }
    void SetBeforeDraw(SharedPtr<DrawDelegate> d) { mBeforeDraw = std::move(d); }
    void SetAfterDraw(SharedPtr<DrawDelegate> d) { mAfterDraw = std::move(d); }
    const SharedPtr<DrawDelegate>& GetBeforeDraw() const { return mBeforeDraw; }
    const SharedPtr<DrawDelegate>& GetAfterDraw() const { return mAfterDraw; }
    void SetMultiplyOpacity(bool multiply) { mMultiplyOpacity = multiply; }
    float GetEffectiveOpacity() const { return mEffectiveOpacity; }

    // Rebuilds the world transform when this layer or an ancestor moved, and the opacities.
    void UpdateWorld();
    // Refreshes own, subtree and parent-space bounds of the whole subtree.
    void UpdateBounds();

    // Hit-test entries on a root with the point in root space; `handled` tells whether a listener
    // consumed the event. A listener's failure code is returned.
    VNResultEnum HitTestMouseDown(const math::Vec3& p, const OnMouseDown& e, bool& handled);
    VNResultEnum HitTestMouseUp(const math::Vec3& p, const OnMouseUp& e, bool& handled);
    VNResultEnum HitTestMouseMove(const math::Vec3& p, const OnMouseMove& e, bool& handled);
    VNResultEnum HitTestMouseDrag(const math::Vec3& p, const OnMouseDrag& e, bool& handled);
    VNResultEnum HitTestMouseWheel(const math::Vec3& p, const OnMouseWheel& e, bool& handled);

    // The point in `layer`'s space mapped through it and every ancestor (to root space).
    static math::Vec3 LocalToWorld(const Layer* layer, const math::Vec3& point);
    // The inverse: a root-space point in `layer`'s space.
    static math::Vec3 WorldToLocal(const Layer* layer, const math::Vec3& point);
    // One level: a point in the parent's space to this layer's space.
    math::Vec3 ParentToLocal(const math::Vec3& point) const;

private:
    template <class Kind> friend struct HitTestRun;

    void Attach(Layer* child);

    Layer* mParent = nullptr;
    std::vector<Layer*> mChildren;
    HitTestListener* mListener = nullptr;
    SharedPtr<DrawDelegate> mBeforeDraw;
    SharedPtr<DrawDelegate> mAfterDraw;
    bool mParentChanged = false;
    bool mWorldComputed = false;
    bool mMultiplyOpacity = true;
    float mBaseOpacity = 1.0f;
    float mEffectiveOpacity = 1.0f;
};
} // namespace layer
