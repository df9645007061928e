/*
 * Drives one dialog's show and hide animations as a frame-manager task. Init resolves the two
 * one-track animation data, Show and Hide bind a LayerAnim to the dialog's layer for the chosen
 * data, and OnUpdate advances its time to the end and then reports to the dialog. The phase moves
 * from IDLE to SHOWING, SHOWN, HIDING and HIDDEN; a hide asked for while SHOWING only sets a flag
 * and starts once the show ends.
 */
#include "Core/Widget/DialogAnimEffects.h"

#include "Core/Animation/AnimData.h"
#include "Core/Animation/LayerAnim.h"
#include "Core/Base/Log.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffectsData.h"

namespace widget
{
DialogAnimEffects::DialogAnimEffects() = default;
DialogAnimEffects::~DialogAnimEffects() = default;

VNResultEnum DialogAnimEffects::Init(Dialog* dialog, DialogAnimEffectsData& data)
{
    mDialog = dialog;
    // Preloaded data wins; otherwise, or when preloading failed, the data is loaded by name now.
    mShowData = data.mShowData ? data.mShowData : DialogAnimEffectsData::GetLoaded(data.mShowAnim);
    mHideData = data.mHideData ? data.mHideData : DialogAnimEffectsData::GetLoaded(data.mHideAnim);
    if (!mShowData || mShowData->GetTracks().size() != 1 || !mHideData || mHideData->GetTracks().size() != 1)
    {
        VN_LOG(u"DialogEffects: '%s' and '%s' must each hold exactly one track\n", data.mShowAnim,
               data.mHideAnim);
        return VN_FAIL;
    }
    return VN_OK;
}

VNResultEnum DialogAnimEffects::Start(const SharedPtr<animation::AnimData>& data, int32_t phase)
{
    if (!mDialog || !mDialog->GetLayer() || !data || data->GetTracks().empty())
        return VN_FAIL;
    mAnim = std::make_unique<animation::LayerAnim>(data->GetTracks()[0], *mDialog->GetLayer());
    mTime = data->GetStartTime();
    mEndTime = data->GetEndTime();
    // Applied at once so the layer takes the start pose before the first update.
    mAnim->Apply(mTime);
    mPhase = phase;
    return VN_OK;
}

VNResultEnum DialogAnimEffects::Show()
{
    return Start(mShowData, PHASE_SHOWING);
}

VNResultEnum DialogAnimEffects::Hide()
{
    if (mPhase == PHASE_SHOWING)
    {
        mHideRequested = true;
        return VN_OK;
    }
    return Start(mHideData, PHASE_HIDING);
}

void DialogAnimEffects::Stop()
{
    mAnim.reset();
    mDialog = nullptr;
    base::Task::Stop();
}

VNResultEnum DialogAnimEffects::OnUpdate(float dt)
{
    if ((mPhase != PHASE_SHOWING && mPhase != PHASE_HIDING) || !mAnim)
        return VN_OK;
    bool finished = false;
    mTime += dt;
    // Time is clamped to the end: with start 0, end 0.5 and steps of 0.2, the times are 0.2, 0.4,
    // then 0.5 and finished.
    if (mTime >= mEndTime)
    {
        mTime = mEndTime;
        finished = true;
    }
    mAnim->Apply(mTime);
    if (!finished)
        return VN_OK;
    mAnim.reset();
    if (mPhase == PHASE_SHOWING)
    {
        mPhase = PHASE_SHOWN;
        if (mDialog)
            mDialog->OnShowEffectEnded();
        if (mHideRequested)
        {
            mHideRequested = false;
            return Hide();
        }
        return VN_OK;
    }
    mPhase = PHASE_HIDDEN;
    Dialog* dialog = mDialog;
    mDialog = nullptr;
    SetFinished(true);
    // The task is deleted right after this update: the dialog must not keep it.
    return dialog ? dialog->OnHideEffectEnded(this) : VN_OK;
}
} // namespace widget
