/*
 * Builds the options dialog from named images in the layout. Labels are text layers centred on
 * layout rectangles. Buttons, sliders and switches are child widgets that report to this dialog as
 * their listener, and every change of volume or display mode goes through the Host callbacks, none
 * of it stored here. The dialog starts disabled, OnShowEffectEnded enables it, and Hide disables
 * it again, so Build must run before input can arrive.
 */
#include "OptionsDialog.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Font.h"
#include "Core/Widget/FrameManager.h"
#include "LocalStrings.h"
#include "td/Screens/HUDWindow.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr WStringView kSmallFont = u"td/data/fonts/main_32_2";
constexpr WStringView kBigFont = u"td/data/fonts/main_80";

layer::TextLayer* MakeText(render::Render* render, WStringView key, WStringView font, float letterSpacing,
                           int32_t vAlign)
{
    auto* text = new layer::TextLayer(HUDWindow::LoadFont(render, font), LocalStrings::Instance().Get(key));
    render::TextLayout layout;
    layout.letterSpacing = letterSpacing;
    layout.align = render::TEXT_ALIGN_CENTRE;
    text->SetLayout(layout);
    text->SetAlign(2, vAlign);
    return text;
}
} // namespace

// Any Host callback may be empty: each use below checks the one it calls.
OptionsDialog::OptionsDialog(render::Render* render, Host host)
    : widget::Dialog("Options"), mRender(render), mHost(std::move(host))
{
    // Input waits for the show effect to end.
    SetDisabled(true);
}

OptionsDialog::~OptionsDialog() = default;

VNResultEnum OptionsDialog::AddLabel(WStringView layerName, WStringView key, WStringView font)
{
    // The label sits at the centre of the named image's rectangle: for x 100 and width 40 it is at
    // 120. A helper without a layout fails here too.
    const base::ImageInfo* info =
        mHelper.GetLayout() ? mHelper.GetLayout()->GetImageInfo(WString(layerName)) : nullptr;
    if (!info)
    {
        VN_LOG(u"OptionsDialog: no layer '%s' in '%s'\n", WString(layerName), WString(LAYOUT));
        return VN_FAIL;
    }
    // Keys get the "options_" prefix, so "OptionsTitle" is looked up as "options_OptionsTitle".
    layer::TextLayer* text = MakeText(mRender, WString(u"options_") + WString(key), font, 2.0f, 2);
    text->SetPosition(
        {float(info->x) + float(info->width) * 0.5f, float(info->y) + float(info->height) * 0.5f, 0.0f});
    // A rectangle of odd size puts the centre on a half unit; snapping aligns the text to the
    // pixel grid.
    text->SnapToPixel();
    // The label is not hittable, so clicks on it reach the controls beneath.
    mHelper.AddLayer(text, gui::LAYER_NOT_HITTABLE, nullptr);
    return VN_OK;
}

// The button is attached and stored in `out` even when Init fails, so a Build that stops early
// keeps it.
VNResultEnum OptionsDialog::AddButton(TesselButton*& out, WStringView normal, WStringView active,
                                      WStringView shadow)
{
    auto* button = new TesselButton();
    VNResultEnum r = button->Init(mRender, mHelper.GetLayout(), normal, active, shadow);
    button->SetButtonListener(this);
    AddChild(button);
    out = button;
    return r;
}

VNResultEnum OptionsDialog::AddSlider(TesselSlider*& out, WStringView name)
{
    // For "sound" the prefix is "main_options/sound/sound", giving images such as
    // "main_options/sound/sound_bar".
    const WString prefix = u"main_options/" + WString(name) + u"/" + WString(name);
    auto* slider = new TesselSlider();
    VNResultEnum r = slider->Init(mRender, mHelper.GetLayout(), prefix + u"_bar", prefix + u"_begunok",
                                  prefix + u"_frame");
    if (r == VN_OK)
    {
        // The groove behind the bar takes clicks that miss it, so they reach nothing below.
        layer::ImageLayer* back = nullptr;
        // This result replaces the slider's own, so a missing groove image makes AddSlider report
        // failure.
        r = slider->GetControl()->CreateImageLayer(prefix + u"_back", gui::LAYER_TRAP, nullptr, &back);
        if (back)
            slider->GetControl()->InsertChild(back, 0);
    }
    AddChild(slider);
    out = slider;
    return r;
}

VNResultEnum OptionsDialog::Build()
{
    // Every image and control below is looked up in the layout this helper loads, so it must come
    // first.
    if (VNResultEnum r = mHelper.Init(mRender, LAYOUT, this, this, GetLayer()); r != VN_OK)
        return r;
    if (VNResultEnum r = mHelper.CreateImageLayer(u"title", gui::LAYER_NOT_HITTABLE, nullptr, nullptr);
        r != VN_OK)
        return r;
    const struct
    {
        WStringView layer, key, font;
    } labels[] = {{u"main_options/options_title", u"OptionsTitle", kBigFont},
                  {u"main_options/sounds_and_music", u"OptionsSounds", kSmallFont},
                  {u"main_options/game_type", u"OptionsGameType", kSmallFont},
                  {u"main_options/window_type", u"OptionsWindowType", kSmallFont}};
    for (const auto& label : labels)
        if (VNResultEnum r = AddLabel(label.layer, label.key, label.font); r != VN_OK)
            return r;
    const WStringView shadow = u"buttons/menu/menu_sh";
    if (VNResultEnum r = AddButton(mMenu, u"buttons/menu/menu_in", u"buttons/menu/menu_ac", shadow);
        r != VN_OK)
        return r;
    if (VNResultEnum r = AddButton(mOk, u"buttons/close/ok_in", u"buttons/close/ok_ac", shadow); r != VN_OK)
        return r;
    if (VNResultEnum r = AddLabel(u"buttons/close/close_caption", u"OptionsOk", kBigFont); r != VN_OK)
        return r;
    if (VNResultEnum r = AddSlider(mSound, u"sound"); r != VN_OK)
        return r;
    if (VNResultEnum r = AddSlider(mMusic, u"music"); r != VN_OK)
        return r;
    mSound->SetSliderListener(this);
    mMusic->SetSliderListener(this);
    // The entries hold references to the member pointers, so AddButton fills mMusicDown and the
    // others directly; "buttons/music_dec/" gives "buttons/music_dec/b_in".
    const struct
    {
        TesselButton*& out;
        WStringView folder;
    } steps[] = {{mMusicDown, u"buttons/music_dec/"},
                 {mMusicUp, u"buttons/music_inc/"},
                 {mSoundDown, u"buttons/sound_dec/"},
                 {mSoundUp, u"buttons/sound_inc/"}};
    for (const auto& step : steps)
        if (VNResultEnum r =
                AddButton(step.out, WString(step.folder) + u"b_in", WString(step.folder) + u"b_ac", shadow);
            r != VN_OK)
            return r;

    // As with AddButton, the switch is attached before its result is checked.
    mWindowed = new TesselSwitchButton();
    VNResultEnum r = mWindowed->Init(mRender, mHelper.GetLayout(), u"main_options/window/window_nonselected",
                                     u"main_options/window/window_ac", u"main_options/window/window_in",
                                     u"main_options/window/window_sh");
    mWindowed->SetButtonListener(this);
    AddChild(mWindowed);
    if (r != VN_OK)
        return r;
    {
        SharedPtr<render::Font> font = HUDWindow::LoadFont(mRender, kSmallFont);
        const float advance = font ? font->GetLineAdvance() : 0.0f;
        layer::TextLayer* caption = MakeText(mRender, u"options_caption", kSmallFont, 0.0f, 0);
        // The caption sits half a line above the control's origin and the note half a line below,
        // both raised by (advance - 2) / 2: for an advance of 40 they land at -39 and 1. Without a
        // font both land at 1.
        caption->SetPosition({0.0f, -advance * 0.5f - (advance - 2.0f) * 0.5f, 0.0f});
        caption->SnapToPixel();
        mWindowed->GetControl()->AddLayer(caption, gui::LAYER_NOT_HITTABLE, nullptr);
        layer::TextLayer* note = MakeText(mRender, u"options_window_add", kSmallFont, 2.0f, 0);
        // The note is drawn at 60% size under the caption.
        note->SetScale({0.6f, 0.6f, 1.0f});
        note->SetPosition({0.0f, advance * 0.5f - (advance - 2.0f) * 0.5f, 0.0f});
        note->SnapToPixel();
        mWindowed->GetControl()->AddLayer(note, gui::LAYER_NOT_HITTABLE, nullptr);
    }

    mFullScreen = new TesselSwitchButton();
    r = mFullScreen->Init(mRender, mHelper.GetLayout(), u"main_options/fullscreen/fullscreen_nonselected",
                          u"main_options/fullscreen/fullscreen_ac", u"main_options/fullscreen/main_menu_in",
                          u"main_options/fullscreen/main_menu_sh");
    mFullScreen->SetButtonListener(this);
    {
        layer::TextLayer* text = MakeText(mRender, u"options_fs", kSmallFont, 2.0f, 2);
        text->SnapToPixel();
        mFullScreen->GetControl()->AddLayer(text, gui::LAYER_NOT_HITTABLE, nullptr);
    }
    AddChild(mFullScreen);
    if (r != VN_OK)
        return r;

    // Both callbacks are needed, since the stored volumes are read and applied again before the
    // sliders show them.
    if (mHost.getVolume && mHost.setVolume)
    {
        // The profile's volumes are applied as the dialog opens, so what it shows is what plays.
        mHost.setVolume(true, mHost.getVolume(true));
        mHost.setVolume(false, mHost.getVolume(false));
        mSound->SetValue(mHost.getVolume(false), true);
        mMusic->SetValue(mHost.getVolume(true), true);
    }
    ShowDisplayMode();
    return VN_OK;
}

void OptionsDialog::ShowDisplayMode()
{
    // Without isWindowed the mode counts as windowed. Each switch is null-checked because Build
    // may have stopped before creating it.
    const bool windowed = mHost.isWindowed ? mHost.isWindowed() : true;
    if (mFullScreen)
        mFullScreen->SetSelected(!windowed);
    if (mWindowed)
        mWindowed->SetSelected(windowed);
}

TesselButton* OptionsDialog::VolumeButton(bool music, bool up) const
{
    // Maps the two flags to the four minus and plus buttons.
    return music ? (up ? mMusicUp : mMusicDown) : (up ? mSoundUp : mSoundDown);
}

// This undoes the constructor's SetDisabled(true).
void OptionsDialog::OnShowEffectEnded()
{
    SetDisabled(false);
    // The pointer may already rest on a button: its hover shows at once.
    if (widget::FrameManager* manager = GetManager())
        manager->MouseMove(manager->GetLastMouse());
}

VNResultEnum OptionsDialog::Hide(bool deleteAfter)
{
    // Disabling first keeps clicks and Escape from acting during the closing effect.
    SetDisabled(true);
    return widget::Dialog::Hide(deleteAfter);
}

VNResultEnum OptionsDialog::OnClick(widget::Button* button)
{
    // The click sound plays for every button, before its action.
    if (mHost.playClick)
        mHost.playClick();
    if (button == mMenu || button == mOk)
        return Hide(true);
    // The new value starts from the host's stored volume, not from the slider, and is clamped to
    // 0..1: at 0.9 a plus press gives 1.0, and at 0.1 a minus press gives 0. Without getVolume
    // these buttons do nothing.
    for (bool music : {true, false})
        for (bool up : {false, true})
            if (button == VolumeButton(music, up) && mHost.getVolume)
            {
                const float v =
                    std::clamp(mHost.getVolume(music) + (up ? VOLUME_STEP : -VOLUME_STEP), 0.0f, 1.0f);
                Slider(music)->ChangeValue(v, true);
                return VN_OK;
            }
    // Either switch calls the same switchScreenMode, whichever one is selected; the shown state is
    // then read back from the host.
    if (button == mWindowed || button == mFullScreen)
    {
        if (mHost.switchScreenMode)
            mHost.switchScreenMode();
        ShowDisplayMode();
    }
    return VN_OK;
}

void OptionsDialog::OnSliderChanged(TesselSlider* slider, float value)
{
    // Only the music slider sets the music flag; any other slider changes the sound volume.
    if (mHost.setVolume)
        mHost.setVolume(slider == mMusic, value);
}

void OptionsDialog::DisplayModeChanged(widget::FrameManager& manager)
{
    // This is static: it walks all frames of the manager and updates only those that are options
    // dialogs.
    for (widget::Frame* frame : manager.GetFrames())
        if (auto* dialog = dynamic_cast<OptionsDialog*>(frame))
            dialog->ShowDisplayMode();
}

VNResultEnum OptionsDialog::OnKeyDown(widget::Widget*, int32_t key)
{
    // While the dialog is disabled, as during either effect, Escape is ignored; other keys are
    // passed over with VN_OK.
    if (key == input::KEY_ESCAPE && !IsDisabled())
        return Hide(true);
    return VN_OK;
}
