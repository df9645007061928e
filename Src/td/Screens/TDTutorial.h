#pragma once
// The tutorial: steps that wait for a game event, then show a hint over the game and steer it (pause,
// interface blocks, gifts, the one build spot that answers), until a second event completes them.
// Step states live in the player's profile, so the tutorial goes on where it stopped; the skip
// button switches it off for the profile after a confirmation. The game only reports events (the
// simulation through its listener); what they mean is decided here.

#include "td/TDTutorialScript.h"

#include "Core/Base/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace render
{
class Graphics;
class Render;
} // namespace render

class HUDTutorialOverlay;
class TDProgress;

// What the tutorial's commands act on and where it is; the game session provides it.
class TDTutorialHost
{
public:
    virtual ~TDTutorialHost() = default;
    // The level being played or last played (0-based).
    virtual int TutorialEpisode() const = 0;
    virtual int TutorialLevel() const = 0;
    virtual void TutorialSetSpeed(float speed) = 0;
    virtual void TutorialSetDropOverride(float chance) = 0;
    virtual void TutorialSetBlocks(std::optional<int> blockShop, std::optional<int> blockUI) = 0;
    virtual void TutorialAddGems(int gems) = 0;
    virtual void TutorialAddMoney(int money) = 0;
    virtual void TutorialSetAllowedSpot(std::optional<int> spot) = 0;
    virtual void TutorialResetSpells() = 0;
    // Holds (or lets run) the countdown to the level's next wave while a hint asks for an action.
    virtual void TutorialHoldWaves(bool held) {}
    // Asks the player whether to skip the tutorial; `onConfirm` runs when they agree.
    virtual void TutorialAskSkip(std::function<void()> onConfirm) = 0;
};

class TDTutorial
{
public:
    static constexpr int kInactive = 0;
    static constexpr int kActive = 1;
    static constexpr int kComplete = 2;
    static constexpr const char* kDropParam = "dropChanceOverride";

    // Reads "td/tutorial.xml" (problems are logged; a broken step is left out) and opens the layouts.
    // `render` may be null (no pictures). `progress` and `host` must outlive the tutorial.
    TDTutorial(render::Render* render, TDProgress& progress, TDTutorialHost& host,
               const std::string& script = TDTutorialScript::kFile);
    ~TDTutorial();
    TDTutorial(const TDTutorial&) = delete;
    TDTutorial& operator=(const TDTutorial&) = delete;

    // Offers the event to every step in file order: an inactive step whose activating event it is
    // becomes active, runs its commands and is shown; an active step whose completing event it is
    // becomes complete, runs its completion commands and hides what is shown.
    void OnEvent(const std::string& name);
    // A level is being started: the interface blocks of an earlier level go, the step pairs 0-1 and
    // 3-4 start again unless their second step is complete, and a step still active for this level
    // is shown again.
    void OnLevelStart();
    // The level was left for the menus or the shop: its blocks and hint go with it.
    void OnLevelLeft();
    // The in-game menu covers the hint while it is open.
    void Suspend();
    void Resume();
    // The skip confirmation was accepted: off for good for this profile, every block lifted.
    void Disable();
    void Hide();

    void Update(float dt);
    void OnMouseMove(float x, float y);
    // A press on the skip button asks for the confirmation; true when the press was the button's.
    bool OnMouseDown(float x, float y);
    VNResultEnum Draw(render::Graphics& graphics);

    // The profile's switch; re-read every time, as another profile may have become current.
    bool Enabled() const;
    // A step's hint is on screen (not while suspended).
    bool Showing() const { return mShowing; }
    // The step whose hint is shown (also while suspended), or null.
    const TDTutorialStep* Shown() const { return mShown; }
    const std::vector<TDTutorialStep>& Steps() const { return mSteps; }
    const TDTutorialStep* FindStep(int id) const;
    HUDTutorialOverlay& Overlay() { return *mOverlay; }

private:
    void Show(const TDTutorialStep& step);
    void Run(const std::vector<TDTutorialCommand>& commands);
    void ClearBlocks();

    TDProgress& mProgress;
    TDTutorialHost& mHost;
    std::vector<TDTutorialStep> mSteps;
    std::unique_ptr<HUDTutorialOverlay> mOverlay;
    const TDTutorialStep* mShown = nullptr;
    bool mShowing = false;
    bool mSuspended = false;
    bool mHoldsPause = false; // a "pause" of the tutorial still stops the game
};
