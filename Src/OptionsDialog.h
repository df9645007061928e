#pragma once
// The options dialog, a top frame of the frame manager built from the layout "td/options": sound
// and music volumes (sliders with minus and plus buttons), window or full screen (two switches) and
// the buttons that close it ("menu", "ok"). It plays the dialog effect
// named "Options" when it opens and closes, and ignores input while an effect runs.

#include "Core/Widget/ButtonListener.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/GameControlHelper.h"
#include "TesselWidgets.h"

#include <functional>

namespace render
{
class Render;
}

class OptionsDialog : public widget::Dialog, public widget::ButtonListener, public TesselSlider::Listener
{
public:
    static constexpr WStringView LAYOUT = u"td/options";
    static constexpr float VOLUME_STEP = 0.25f;

    // What the dialog changes. Volumes are 0..1; `setVolume` applies and stores one (music when the
    // flag is set).
    struct Host
    {
        std::function<float(bool music)> getVolume;
        std::function<void(bool music, float volume)> setVolume;
        std::function<bool()> isWindowed;
        std::function<void()> switchScreenMode;
        std::function<void()> playClick;
    };

    OptionsDialog(render::Render* render, Host host);
    ~OptionsDialog() override;

    // Builds the labels, buttons, sliders and switches; a missing layout or image stops it with its
    // code, keeping what was built.
    VNResultEnum Build() override;
    VNResultEnum Hide(bool deleteAfter) override;
    void OnShowEffectEnded() override;

    VNResultEnum OnClick(widget::Button* button) override;
    void OnSliderChanged(TesselSlider* slider, float value) override;
    // Escape closes the dialog as "ok" does.
    VNResultEnum OnKeyDown(widget::Widget* widget, int32_t key) override;
    // The display mode was switched elsewhere (Alt+Enter): every open options dialog shows it.
    static void DisplayModeChanged(widget::FrameManager& manager);

    TesselButton* MenuButton() const { return mMenu; }
    TesselButton* OkButton() const { return mOk; }
    TesselButton* VolumeButton(bool music, bool up) const;
    TesselSlider* Slider(bool music) const { return music ? mMusic : mSound; }
    TesselSwitchButton* WindowSwitch() const { return mWindowed; }
    TesselSwitchButton* FullScreenSwitch() const { return mFullScreen; }

private:
    VNResultEnum AddLabel(WStringView layerName, WStringView key, WStringView font);
    VNResultEnum AddButton(TesselButton*& out, WStringView normal, WStringView active, WStringView shadow);
    VNResultEnum AddSlider(TesselSlider*& out, WStringView prefix);
    void ShowDisplayMode();

    render::Render* mRender;
    Host mHost;
    gui::GameControlHelper mHelper;
    TesselButton* mMenu = nullptr;
    TesselButton* mOk = nullptr;
    TesselButton* mMusicDown = nullptr;
    TesselButton* mMusicUp = nullptr;
    TesselButton* mSoundDown = nullptr;
    TesselButton* mSoundUp = nullptr;
    TesselSlider* mSound = nullptr;
    TesselSlider* mMusic = nullptr;
    TesselSwitchButton* mWindowed = nullptr;
    TesselSwitchButton* mFullScreen = nullptr;
};
