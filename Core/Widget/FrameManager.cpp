/*
 * Owns the ordered stack of frames and routes input to them. While a capture is set, mouse events
 * go to the capture listener; otherwise they are hit-tested on frame layers from the top of the
 * stack down, while keys go to the focused frame's listener. Frames are kept in the order normal,
 * modal, then top, and are drawn from the bottom up. Queued adds and removals are applied in
 * OnUpdate after the frames' widget trees update, followed by deleting frames queued for deletion;
 * RemoveFrame clears focus, hover frame and capture that point into the leaving frame.
 */
#include "Core/Widget/FrameManager.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetListener.h"

#include <algorithm>

namespace widget
{
namespace
{
// Gives widgets without a listener the default captured-mouse behaviour.
WidgetListener& DefaultListener()
{
    static WidgetListener listener;
    return listener;
}

WidgetListener& CaptureListener(const MouseCapture& capture)
{
    WidgetListener* l = capture.widget ? capture.widget->GetListener() : nullptr;
    return l ? *l : DefaultListener();
}
} // namespace

FrameManager::FrameManager() : base::Task(false, false, true, false) {}

FrameManager::~FrameManager()
{
    // Frames are taken from the top; each is still attached while NotifyShow runs and is detached
    // after popping.
    while (!mFrames.empty())
    {
        // Hidden first so that running effects (tasks of this manager) are stopped and forgotten.
        Frame* frame = mFrames.back().frame;
        frame->NotifyShow(false);
        mFrames.pop_back();
        frame->mManager = nullptr;
    }
    mDeleter.Flush();
}

std::vector<Frame*> FrameManager::GetFrames() const
{
    std::vector<Frame*> out;
    for (const Entry& e : mFrames)
        out.push_back(e.frame);
    return out;
}

bool FrameManager::HasFrame(const Frame* frame) const
{
    return std::any_of(mFrames.begin(), mFrames.end(), [&](const Entry& e) { return e.frame == frame; });
}

VNResultEnum FrameManager::AddFrame(Frame* frame, bool modal, bool activate, bool deferred)
{
    if (!frame)
        return VN_FAIL;
    // A queued add is checked only when OnUpdate inserts it; a frame already present fails there.
    if (deferred)
    {
        mPendingAdd.push_back({frame, modal ? FRAME_MODAL : FRAME_NORMAL, activate});
        return VN_OK;
    }
    return Insert(frame, modal ? FRAME_MODAL : FRAME_NORMAL, activate);
}

VNResultEnum FrameManager::AddTopFrame(Frame* frame, bool deferred)
{
    if (!frame)
        return VN_FAIL;
    if (deferred)
    {
        mPendingAdd.push_back({frame, FRAME_TOP, true});
        return VN_OK;
    }
    return Insert(frame, FRAME_TOP, true);
}

VNResultEnum FrameManager::Insert(Frame* frame, int32_t kind, bool activate)
{
    // A frame belongs to one manager at a time; adding it twice fails.
    if (HasFrame(frame) || frame->mManager)
        return VN_FAIL;
    auto at = mFrames.end();
    // Placement: with a stack normal, normal, modal, top, a new normal frame goes in at index 2, a
    // modal at index 3 before the top frame, and a top frame at the end. A modal goes at the end
    // when the last frame is not a top frame.
    if (kind == FRAME_NORMAL)
        at = std::find_if(mFrames.begin(), mFrames.end(),
                          [](const Entry& e) { return e.kind != FRAME_NORMAL; });
    else if (kind == FRAME_MODAL && !mFrames.empty() && mFrames.back().kind == FRAME_TOP)
        at = std::find_if(mFrames.begin(), mFrames.end(), [](const Entry& e) { return e.kind == FRAME_TOP; });
    mFrames.insert(at, {frame, kind});
    frame->mManager = this;
    // The frame stays inserted even when NotifyShow fails; that result is returned after focusing.
    VNResultEnum r = frame->NotifyShow(true);
    if (activate)
        SetFocus(frame);
    return r;
}

VNResultEnum FrameManager::RemoveFrame(Frame* frame, bool deleteIt, bool deferred)
{
    if (deferred)
    {
        mPendingRemove.push_back({frame, deleteIt});
        return VN_OK;
    }
    auto it = std::find_if(mFrames.begin(), mFrames.end(), [&](const Entry& e) { return e.frame == frame; });
    if (it == mFrames.end())
    {
        // For a frame not in the stack, the hover is refreshed from the last mouse point and the
        // call fails, or returns MouseMove's own failure.
        VNResultEnum r = MouseMove(mLastMouse);
        return r != VN_OK ? r : VN_FAIL;
    }
    // Focus, hover and capture pointing into the frame are dropped before it is hidden.
    if (mFocused == frame)
        mFocused = nullptr;
    if (mHoverFrame == frame)
    {
        frame->ClearHover();
        mHoverFrame = nullptr;
    }
    if (mCapture.widget && mCapture.widget->IsWithin(frame))
        ReleaseCapture(false);
    frame->mActive = false;
    VNResultEnum r = frame->NotifyShow(false);
    // Looked up again instead of reusing `it`, since NotifyShow runs listener code that may change
    // mFrames.
    mFrames.erase(
        std::find_if(mFrames.begin(), mFrames.end(), [&](const Entry& e) { return e.frame == frame; }));
    frame->mManager = nullptr;
    // Deletion waits for mDeleter's next flush, so the frame outlives the current call.
    if (deleteIt)
        mDeleter.DeferredDelete(frame);
    return r;
}

VNResultEnum FrameManager::OnUpdate(float dt)
{
    // Iterates a copy and skips frames removed meanwhile; the first failing tree update returns at
    // once, leaving queued changes for the next update.
    for (Frame* frame : GetFrames())
        if (HasFrame(frame))
            if (VNResultEnum r = frame->UpdateTree(dt); r != VN_OK)
                return r;
    VNResultEnum result = VN_OK;
    std::vector<PendingAdd> adds;
    // Swapped out first, so adds or removes requested while these run wait for the next update.
    adds.swap(mPendingAdd);
    for (const PendingAdd& a : adds)
        if (VNResultEnum r = Insert(a.frame, a.kind, a.activate); r != VN_OK && result == VN_OK)
            result = r;
    std::vector<PendingRemove> removes;
    removes.swap(mPendingRemove);
    for (const PendingRemove& rm : removes)
    {
        // A queued frame already gone from the stack is still deleted when its removal asked for
        // it.
        if (HasFrame(rm.frame))
            RemoveFrame(rm.frame, rm.deleteIt, false);
        else if (rm.deleteIt)
            mDeleter.DeferredDelete(rm.frame);
    }
    mDeleter.Flush();
    return result;
}

VNResultEnum FrameManager::Draw(render::Graphics& graphics)
{
    // Bottom of the stack first, so later frames draw over earlier ones.
    for (const Entry& e : mFrames)
        if (e.frame->GetLayer())
            if (VNResultEnum r = e.frame->GetLayer()->Draw(graphics); r != VN_OK)
                return r;
    return VN_OK;
}

void FrameManager::SetFocus(Frame* frame)
{
    if (frame == mFocused)
        return;
    Frame* old = mFocused;
    // mFocused changes before the callbacks, so OnDeactivate and OnActivate already see the new
    // focus.
    mFocused = frame;
    if (old)
    {
        old->mActive = false;
        old->OnDeactivate();
    }
    if (frame)
    {
        frame->mActive = true;
        frame->OnActivate();
    }
}

void FrameManager::SetCapture(const MouseCapture& capture)
{
    if (mCapture.widget && mCapture.widget != capture.widget)
        mCapture.widget->mCaptured = false;
    mCapture = capture;
    if (mCapture.widget)
        mCapture.widget->mCaptured = true;
}

VNResultEnum FrameManager::ReleaseCapture(bool resend)
{
    if (mCapture.widget)
        mCapture.widget->mCaptured = false;
    mCapture = MouseCapture();
    // With resend, the last mouse point is replayed as a move so hover follows the pointer after
    // the capture ends.
    return resend ? MouseMove(mLastMouse) : VN_OK;
}

math::Vec3 FrameManager::CapturePoint(const math::Vec3& point) const
{
    const layer::Layer* space = mCapture.layer;
    // The point is made local to the capture layer, or to its parent when parentSpace is set; with
    // no layer it passes unchanged.
    if (space && mCapture.parentSpace)
        space = space->GetParent();
    return space ? layer::Layer::WorldToLocal(space, point) : point;
}

template <class Test> VNResultEnum FrameManager::Route(Test&& test, bool& handled)
{
    handled = false;
    // Walk a copy: listeners may ask for frame changes (queued) or remove frames directly.
    std::vector<Entry> frames = mFrames;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    {
        if (!HasFrame(it->frame) || !it->frame->GetLayer())
            continue;
        if (VNResultEnum r = test(*it->frame->GetLayer(), handled); r != VN_OK)
            return r;
        // A top frame ends routing whether or not it handled the event, so frames below it receive
        // nothing.
        if (handled || it->kind == FRAME_TOP)
            break;
    }
    return VN_OK;
}

VNResultEnum FrameManager::MouseDown(const math::Vec3& point, int32_t button)
{
    mLastMouse = point;
    // During a capture no hit test runs: the capture listener gets the point in the capture's
    // space.
    if (mCapture.widget)
        return CaptureListener(mCapture).OnCapturedMouseDown(mCapture, CapturePoint(point), button);
    bool handled = false;
    layer::OnMouseDown e{point, button};
    VNResultEnum r =
        Route([&](layer::Layer& l, bool& h) { return l.HitTestMouseDown(point, e, h); }, handled);
    // A press that no frame handled drops focus, unless the focused frame is a top frame.
    if (r == VN_OK && !handled && mFocused)
    {
        auto it =
            std::find_if(mFrames.begin(), mFrames.end(), [&](const Entry& x) { return x.frame == mFocused; });
        if (it == mFrames.end() || it->kind != FRAME_TOP)
            SetFocus(nullptr);
    }
    return r;
}

VNResultEnum FrameManager::MouseUp(const math::Vec3& point, int32_t button)
{
    mLastMouse = point;
    if (mCapture.widget)
        return CaptureListener(mCapture).OnCapturedMouseUp(mCapture, CapturePoint(point), button);
    bool handled = false;
    layer::OnMouseUp e{point, button};
    return Route([&](layer::Layer& l, bool& h) { return l.HitTestMouseUp(point, e, h); }, handled);
}

VNResultEnum FrameManager::MouseDoubleClick(const math::Vec3& point, int32_t button)
{
    mLastMouse = point;
    if (mCapture.widget)
        return CaptureListener(mCapture).OnCapturedMouseDoubleClick(mCapture, CapturePoint(point), button);
    // Outside a capture a double click acts as a second press.
    bool handled = false;
    layer::OnMouseDown e{point, button};
    return Route([&](layer::Layer& l, bool& h) { return l.HitTestMouseDown(point, e, h); }, handled);
}

VNResultEnum FrameManager::MouseMove(const math::Vec3& point)
{
    mLastMouse = point;
    if (mCapture.widget)
        return CaptureListener(mCapture).OnCapturedMouseMove(mCapture, CapturePoint(point));
    bool handled = false;
    layer::OnMouseMove e{point};
    VNResultEnum r =
        Route([&](layer::Layer& l, bool& h) { return l.HitTestMouseMove(point, e, h); }, handled);
    if (r == VN_OK && !handled && mHoverFrame)
    {
        // The manager forgets the hover frame before clearing its hover, so listeners called from
        // ClearHover see none.
        Frame* hover = mHoverFrame;
        mHoverFrame = nullptr;
        hover->ClearHover();
    }
    return r;
}

VNResultEnum FrameManager::MouseDrag(const math::Vec3& point)
{
    mLastMouse = point;
    if (mCapture.widget)
        return CaptureListener(mCapture).OnCapturedMouseDrag(mCapture, CapturePoint(point));
    bool handled = false;
    layer::OnMouseDrag e{point};
    VNResultEnum r =
        Route([&](layer::Layer& l, bool& h) { return l.HitTestMouseDrag(point, e, h); }, handled);
    if (r == VN_OK && !handled && mHoverFrame)
    {
        Frame* hover = mHoverFrame;
        mHoverFrame = nullptr;
        hover->ClearHover();
    }
    return r;
}

VNResultEnum FrameManager::MouseWheel(const math::Vec3& point, int32_t delta)
{
    mLastMouse = point;
    if (mCapture.widget)
        return CaptureListener(mCapture).OnCapturedMouseWheel(mCapture, CapturePoint(point), delta);
    bool handled = false;
    layer::OnMouseWheel e{point, static_cast<int16_t>(delta)};
    return Route([&](layer::Layer& l, bool& h) { return l.HitTestMouseWheel(point, e, h); }, handled);
}

VNResultEnum FrameManager::KeyDown(int32_t key)
{
    // Keys and characters reach only the focused frame's listener; with none they are ignored with
    // success.
    return mFocused && mFocused->GetListener() ? mFocused->GetListener()->OnKeyDown(mFocused, key) : VN_OK;
}

VNResultEnum FrameManager::KeyUp(int32_t key)
{
    return mFocused && mFocused->GetListener() ? mFocused->GetListener()->OnKeyUp(mFocused, key) : VN_OK;
}

VNResultEnum FrameManager::Char(WChar c)
{
    return mFocused && mFocused->GetListener() ? mFocused->GetListener()->OnChar(mFocused, c) : VN_OK;
}
} // namespace widget
