/*
 * Tests dialog show and hide effects. The fixture writes three animation files into a per-process
 * temp folder; each test loads an XML config into the DialogEffectsManager singleton, and a dialog
 * named in it gets a DialogAnimEffects when added to a FrameManager. Tests step the manager's
 * Update and check the effect's phase and time and the dialog layer's opacity and position. The
 * last test checks which config errors stop loading. TearDown destroys the singleton and deletes
 * the folder.
 */
#include "../Animation/AnimFileWriter.h"

#include "Core/Animation/AnimData.h"
#include "Core/Base/StringConv.h"
#include "Core/Layer/Layer.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Core/Widget/FrameManager.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>

using namespace widget;
using namespace animation;
using namespace animation::test;
namespace fs = std::filesystem;

namespace
{
class DialogEffectsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("gemhold_fx_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Show: fades in over one second. Hide: dissolves to 1.2 over two seconds, moving right.
        TrackSpec show;
        // Read with the checks below as start time, start value, end time, end value: dissolve
        // goes from 1 at 0 s to 0 at 1 s, and opacity shows as 1 minus dissolve.
        show.motion[ENV_DISSOLVE] = Linear(0, 1, 1, 0);
        AnimFile(0, 1, {show}).Save((dir / "show.anim").string());
        TrackSpec hide;
        hide.motion[ENV_DISSOLVE] = Linear(0, 0, 2, 1.2f);
        hide.motion[ENV_POSITION_X] = Linear(0, 0, 2, 100);
        AnimFile(0, 2, {hide}).Save((dir / "hide.anim").string());
        // Two tracks in one file, used as show data to make effect creation fail.
        AnimFile(0, 1, {show, show}).Save((dir / "two.anim").string());
    }
    void TearDown() override
    {
        DialogEffectsManager::Destroy();
        fs::remove_all(dir);
    }

    VNResultEnum Load(const std::string& xml)
    {
        doc.Parse(xml.c_str());
        EXPECT_FALSE(doc.Error());
        // Returns the manager's result, so tests see which element made loading fail.
        return DialogEffectsManager::Instance().LoadConfig(*doc.RootElement());
    }

    // Forward slashes, so the path can be put straight into the XML attribute.
    std::string P(const char* name) const { return (dir / name).generic_string(); }

    std::string Config(const char* show, const char* hide) const
    {
        // Defines one effect "fade" and gives it to dialogs named "confirm".
        return "<DialogEffects><Data><Anim name='fade' show_anim_data='" + P(show) + "' hide_anim_data='" +
               P(hide) + "'/></Data><Dialogs><confirm effects='fade'/></Dialogs></DialogEffects>";
    }

    fs::path dir;
    tinyxml2::XMLDocument doc;
};
} // namespace

TEST_F(DialogEffectsFixture, HideDuringShowWaitsThenHidesThenCloses)
{
    ASSERT_EQ(Load(Config("show.anim", "hide.anim")), VN_OK);
    FrameManager manager;
    // On the heap because the manager deletes this dialog once its hide has ended.
    auto* dialog = new Dialog("confirm");
    ASSERT_EQ(manager.AddFrame(dialog, true, true, false), VN_OK);
    auto* effect = dynamic_cast<DialogAnimEffects*>(dialog->GetEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetPhase(), PHASE_SHOWING);
    // Starts fully transparent because the show data begins at dissolve 1.
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetOpacity(), 0.0f);

    manager.Update(0.0f); // the effect joins the manager's tasks
    // Hiding while the show still runs only records the request; the show plays on.
    EXPECT_EQ(dialog->Hide(true), VN_OK);
    EXPECT_TRUE(effect->IsHideRequested());
    EXPECT_EQ(effect->GetPhase(), PHASE_SHOWING);

    manager.Update(0.25f);
    // A quarter of the one-second show: dissolve 0.75, so opacity 0.25.
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetOpacity(), 0.25f);
    // A step far past the end stops exactly at the end, then the hide starts at its beginning.
    manager.Update(10.0f);
    EXPECT_EQ(effect->GetPhase(), PHASE_HIDING);
    EXPECT_FALSE(effect->IsHideRequested());
    // The hide starts from its own time 0, not the leftover of the big step.
    EXPECT_FLOAT_EQ(effect->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetOpacity(), 1.0f);

    manager.Update(1.0f);
    // Half of the two-second hide: x is 50 of 100 and dissolve 0.6 gives opacity 0.4.
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetOpacity(), 0.4f);
    EXPECT_TRUE(manager.HasFrame(dialog));
    manager.Update(5.0f);
    // Ended exactly at 2 s: dissolve 1.2 shows as opacity 0; the dialog is closed and deleted.
    EXPECT_FALSE(manager.HasFrame(dialog));
    // No children are left, so the deleted dialog is also gone from the manager's children.
    EXPECT_TRUE(manager.Children().empty());
}

TEST_F(DialogEffectsFixture, ShownAndHiddenPhasesWithoutOverlap)
{
    ASSERT_EQ(Load(Config("show.anim", "hide.anim")), VN_OK);
    FrameManager manager;
    // On the stack, so it is hidden with false below, unlike the heap dialog above that is deleted
    // after its hide.
    Dialog dialog("confirm");
    ASSERT_EQ(manager.AddFrame(&dialog, true, true, false), VN_OK);
    auto* effect = dynamic_cast<DialogAnimEffects*>(dialog.GetEffect());
    ASSERT_NE(effect, nullptr);
    manager.Update(0.0f);
    manager.Update(0.6f);
    // Together 1.2 s, past the one-second show, so time stops at 1.0 and the phase becomes shown.
    manager.Update(0.6f);
    EXPECT_EQ(effect->GetPhase(), PHASE_SHOWN);
    EXPECT_FLOAT_EQ(effect->GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(dialog.GetLayer()->GetOpacity(), 1.0f);
    // From the shown phase a hide starts at once, with no waiting.
    EXPECT_EQ(dialog.Hide(false), VN_OK);
    EXPECT_EQ(effect->GetPhase(), PHASE_HIDING);
    manager.Update(2.0f);
    EXPECT_FLOAT_EQ(dialog.GetLayer()->GetOpacity(), 0.0f); // dissolve 1.2 at the end
    EXPECT_FALSE(manager.HasFrame(&dialog));
    // The effect is taken off the dialog when it closes.
    EXPECT_EQ(dialog.GetEffect(), nullptr);
}

TEST_F(DialogEffectsFixture, DialogWithoutEffectOrWithBadDataClosesAtOnce)
{
    ASSERT_EQ(Load(Config("two.anim", "hide.anim")), VN_OK);
    FrameManager manager;
    // "other" is not listed under Dialogs, so it gets no effect.
    Dialog plain("other");
    Dialog broken("confirm"); // its show data has two tracks: no effect
    manager.AddFrame(&plain, false, false, false);
    manager.AddFrame(&broken, false, false, false);
    EXPECT_EQ(plain.GetEffect(), nullptr);
    EXPECT_EQ(broken.GetEffect(), nullptr);
    plain.Hide(false);
    broken.Hide(false);
    // Without an effect, both hides close their dialogs in the next update.
    manager.Update(0.0f);
    EXPECT_TRUE(manager.GetFrames().empty());
}

TEST_F(DialogEffectsFixture, ConfigurationErrorsStopAtTheFaultyElement)
{
    const std::string ok = "<Anim name='a' show_anim_data='x' hide_anim_data='y'/>";
    struct Case
    {
        std::string xml;
        VNResultEnum want;
        bool defined; // whether definition "a" exists afterwards
    };
    // In order: one valid definition; a valid one then one without a name; an unknown element; the
    // same name twice; missing hide data; one dialog name twice; a dialog without effects. In
    // cases 2 and 4 "a" still exists, because elements before the faulty one stay loaded.
    const Case cases[] = {
        {"<E><Data>" + ok + "</Data></E>", VN_OK, true},
        {"<E><Data>" + ok + "<Anim show_anim_data='x' hide_anim_data='y'/></Data></E>", VN_FAIL, true},
        {"<E><Data><Blink name='a'/></Data></E>", VN_FAIL, false},
        {"<E><Data>" + ok + ok + "</Data></E>", VN_FAIL, true},
        {"<E><Data><Anim name='a' show_anim_data='x'/></Data></E>", VN_FAIL, false},
        {"<E><Dialogs><d effects='a'/><d effects='a'/></Dialogs></E>", VN_FAIL, false},
        {"<E><Dialogs><d/></Dialogs></E>", VN_FAIL, false},
    };
    for (const Case& c : cases)
    {
        // A fresh manager per case, so an earlier case's "a" cannot turn the next case's "a" into
        // a duplicate.
        DialogEffectsManager::Destroy();
        EXPECT_EQ(Load(c.xml), c.want) << c.xml;
        EXPECT_EQ(DialogEffectsManager::Instance().FindDefinition("a") != nullptr, c.defined) << c.xml;
    }
    // A dialog naming an undefined effect fails to make one.
    DialogEffectsManager::Destroy();
    // An undefined effect name is accepted at load and fails only when effects are created.
    ASSERT_EQ(Load("<E><Dialogs><confirm effects='missing'/></Dialogs></E>"), VN_OK);
    Dialog d("confirm");
    DialogEffects* out = nullptr;
    EXPECT_EQ(DialogEffectsManager::Instance().CreateEffects(&d, out), VN_FAIL);
    EXPECT_EQ(out, nullptr);
}
