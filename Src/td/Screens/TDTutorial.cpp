/*
 * Runs the tutorial steps read from the script against the player's profile and the game session.
 * OnEvent moves steps from inactive to active to complete and runs their commands. The level hooks
 * restart step pairs and clear the session's blocks. Show and Hide drive the overlay, and mShowing
 * gates every input, update and draw. Suspend and Resume only hide the overlay and bring it back,
 * and mShown keeps the step through a suspension. Disable switches the profile off and undoes what
 * the commands set.
 */
#include "TDTutorial.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "HUDTutorialOverlay.h"
#include "LocalStrings.h"
#include "td/TDProgress.h"

#include <utility>

namespace
{
// Pairs of steps that restart together at every level start until the second one is complete: the
// first tower (0, 1) and the early wave (3, 4) must be learned in one go.
constexpr std::pair<int, int> kRearmedPairs[] = {{0, 1}, {3, 4}};
} // namespace

TDTutorial::TDTutorial(render::Render* render, TDProgress& progress, TDTutorialHost& host,
                       const std::string& script)
    : mProgress(progress), mHost(host), mOverlay(std::make_unique<HUDTutorialOverlay>(render))
{
    TDTutorialScript file;
    file.Load(script);
    for (const TDTutorialProblem& problem : file.mProblems)
        VN_LOG(u"Tutorial: %s line %d: %s\n", base::FromUtf8(script), problem.mLine,
               base::FromUtf8(problem.mMessage));
    // The steps are never changed after this, so mShown may point into mSteps.
    mSteps = std::move(file.mSteps);
}

TDTutorial::~TDTutorial() = default;

bool TDTutorial::Enabled() const
{
    return mProgress.TutorialAvailable();
}

const TDTutorialStep* TDTutorial::FindStep(int id) const
{
    for (const TDTutorialStep& step : mSteps)
        if (step.mId == id)
            return &step;
    return nullptr;
}

void TDTutorial::OnEvent(const std::string& name)
{
    if (!Enabled())
        return;
    // Cleared before the steps run, so a step that pauses again on this same event holds the pause
    // anew.
    if (name == "game_play")
        mHoldsPause = false; // the player let the game run
    const int episode = mHost.TutorialEpisode();
    const int level = mHost.TutorialLevel();
    for (const TDTutorialStep& step : mSteps)
    {
        // The state is read for each step at its turn, so one event can show one step and complete
        // another. Because of the else-if, a step whose activating and completing events are the
        // same is only activated by that event.
        const int state = mProgress.TutorialStep(step.mId);
        if (state == kComplete || !step.ConditionHolds(episode, level))
            continue;
        if (state == kInactive && name == step.mActivate)
        {
            mProgress.SetTutorialStep(step.mId, kActive);
            VN_LOG(u"Tutorial: step %d shown on %s\n", step.mId, base::FromUtf8(name));
            Run(step.mCommands);
            // Show hides any earlier hint, so when several steps activate on one event the last in
            // file order stays shown.
            Show(step);
        }
        else if (state == kActive && name == step.mComplete)
        {
            mProgress.SetTutorialStep(step.mId, kComplete);
            VN_LOG(u"Tutorial: step %d done on %s\n", step.mId, base::FromUtf8(name));
            Run(step.mOnComplete);
            Hide();
        }
    }
}

void TDTutorial::OnLevelStart()
{
    mSuspended = false;
    mHoldsPause = false;
    // Done even when the tutorial is off, so nothing a previous level set survives.
    Hide();
    // Blocks and the allowed spot belong to the level they were set in; the steps that want them in
    // this level set them again.
    ClearBlocks();
    if (!Enabled())
        return;
    for (const auto& [first, second] : kRearmedPairs)
        if (mProgress.TutorialStep(second) != kComplete)
        {
            mProgress.SetTutorialStep(first, kInactive);
            mProgress.SetTutorialStep(second, kInactive);
        }
    // A hint still waiting for its event in this level comes back with the state it set; its gifts
    // were given already.
    const int episode = mHost.TutorialEpisode();
    const int level = mHost.TutorialLevel();
    for (const TDTutorialStep& step : mSteps)
        if (step.mShop == -1 && step.ConditionHolds(episode, level) &&
            mProgress.TutorialStep(step.mId) == kActive)
        {
            std::vector<TDTutorialCommand> settings;
            for (const TDTutorialCommand& command : step.mCommands)
                if (command.mName != "addGems" && command.mName != "addMoney" &&
                    command.mName != "resetSpell")
                    settings.push_back(command);
            Run(settings);
            Show(step);
            break;
        }
}

void TDTutorial::OnLevelLeft()
{
    mSuspended = false;
    Hide();
    ClearBlocks();
}

void TDTutorial::ClearBlocks()
{
    mHost.TutorialSetBlocks(0, 0);
    mHost.TutorialSetAllowedSpot(std::nullopt);
    mHost.TutorialHoldWaves(false);
}

void TDTutorial::Run(const std::vector<TDTutorialCommand>& commands)
{
    for (const TDTutorialCommand& command : commands)
    {
        const std::string& name = command.mName;
        const int value = command.mValue;
        if (name == "pause")
        {
            // A value of 1 stops the game and any other value lets it run, and mHoldsPause
            // follows.
            mHost.TutorialSetSpeed(value == 1 ? 0.0f : 1.0f);
            mHoldsPause = value == 1;
        }
        else if (name == kDropParam)
        {
            mProgress.SetTutorialParam(kDropParam, value);
            // Stored in the profile as well as handed to the session.
            mHost.TutorialSetDropOverride(float(value));
        }
        else if (name == "blockShop")
            mHost.TutorialSetBlocks(value, std::nullopt);
        else if (name == "blockUI")
            mHost.TutorialSetBlocks(std::nullopt, value);
        else if (name == "addGems")
            mHost.TutorialAddGems(value);
        else if (name == "addMoney")
            mHost.TutorialAddMoney(value);
        else if (name == "spot")
            mHost.TutorialSetAllowedSpot(value < 0 ? std::nullopt : std::optional<int>(value));
        else if (name == "resetSpell")
            mHost.TutorialResetSpells();
        else if (name == "holdWaves")
            mHost.TutorialHoldWaves(value != 0);
    }
}

void TDTutorial::Show(const TDTutorialStep& step)
{
    Hide();
    mOverlay->ShowStep(step, [](const std::string& key)
                       { return WString(LocalStrings::Instance().Get(base::FromUtf8(key))); });
    mShown = &step;
    // Shown while suspended stays hidden until Resume, which brings it back from mShown.
    mShowing = !mSuspended;
}

void TDTutorial::Hide()
{
    mOverlay->Clear();
    mShown = nullptr;
    mShowing = false;
}

void TDTutorial::Suspend()
{
    mSuspended = true;
    mShowing = false;
}

void TDTutorial::Resume()
{
    mSuspended = false;
    mShowing = mShown != nullptr;
}

void TDTutorial::Disable()
{
    VN_LOG(u"Tutorial: switched off for this profile\n");
    // Turned off before the rest, so Enabled already answers false for the calls that follow.
    mProgress.SetTutorialAvailable(false);
    Hide();
    mProgress.SetTutorialParam(kDropParam, 0);
    mHost.TutorialSetDropOverride(0.0f);
    ClearBlocks();
    // A game the tutorial stopped (waiting for the play button it held) goes on without it.
    if (std::exchange(mHoldsPause, false))
        mHost.TutorialSetSpeed(1.0f);
}

void TDTutorial::Update(float dt)
{
    if (mShowing && Enabled())
        mOverlay->Update(dt);
}

void TDTutorial::OnMouseMove(float x, float y)
{
    if (mShowing && Enabled())
        mOverlay->OnMouseMove(x, y);
}

bool TDTutorial::OnMouseDown(float x, float y)
{
    // The tutorial is only switched off once the player confirms, but the press is taken here
    // either way.
    if (!mShowing || !Enabled() || !mOverlay->SkipButtonAt(x, y))
        return false;
    // The confirmation holds every click while it is open, so it cannot be asked for twice.
    mHost.TutorialAskSkip([this] { Disable(); });
    return true;
}

VNResultEnum TDTutorial::Draw(render::Graphics& graphics)
{
    if (!mShowing || !Enabled())
        return VN_OK;
    return mOverlay->Draw(graphics);
}
