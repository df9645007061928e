#pragma once
// widget::FrameManager: the stack of frames (normal, then modal, then top frames), run as a task every
// frame. It routes mouse input from the top frame down and keys to the focused frame, and keeps the
// focus, the hover frame and the mouse capture. Changes asked for during input handling are queued
// (`deferred`) and applied at the next update, so the frame list never changes while it is walked.

#include "Core/Base/DeferredDeleteManager.h"
#include "Core/Base/Task.h"
#include "Core/Base/Vec3.h"
#include "Core/Widget/MouseCapture.h"

#include <vector>

namespace render
{
class Graphics;
}

namespace widget
{
class Frame;

enum FrameLayerKind : int32_t
{
    FRAME_NORMAL = 0,
    FRAME_MODAL = 1,
    FRAME_TOP = 2,
};

class FrameManager : public base::Task
{
public:
    FrameManager();
    // Removes the remaining frames (without deleting them) and deletes what is queued for deletion.
    ~FrameManager() override;

    VNResultEnum AddFrame(Frame* frame, bool modal, bool activate, bool deferred);
    VNResultEnum AddTopFrame(Frame* frame, bool deferred);
    // A frame not in the list re-sends the last mouse position as a move and returns its code or 1.
    VNResultEnum RemoveFrame(Frame* frame, bool deleteIt, bool deferred);

    // Widget updates, then queued additions and removals, then deferred deletions.
    VNResultEnum OnUpdate(float dt) override;
    VNResultEnum Draw(render::Graphics& graphics);

    VNResultEnum MouseDown(const math::Vec3& point, int32_t button);
    VNResultEnum MouseUp(const math::Vec3& point, int32_t button);
    VNResultEnum MouseDoubleClick(const math::Vec3& point, int32_t button);
    VNResultEnum MouseMove(const math::Vec3& point);
    VNResultEnum MouseDrag(const math::Vec3& point);
    VNResultEnum MouseWheel(const math::Vec3& point, int32_t delta);
    VNResultEnum KeyDown(int32_t key);
    VNResultEnum KeyUp(int32_t key);
    VNResultEnum Char(WChar c);

    void SetFocus(Frame* frame);
    Frame* GetFocus() const { return mFocused; }
    void SetCapture(const MouseCapture& capture);
    // Forgets the capture; with `resend` the last mouse position is sent again as a move.
    VNResultEnum ReleaseCapture(bool resend);
    const MouseCapture& GetCapture() const { return mCapture; }
    Frame* GetHoverFrame() const { return mHoverFrame; }
    void SetHoverFrame(Frame* frame) { mHoverFrame = frame; }
    const math::Vec3& GetLastMouse() const { return mLastMouse; }

    // Frames bottom to top.
    std::vector<Frame*> GetFrames() const;
    bool HasFrame(const Frame* frame) const;
    // Queues a widget (or anything deferred-deletable) for deletion at the end of the next update.
    void DeferredDelete(base::DeferredDeletable* object) { mDeleter.DeferredDelete(object); }

private:
    struct Entry
    {
        Frame* frame;
        int32_t kind;
    };
    struct PendingAdd
    {
        Frame* frame;
        int32_t kind;
        bool activate;
    };
    struct PendingRemove
    {
        Frame* frame;
        bool deleteIt;
    };

    VNResultEnum Insert(Frame* frame, int32_t kind, bool activate);
    // Offers a hit test to the frames from the top; `test` returns the frame's result and handled flag.
    template <class Test> VNResultEnum Route(Test&& test, bool& handled);
    math::Vec3 CapturePoint(const math::Vec3& point) const;

    std::vector<Entry> mFrames;
    Frame* mFocused = nullptr;
    Frame* mHoverFrame = nullptr;
    MouseCapture mCapture;
    math::Vec3 mLastMouse;
    std::vector<PendingAdd> mPendingAdd;
    std::vector<PendingRemove> mPendingRemove;
    base::DeferredDeleteManager mDeleter;
};
} // namespace widget
