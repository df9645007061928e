/*
 * Tests FrameManager's routing of mouse and key input to frames and buttons, its stacking order,
 * its deferred adding and removing of frames, and widget disabling. TestBoard is a BaseBoard whose
 * background hit layer has a TrapHitTestListener that catches clicks for the board; it logs
 * activate, deactivate and key calls into an optional shared vector. FrameRouting puts one such
 * screen holding a 20x20 button into a manager. RecordingMediator records each visual state the
 * button is given, and ClickCounter counts clicks and can run a callback from inside a click.
 */
#include "Core/Widget/FrameManager.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/ButtonMediator.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/TrapHitTestListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace widget;

namespace
{
// A screen with a trap background covering (0,0)-(100,100) and activation bookkeeping.
class TestBoard : public BaseBoard
{
public:
    // With no log the board records nothing, for tests that only check focus or hover.
    explicit TestBoard(std::string name, std::vector<std::string>* log = nullptr)
        : mName(std::move(name)), mLog(log)
    {
        mBackground.SetRect(0, 0, 100, 100);
        mBackground.SetListener(&mTrap);
        GetLayer()->AddChild(&mBackground);
    }
    // The background is a member destroyed with the board, so it is taken out of the layer tree
    // first.
    ~TestBoard() override { GetLayer()->RemoveChild(&mBackground); }
    VNResultEnum OnActivate() override { return Note("activate"); }
    VNResultEnum OnDeactivate() override { return Note("deactivate"); }
    // The note carries the key code, so pressing 7 logs "upper:key7".
    VNResultEnum OnKeyDown(Widget*, int32_t key) override { return Note("key" + std::to_string(key)); }

    layer::RectHitLayer mBackground;

private:
    VNResultEnum Note(const std::string& what)
    {
        if (mLog)
            mLog->push_back(mName + ":" + what);
        return VN_OK;
    }
    TrapHitTestListener mTrap{this};
    std::string mName;
    std::vector<std::string>* mLog;
};

// Records every state the button is shown in.
class RecordingMediator : public ButtonMediator
{
public:
    VNResultEnum SetVisualState(int32_t state) override
    {
        states.push_back(state);
        return VN_OK;
    }
    std::vector<int32_t> states;
};

class ClickCounter : public ButtonListener
{
public:
    VNResultEnum OnClick(Button*) override
    {
        ++clicks;
        // Lets a test act from inside the click, such as removing the frame that holds the button.
        if (onClick)
            onClick();
        return VN_OK;
    }
    int clicks = 0;
    std::function<void()> onClick;
};

// A frame manager with one screen holding a 20x20 button at (10, 10).
class FrameRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button = new Button(new layer::RectHitLayer(0, 0, 20, 20), true);
        // Moved to (10,10), the 20x20 hit area covers screen points from (10,10) to (30,30), so
        // (15,15) and (12,25) hit it and (60,60) does not.
        button->GetLayer()->SetPosition({10, 10, 0});
        mediator.Attach(button, 0);
        button->SetButtonListener(&clicks);
        screen.AddChild(button);
        ASSERT_EQ(manager.AddFrame(&screen, false, true, false), VN_OK);
    }
    // Taken out of the manager before the fixture's members are destroyed, so it holds no pointer
    // to a destroyed screen.
    void TearDown() override { manager.RemoveFrame(&screen, false, false); }

    // Declared before the screen so it outlives the board that writes to it.
    std::vector<std::string> log;
    FrameManager manager;
    TestBoard screen{"screen", &log};
    Button* button = nullptr; // owned by the screen
    RecordingMediator mediator;
    ClickCounter clicks;
};
} // namespace

TEST_F(FrameRouting, PressMoveOffAndReleaseDoesNotClick)
{
    manager.MouseMove({15, 15, 0});
    EXPECT_TRUE(button->IsHovered());
    manager.MouseDown({15, 15, 0}, 1);
    EXPECT_TRUE(button->IsCaptured());
    EXPECT_EQ(button->GetVisualState(), BUTTON_PRESSED);
    manager.MouseDrag({60, 60, 0});
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->GetVisualState(), BUTTON_NORMAL);
    manager.MouseUp({60, 60, 0}, 1);
    EXPECT_FALSE(button->IsCaptured());
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_EQ(button->GetVisualState(), BUTTON_NORMAL);
    // One entry per state change, in order: move over, press, drag off, release; the release shows
    // normal again.
    EXPECT_EQ(mediator.states, (std::vector<int32_t>{1, 2, 0, 0}));
}

TEST_F(FrameRouting, PressMoveOffAndBackThenReleaseClicks)
{
    manager.MouseMove({15, 15, 0});
    manager.MouseDown({15, 15, 0}, 1);
    manager.MouseDrag({60, 60, 0});
    // Back over the button while still captured, so it shows pressed again and the release counts
    // as a click.
    manager.MouseDrag({12, 25, 0});
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(button->GetVisualState(), BUTTON_PRESSED);
    manager.MouseUp({12, 25, 0}, 1);
    EXPECT_EQ(clicks.clicks, 1);
    // After the click the pointer is still over the button, so it shows hover.
    EXPECT_EQ(button->GetVisualState(), BUTTON_HOVER);
    EXPECT_FALSE(button->IsCaptured());
}

TEST_F(FrameRouting, DisabledButtonTakesNoCaptureAndShowsNormal)
{
    manager.MouseMove({15, 15, 0});
    // Disabling shows normal even under the pointer, and re-enabling brings hover back.
    button->SetDisabled(true);
    EXPECT_EQ(button->GetVisualState(), BUTTON_NORMAL);
    manager.MouseDown({15, 15, 0}, 1);
    manager.MouseUp({15, 15, 0}, 1);
    EXPECT_FALSE(button->IsCaptured());
    EXPECT_EQ(clicks.clicks, 0);
    button->SetDisabled(false);
    EXPECT_EQ(button->GetVisualState(), BUTTON_HOVER);
}

TEST_F(FrameRouting, RemovingTheFrameInItsClickHandlerWaitsForTheUpdate)
{
    // Removing the frame from inside its own click is queued, not done at once.
    clicks.onClick = [&] { manager.RemoveFrame(&screen, false, true); };
    manager.MouseMove({15, 15, 0});
    manager.MouseDown({15, 15, 0}, 1);
    manager.MouseUp({15, 15, 0}, 1);
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_TRUE(manager.HasFrame(&screen));
    EXPECT_EQ(manager.Update(0.0f), VN_OK);
    EXPECT_FALSE(manager.HasFrame(&screen));
    // Once removed in the update, the screen no longer knows its manager and focus is cleared.
    EXPECT_EQ(screen.GetManager(), nullptr);
    EXPECT_EQ(manager.GetFocus(), nullptr);
}

TEST_F(FrameRouting, TrapFocusesItsFrameAndShieldsFramesBelow)
{
    TestBoard upper("upper", &log);
    upper.mBackground.SetRect(50, 50, 100, 100);
    ASSERT_EQ(manager.AddFrame(&upper, false, false, false), VN_OK);
    log.clear();
    // (15,15) lies only in the lower screen's button; (60,60) is in both backgrounds.
    manager.MouseDown({60, 60, 0}, 1);
    EXPECT_EQ(manager.GetFocus(), &upper);
    EXPECT_EQ(log, (std::vector<std::string>{"screen:deactivate", "upper:activate"}));
    manager.KeyDown(7);
    EXPECT_EQ(log.back(), "upper:key7");
    // Outside every frame: the focused frame loses focus.
    manager.MouseDown({500, 500, 0}, 1);
    EXPECT_EQ(manager.GetFocus(), nullptr);
    manager.RemoveFrame(&upper, false, false);
}

TEST_F(FrameRouting, HoverMovesBetweenFramesAndClearsOverNothing)
{
    TestBoard upper("upper");
    // Placed beside the screen with no overlap, so each point lies in at most one frame.
    upper.mBackground.SetRect(200, 0, 100, 100);
    auto* other = new Button(new layer::RectHitLayer(200, 0, 10, 10), true);
    RecordingMediator otherMediator;
    otherMediator.Attach(other, 0);
    upper.AddChild(other);
    ASSERT_EQ(manager.AddFrame(&upper, false, false, false), VN_OK);

    manager.MouseMove({15, 15, 0});
    EXPECT_EQ(manager.GetHoverFrame(), &screen);
    manager.MouseMove({205, 5, 0});
    EXPECT_EQ(manager.GetHoverFrame(), &upper);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_TRUE(other->IsHovered());
    // Over no frame both the hover frame and the button's hover are cleared.
    manager.MouseMove({900, 900, 0});
    EXPECT_EQ(manager.GetHoverFrame(), nullptr);
    EXPECT_FALSE(other->IsHovered());
    manager.RemoveFrame(&upper, false, false);
}

TEST(FrameStack, ModalGoesBelowTopFramesAndNormalBelowModal)
{
    FrameManager manager;
    TestBoard screen("s"), top("t"), modal("m"), later("l");
    manager.AddFrame(&screen, false, true, false);
    manager.AddTopFrame(&top, false);
    manager.AddFrame(&modal, true, false, false);
    manager.AddFrame(&later, false, false, false);
    // Bottom to top: a normal frame added after a modal one goes below it, and the modal stays
    // below the top frame, which keeps focus.
    EXPECT_EQ(manager.GetFrames(), (std::vector<Frame*>{&screen, &later, &modal, &top}));
    EXPECT_EQ(manager.GetFocus(), &top);
    // Deferred additions wait for the update.
    TestBoard queued("q");
    // Added with the last argument true, the frame joins only at the next Update.
    manager.AddFrame(&queued, true, false, true);
    EXPECT_FALSE(manager.HasFrame(&queued));
    manager.Update(0.0f);
    EXPECT_TRUE(manager.HasFrame(&queued));
    // Removing a frame that is not there fails.
    TestBoard stranger("x");
    // A frame that was never added cannot be removed.
    EXPECT_EQ(manager.RemoveFrame(&stranger, false, false), VN_FAIL);
}

TEST(WidgetDisable, ParentDisablesDescendantsAndRestoresOnlyThoseNotDisabledThemselves)
{
    class Notes : public WidgetListener
    {
    public:
        VNResultEnum OnDisabled(Widget*, bool d) override
        {
            changes.push_back(d);
            return VN_OK;
        }
        std::vector<bool> changes;
    };
    Widget root;
    auto* mid = new Widget();
    auto* leafA = new Widget();
    auto* leafB = new Widget();
    Notes notesA, notesB;
    leafA->SetListener(&notesA);
    leafB->SetListener(&notesB);
    root.AddChild(mid);
    mid->AddChild(leafA);
    mid->AddChild(leafB);
    // Disabled on its own before the parent, so re-enabling the parent must leave it disabled.
    leafB->SetDisabled(true);
    root.SetDisabled(true);
    EXPECT_TRUE(mid->IsDisabled());
    EXPECT_TRUE(leafA->IsDisabled());
    root.SetDisabled(false);
    EXPECT_FALSE(leafA->IsDisabled());
    EXPECT_TRUE(leafB->IsDisabled());
    // leafA hears the parent's disable and enable; leafB hears only its own disable, since the
    // parent never changed its state.
    EXPECT_EQ(notesA.changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(notesB.changes, (std::vector<bool>{true})); // disabled all along
    // A child added under a disabled parent is disabled by it.
    root.SetDisabled(true);
    auto* late = new Widget();
    // A child joining a disabled parent takes the disabled state on adding.
    mid->AddChild(late);
    EXPECT_TRUE(late->IsDisabled());
    EXPECT_TRUE(late->GetKind()->IsA(Widget::Kind()));
    // IsA follows the kind hierarchy one way: a Widget is not a Button.
    EXPECT_FALSE(Widget::Kind()->IsA(Button::Kind()));
}
