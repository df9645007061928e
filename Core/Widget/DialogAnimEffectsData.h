#pragma once
// widget::DialogAnimEffectsData: the "Anim" effect kind: a show and a hide animation data file, each
// with exactly one track, played on the dialog's layer.

#include "Core/Resource/SharedPtr.h"
#include "Core/Widget/DialogEffectsData.h"

namespace animation
{
class AnimData;
}

namespace widget
{
class DialogAnimEffectsData : public DialogEffectsData
{
public:
    DialogAnimEffectsData();
    ~DialogAnimEffectsData() override;

    // "show_anim_data" and "hide_anim_data" are required; "preload" loads both now.
    VNResultEnum Load(const tinyxml2::XMLElement& element) override;
    VNResultEnum CreateEffects(Dialog* dialog, DialogEffects*& out) override;

    // The named animation data, loaded; empty on failure (logged).
    static SharedPtr<animation::AnimData> GetLoaded(const WString& name);

    WString mShowAnim;
    WString mHideAnim;
    bool mPreload = false;
    SharedPtr<animation::AnimData> mShowData;
    SharedPtr<animation::AnimData> mHideData;
};
} // namespace widget
