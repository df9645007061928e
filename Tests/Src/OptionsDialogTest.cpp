/*
 * Tests the options dialog against a layout written to a temporary game folder and drawn by a
 * headless renderer. Each test opens the dialog over a Host whose callbacks store volumes, set
 * counts, switch counts and the display mode in fixture fields. The test then drives the dialog
 * either directly or through the FrameManager's mouse and key events. Knob positions are checked
 * in layout pixels: the knob spans 320..678, so a value v puts it at 320 + 358 * v, and a knob
 * position x gives the value (x - 320) / 358.
 */
#include "OptionsDialog.h"

#include "Core/Input/KeyCodes.h"
#include "Core/Widget/FrameManager.h"
#include "td/Screens/HUDTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hudtest;

namespace
{
// The options layout with every layer the dialog reads: the sound bar runs from x 300 to 700
// (knob 40 wide, so the knob's range is 320..678), the music bar below it, the switches side by side.
class OptionsDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog reads every layer below by name, so each one must be present for Build to
        // return VN_OK.
        std::vector<file::LayerRecord> layers = {
            Layer("title", 200, 80, 624, 600),
            Layer("main_options/options_title", 240, 90, 544, 80),
            Layer("main_options/sounds_and_music", 240, 180, 544, 40),
            Layer("main_options/game_type", 240, 380, 544, 40),
            Layer("main_options/window_type", 240, 530, 544, 40),
            Layer("buttons/menu/menu_in", 760, 90, 50, 50),
            Layer("buttons/menu/menu_ac", 760, 90, 50, 50),
            Layer("buttons/menu/menu_sh", 780, 110, 2, 2),
            Layer("buttons/close/ok_in", 412, 590, 200, 70),
            Layer("buttons/close/ok_ac", 412, 590, 200, 70),
            Layer("buttons/close/close_caption", 420, 590, 184, 70),
            // An older layout's gem that once turned the cheat keys on: no longer a control.
            Layer("buttons/cheat/cheat_in", 230, 630, 30, 30),
            Layer("buttons/cheat/cheat_ac", 230, 630, 30, 30),
            Layer("buttons/music_dec/b_in", 230, 300, 50, 50),
            Layer("buttons/music_dec/b_ac", 230, 300, 50, 50),
            Layer("buttons/music_inc/b_in", 720, 300, 50, 50),
            Layer("buttons/music_inc/b_ac", 720, 300, 50, 50),
            Layer("buttons/sound_dec/b_in", 230, 230, 50, 50),
            Layer("buttons/sound_dec/b_ac", 230, 230, 50, 50),
            Layer("buttons/sound_inc/b_in", 720, 230, 50, 50),
            Layer("buttons/sound_inc/b_ac", 720, 230, 50, 50),
            Layer("main_options/window/window_nonselected", 262, 440, 240, 80),
            Layer("main_options/window/window_ac", 262, 440, 240, 80),
            Layer("main_options/window/window_in", 262, 440, 240, 80),
            Layer("main_options/window/window_sh", 262, 440, 240, 90),
            Layer("main_options/fullscreen/fullscreen_nonselected", 522, 440, 240, 80),
            Layer("main_options/fullscreen/fullscreen_ac", 522, 440, 240, 80),
            Layer("main_options/fullscreen/main_menu_in", 522, 440, 240, 80),
            Layer("main_options/fullscreen/main_menu_sh", 522, 440, 240, 90),
        };
        // This adds the back, bar, frame and knob ("begunok") layers for both sliders: sound at y
        // 235, music at y 305. Each knob is 40 wide and starts 5 px above its bar.
        for (const char* name : {"sound", "music"})
        {
            const int y = std::string(name) == "sound" ? 235 : 305;
            const std::string p = std::string("main_options/") + name + "/" + name;
            layers.push_back(Layer(p + "_back", 296, y - 4, 408, 48));
            layers.push_back(Layer(p + "_bar", 300, y, 400, 40));
            layers.push_back(Layer(p + "_frame", 296, y - 4, 408, 48));
            layers.push_back(Layer(p + "_begunok", 300, y - 5, 40, 50));
        }
        folder.WriteLayout("td/options", layers);
        render = MakeRender();
    }
    void TearDown() override
    {
        // This removes any frames a test left in the manager.
        for (widget::Frame* frame : manager.GetFrames())
            manager.RemoveFrame(frame, true, false);
    }

    // A dialog over the recorded host, built and shown in the manager (no effect is configured for
    // it here, so it is usable at once).
    OptionsDialog* Open()
    {
        OptionsDialog::Host host;
        // The lambdas capture the fixture, so every dialog must be gone before the fixture is
        // destroyed.
        host.getVolume = [this](bool music) { return music ? music_ : sound_; };
        host.setVolume = [this](bool music, float v)
        {
            (music ? music_ : sound_) = v;
            ++(music ? musicSets : soundSets);
        };
        host.isWindowed = [this] { return windowed; };
        host.switchScreenMode = [this]
        {
            windowed = !windowed;
            ++switches;
        };
        auto* dialog = new OptionsDialog(render.get(), std::move(host));
        EXPECT_EQ(dialog->Build(), VN_OK);
        manager.AddTopFrame(dialog, false);
        // Build applies both stored volumes once, so the counters are reset here and each test
        // counts only its own changes.
        musicSets = soundSets = 0; // the opening applies both once
        return dialog;
    }
    // A full click at one point with button 1: move, press, release.
    void Click(float x, float y)
    {
        manager.MouseMove({x, y, 0});
        manager.MouseDown({x, y, 0}, 1);
        manager.MouseUp({x, y, 0}, 1);
    }

    GameFolder folder;
    std::unique_ptr<render::RenderHeadless> render;
    widget::FrameManager manager;
    float music_ = 1.0f, sound_ = 1.0f;
    int musicSets = 0, soundSets = 0, switches = 0;
    bool windowed = true;
};
} // namespace

TEST_F(OptionsDialogFixture, OpensWithTheStoredVolumesAndDisplayModeAndIsUsableWithoutAnEffect)
{
    music_ = 0.5f;
    sound_ = 0.25f;
    OptionsDialog* dialog = Open();
    EXPECT_FALSE(dialog->IsDisabled());
    EXPECT_FLOAT_EQ(dialog->Slider(true)->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(dialog->Slider(false)->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(dialog->Slider(false)->KnobX(), 320.0f + 358.0f * 0.25f);
    EXPECT_FLOAT_EQ(dialog->Slider(false)->BarDrawWidth(), dialog->Slider(false)->KnobX() - 300.0f);
    EXPECT_TRUE(dialog->WindowSwitch()->IsSelected());
    EXPECT_FALSE(dialog->FullScreenSwitch()->IsSelected());
    EXPECT_EQ(manager.GetFocus(), dialog);
}

TEST_F(OptionsDialogFixture, VolumeStepsAreClampedToTheRange)
{
    OptionsDialog* dialog = Open();
    // Each step moves by 0.25 and is clamped to 0..1. For example, 0.6 down gives 0.35, 0.1 down
    // gives 0, and 0.9 up gives 1. Every click calls setVolume, even when the clamped value is
    // unchanged, so three cases per slider give three sets each.
    const struct
    {
        bool music, up;
        float from, to;
    } cases[] = {{true, false, 0.1f, 0.0f}, {true, true, 1.0f, 1.0f},   {false, false, 0.6f, 0.35f},
                 {false, true, 0.9f, 1.0f}, {false, false, 0.0f, 0.0f}, {true, true, 0.25f, 0.5f}};
    for (const auto& c : cases)
    {
        (c.music ? music_ : sound_) = c.from;
        dialog->OnClick(dialog->VolumeButton(c.music, c.up));
        EXPECT_FLOAT_EQ(c.music ? music_ : sound_, c.to) << c.music << c.up << c.from;
        EXPECT_FLOAT_EQ(dialog->Slider(c.music)->GetValue(), c.to);
    }
    EXPECT_EQ(musicSets, 3);
    EXPECT_EQ(soundSets, 3);
}

TEST_F(OptionsDialogFixture, APressOnTheBarGlidesTheKnobAndSetsTheVolumeOnceAtTheEnd)
{
    OptionsDialog* dialog = Open();
    TesselSlider* slider = dialog->Slider(false);
    slider->SetValue(0.0f, true); // knob at 320
    // A press on the bar at 420 makes 420 the glide target, which is a value of (420 - 320) / 358
    // = 100 / 358.
    slider->Press(420.0f, 255.0f);
    slider->Release(420.0f); // released at once: the glide finishes by itself
    EXPECT_TRUE(slider->IsGliding());
    slider->Animate(0.25f); // half the 0.5 s glide: the eased midpoint
    EXPECT_NEAR(slider->KnobX(), 370.0f, 0.01f);
    EXPECT_EQ(soundSets, 0);
    // 0.45 s in total: still gliding, and close to the target.
    slider->Animate(0.2f);
    EXPECT_GT(slider->KnobX(), 410.0f); // slow towards the end
    EXPECT_EQ(soundSets, 0);
    // This passes the 0.5 s length, so the glide ends and the volume is set once.
    slider->Animate(0.1f);
    EXPECT_FALSE(slider->IsGliding());
    EXPECT_FLOAT_EQ(slider->KnobX(), 420.0f);
    EXPECT_EQ(soundSets, 1);
    EXPECT_FLOAT_EQ(sound_, 100.0f / 358.0f);
}

TEST_F(OptionsDialogFixture, DraggingTheKnobStaysOnTheBarAndSetsTheVolumeOnRelease)
{
    OptionsDialog* dialog = Open();
    TesselSlider* slider = dialog->Slider(true);
    slider->SetValue(0.5f, true);  // knob at 489
    slider->Press(495.0f, 325.0f); // on the knob, 6 px right of its middle
    // The knob is clamped to its range: a drag to 1000 stops at 678, and a drag to -50 stops at
    // 320.
    slider->Drag(1000.0f);
    EXPECT_FLOAT_EQ(slider->KnobX(), 678.0f);
    slider->Drag(-50.0f);
    EXPECT_FLOAT_EQ(slider->KnobX(), 320.0f);
    EXPECT_EQ(musicSets, 0);
    EXPECT_FLOAT_EQ(music_, 1.0f);
    // Only the release reports the value: 320 maps to 0.
    slider->Release(-50.0f);
    EXPECT_EQ(musicSets, 1);
    EXPECT_FLOAT_EQ(music_, 0.0f);
}

TEST_F(OptionsDialogFixture, OnlyTheUnselectedSwitchReactsAndBothFollowTheNewMode)
{
    Open();
    manager.Update(0.0f);
    // The window switch covers x 262..502 and y 440..520, and the full-screen switch covers x
    // 522..762, so both clicks land inside.
    Click(380, 480); // the window switch: already selected
    EXPECT_EQ(switches, 0);
    Click(640, 480); // full screen
    EXPECT_EQ(switches, 1);
    EXPECT_FALSE(windowed);
    // The dialog is taken from the top of the manager's frame list.
    OptionsDialog* dialog = dynamic_cast<OptionsDialog*>(manager.GetFrames().back());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->FullScreenSwitch()->IsSelected());
    EXPECT_FALSE(dialog->WindowSwitch()->IsSelected());
    Click(640, 480); // now selected: nothing
    EXPECT_EQ(switches, 1);
}

// Alt+Enter switches the mode behind the open dialog's back: the dialog shows the new mode.
TEST_F(OptionsDialogFixture, AModeSwitchedElsewhereShowsInTheOpenDialog)
{
    OptionsDialog* dialog = Open();
    manager.Update(0.0f);
    windowed = false;
    // The static call goes through the manager to find the open dialog, which rereads isWindowed.
    OptionsDialog::DisplayModeChanged(manager);
    EXPECT_TRUE(dialog->FullScreenSwitch()->IsSelected());
    EXPECT_FALSE(dialog->WindowSwitch()->IsSelected());
}

TEST_F(OptionsDialogFixture, OkCloseAndEscapeCloseTheDialogAndTheOldCheatGemDoesNothing)
{
    // This closes the dialog three ways in turn. The ok button covers 412..612 by 590..660, the
    // close button covers 760..810 by 90..140, and the third way is Escape.
    for (int how = 0; how < 3; ++how)
    {
        Open();
        manager.Update(0.0f);
        if (how == 0)
            Click(512, 625); // ok
        else if (how == 1)
            Click(785, 115); // the close button
        else
            manager.KeyDown(input::KEY_ESCAPE);
        EXPECT_EQ(manager.GetFrames().size(), 1u) << how; // closing waits for the next update
        manager.Update(0.0f);
        EXPECT_TRUE(manager.GetFrames().empty()) << how;
    }
    Open();
    manager.Update(0.0f);
    // This point is inside the old cheat gem's area (230..260 by 630..660), but the click changes
    // nothing and leaves the dialog open.
    Click(245, 645);
    manager.Update(0.0f);
    EXPECT_EQ(manager.GetFrames().size(), 1u);
    EXPECT_EQ(switches + musicSets + soundSets, 0);
}

TEST_F(OptionsDialogFixture, TheKnobFollowsTheMouseThroughTheFrameManager)
{
    OptionsDialog* dialog = Open();
    manager.Update(0.0f);
    TesselSlider* slider = dialog->Slider(true);
    slider->SetValue(0.5f, true); // knob at 499
    manager.MouseMove({505, 325, 0});
    manager.MouseDown({505, 325, 0}, 1);
    // The press is 6 px right of the knob at 499. The drag keeps that offset, so 606 places the
    // knob at 600.
    manager.MouseDrag({606, 380, 0}); // off the bar vertically: the knob still follows
    EXPECT_FLOAT_EQ(slider->KnobX(), 600.0f);
    EXPECT_EQ(musicSets, 0);
    manager.MouseUp({606, 380, 0}, 1);
    EXPECT_EQ(musicSets, 1);
    // The value comes from the release: (600 - 320) / 358.
    EXPECT_FLOAT_EQ(music_, 280.0f / 358.0f);
    manager.MouseDrag({400, 325, 0}); // released: the knob stays
    EXPECT_FLOAT_EQ(slider->KnobX(), 600.0f);
}
