#pragma once
// widget::Dialog: a frame that plays show and hide effects. Its name picks its effect in the dialog
// effects configuration; a dialog without one appears and closes at once.

#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

#include <string>

namespace widget
{
class DialogEffects;

class Dialog : public Frame, public WidgetListener, public WidgetHitTestListener
{
public:
    explicit Dialog(std::string name = {});
    ~Dialog() override;

    const WidgetKind* GetKind() const override;
    static const WidgetKind* Kind();

    // Takes the dialog out of its manager at the next update (deleting it when the hide asked so).
    virtual VNResultEnum Close();
    // Plays the hide effect and closes at its end; without an effect closes now.
    virtual VNResultEnum Hide(bool deleteAfter);
    // Stops the current effect, registers `effect` with the manager and starts its show phase.
    virtual VNResultEnum SetEffect(DialogEffects* effect);

    // Shown: ask the effects manager for this dialog's effect. Hidden: stop a running effect.
    VNResultEnum OnShow(Widget* widget) override;
    VNResultEnum OnHide(Widget* widget) override;
    // The show animation ended; a dialog without an effect hears it as soon as it is shown.
    virtual void OnShowEffectEnded() {}
    // The hide animation ended: the effect is finished and the dialog closes.
    VNResultEnum OnHideEffectEnded(DialogEffects* effect);

    const std::string& GetName() const { return mName; }
    DialogEffects* GetEffect() const { return mEffect; }

private:
    std::string mName;
    DialogEffects* mEffect = nullptr; // owned by the manager's task tree
    bool mDeleteAfterHide = false;
};
} // namespace widget
