/*
 * Ties a frame to an optional show/hide effect. When shown, it asks the effects manager for the
 * effect configured under its name, registers it as a manager task and starts its show phase. A
 * hide either plays the effect's hide phase or closes directly, and the effect reports back
 * through OnShowEffectEnded and OnHideEffectEnded. Close only queues the removal, so the dialog
 * leaves the stack at a later manager update.
 */
#include "Core/Widget/Dialog.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/DialogEffects.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{
Dialog::Dialog(std::string name) : mName(std::move(name))
{
    SetListener(this);
    SetWidget(this);
    // The dialog is also the hit-test listener of its frame layer.
    GetLayer()->SetListener(this);
}

Dialog::~Dialog()
{
    // Leave the manager while this object can still hear OnHide.
    if (GetManager())
        GetManager()->RemoveFrame(this, false, false);
    if (mEffect)
        mEffect->Stop();
}

const WidgetKind* Dialog::Kind()
{
    static const WidgetKind kind{"Dialog", Frame::Kind()};
    return &kind;
}

const WidgetKind* Dialog::GetKind() const
{
    return Kind();
}

VNResultEnum Dialog::Close()
{
    FrameManager* manager = GetManager();
    return manager ? manager->RemoveFrame(this, mDeleteAfterHide, true) : VN_OK;
}

VNResultEnum Dialog::Hide(bool deleteAfter)
{
    // Stored before the effect runs, because the close at the end of the hide phase reads it.
    mDeleteAfterHide = deleteAfter;
    if (mEffect)
        return mEffect->Hide();
    return Close();
}

VNResultEnum Dialog::SetEffect(DialogEffects* effect)
{
    if (mEffect)
    {
        mEffect->Stop();
        mEffect = nullptr;
    }
    if (!effect)
        return VN_OK;
    FrameManager* manager = GetManager();
    if (!manager)
    {
        delete effect;
        return VN_FAIL;
    }
    mEffect = effect;
    manager->AddTask(effect);
    VNResultEnum r = effect->Show();
    if (r != VN_OK)
    {
        mEffect->Stop();
        mEffect = nullptr;
    }
    return r;
}

VNResultEnum Dialog::OnShow(Widget* widget)
{
    if (widget != this || mEffect)
        return VN_OK;
    DialogEffects* effect = nullptr;
    // A dialog whose effect cannot be made is shown without one, and is fully shown at once.
    if (mName.empty() || DialogEffectsManager::Instance().CreateEffects(this, effect) != VN_OK || !effect)
    {
        OnShowEffectEnded();
        return VN_OK;
    }
    // A failed SetEffect leaves mEffect null, so the dialog is treated as fully shown at once and
    // the failure is returned.
    VNResultEnum r = SetEffect(effect);
    if (!mEffect)
        OnShowEffectEnded();
    return r;
}

VNResultEnum Dialog::OnHide(Widget* widget)
{
    if (widget == this && mEffect)
    {
        mEffect->Stop();
        mEffect = nullptr;
    }
    return VN_OK;
}

VNResultEnum Dialog::OnHideEffectEnded(DialogEffects* effect)
{
    // Cleared only when it is the current effect; the finished task is deleted after this update.
    if (mEffect == effect)
        mEffect = nullptr;
    return Close();
}
} // namespace widget
