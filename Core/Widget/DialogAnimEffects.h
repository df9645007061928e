#pragma once
// widget::DialogAnimEffects: plays the show animation when its dialog appears and the hide animation
// before it closes. A hide asked for during the show waits until the show has finished.

#include "Core/Resource/SharedPtr.h"
#include "Core/Widget/DialogEffects.h"

#include <memory>

namespace animation
{
class AnimData;
class LayerAnim;
} // namespace animation

namespace widget
{
class DialogAnimEffectsData;

enum DialogEffectPhase : int32_t
{
    PHASE_IDLE = 0,
    PHASE_SHOWING = 1,
    PHASE_SHOWN = 2,
    PHASE_HIDING = 3,
    PHASE_HIDDEN = 4,
};

class DialogAnimEffects : public DialogEffects
{
public:
    DialogAnimEffects();
    ~DialogAnimEffects() override;

    // Succeeds only when both animations load and have exactly one track each.
    virtual VNResultEnum Init(Dialog* dialog, DialogAnimEffectsData& data);
    void SetDialog(Dialog* dialog) override { mDialog = dialog; }
    VNResultEnum Show() override;
    VNResultEnum Hide() override;
    void Stop() override;
    VNResultEnum OnUpdate(float dt) override;

    int32_t GetPhase() const { return mPhase; }
    float GetTime() const { return mTime; }
    float GetEndTime() const { return mEndTime; }
    bool IsHideRequested() const { return mHideRequested; }

private:
    VNResultEnum Start(const SharedPtr<animation::AnimData>& data, int32_t phase);

    Dialog* mDialog = nullptr;
    SharedPtr<animation::AnimData> mShowData;
    SharedPtr<animation::AnimData> mHideData;
    int32_t mPhase = PHASE_IDLE;
    std::unique_ptr<animation::LayerAnim> mAnim;
    float mTime = 0.0f;
    float mEndTime = 0.0f;
    bool mHideRequested = false;
};
} // namespace widget
