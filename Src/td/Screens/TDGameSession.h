#pragma once
// The level screen and the screens around it: the running level (TDMap), its view, the HUD with its
// window stack, the ring menu and the floating popups, and the screen state that says which screen
// is on top. The game's root screen hands it the frame's update and drawing and the pointer and
// keyboard events; presses and releases become the simulation's commands on the level screen and the
// screen commands of the menus, selections and windows, by screen state.

#include "ContextMenu.h"
#include "PopupList.h"
#include "ScreenState.h"
#include "TDGameSessionImages.h"
#include "TDMarkerLayout.h"
#include "td/TDListener.h"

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

class HUD;
class TDLevelAssist;
class HUDWindow;
class PlayerProgress;
class TDLevelView;
class TDMap;
class TDProgress;
class TDTutorial;
struct TDSpot;

// What the screens ask of the program around them. Every hook may be left empty (tests, tools).
struct TDSessionHooks
{
    std::function<void()> quit;                           // "cloze" in the main menu
    std::function<void(const std::string& file)> openUrl; // a ".url" file beside the program
    // Whether a ".url" file names a real web address; a button for one that does not is hidden.
    std::function<bool(const std::string& file)> urlWorks;
    std::function<void(const std::string& track)> music; // a music track; empty: fade to silence
    std::function<void()> options;                       // "options" in the main and in-game menus
    // Holds a confirmation dialog over everything (the game window's one dialog slot).
    std::function<void(std::unique_ptr<HUDWindow> dialog)> dialog;
    std::function<void()> profileChanged; // another profile may be current: its volumes apply
    // A level is about to load, which takes a moment: shows the loading picture at once.
    std::function<void()> loading;
};

class TDGameSession : public TDListener
{
public:
    static constexpr int kEpisodes = 2;
    static constexpr int kLevelsPerEpisode = 20;
    static constexpr const char* kMenuMusic = "td/data/music/main_menu.ogg";
    static constexpr const char* kLevelMusic = "td/data/music/ingame.ogg";
    static constexpr const char* kWebPage = "website.url";
    // The profile's furthest campaign position (episode * 20 + level + 1) whose new items were shown.
    static constexpr const char* kUnlocksSeen = "unlocksSeen";
    // The longest simulation step a frame is cut into (seconds of real time).
    static constexpr float kMaxStep = 0.02f;
    // The most time one frame may advance: a longer frame plays as this long.
    static constexpr float kMaxFrame = 0.25f;
    // A frame this long means the process was not running (stopped, in a debugger, a suspended
    // machine): the time was not the player's, so the level waits under its menu.
    static constexpr float kLongGap = 2.0f;

    // Where the shop was opened from: the menus, or a level's result.
    enum class ShopOrigin
    {
        Menu = 0,
        LevelResult = 1,
    };
    // How the last level ended, for the next-level rule; None once the next level has started.
    enum class Outcome
    {
        None,
        Defeat,
        Victory,
    };

    // `progress` and `render` are not owned and must outlive the session.
    TDGameSession(TDProgress& progress, render::Render& render, TDSessionHooks hooks = {});
    ~TDGameSession() override;
    TDGameSession(const TDGameSession&) = delete;
    TDGameSession& operator=(const TDGameSession&) = delete;

    // --- Screens ---
    void ShowSplash();
    void ShowMainMenu();
    void ShowEpisodeSelect();
    void ShowLevelSelect();
    void ShowShop(ShopOrigin origin);
    // The profile list, over the main menu.
    void ShowProfiles();
    // The name input over the window on top: a new profile in state NameInput, else a new name for
    // the current one. The caller sets the state.
    void ShowInput();
    // A message box with one "ok" that leads back to `returnTo`. Caption and text are shown as they
    // stand: callers pass localised texts (LocalStrings) or plain ones.
    void ShowMessage(WStringView caption, WStringView text, ScreenState returnTo);
    // Whether a message may open over the screen now (not over splash screens, dialogs or loading).
    bool CanShowNotice() const;
    // "Skip the tutorial?" in the game window's dialog slot; `onConfirm` runs when the player agrees.
    void ShowTutorialCancel(std::function<void()> onConfirm);
    // The unlock message for these ids over the running level, which stands still meanwhile; nothing
    // when no id has an icon to show (false).
    bool ShowUnlockMessage(const std::vector<int>& ids);
    // The level goes on after its unlock message (its last item's button, or a scripted player).
    void CloseUnlockMessage();
    // The running level's unlock message once more, for a player who closed it too quickly; false
    // when the level brings nothing new.
    bool ShowUnlocksAgain();

    // Starts the chosen level (indexes from 0) with an empty window stack and the level's spell
    // buttons, then shows what it unlocks. A level that cannot be played is refused (false): the
    // player is told why and finds the level selection, and nothing is won or stored.
    bool StartLevel(int episode, int level);
    bool RestartLevel();
    // Where "return" in the shop leads: the same level after a defeat; after a victory the next one
    // (the main menu after the last level of the last episode).
    void NextLevel();

    // One frame of real time `dt`: the simulation (scaled by the game speed, only while the level is
    // on top), the view, the HUD and its windows, the menu and the popups; opens the result window
    // when the level has just ended.
    void Update(float dt);
    VNResultEnum Draw(render::Graphics& graphics);

    // Pointer events in the 1024 x 768 virtual screen.
    void OnMouseMove(float x, float y);
    // On the level: casts an armed spell, calls a wave early, focuses a unit, presses a ring-menu
    // item. Over it: the unlock message's button and the splash screens.
    void OnMouseDown(float x, float y);
    // The commands of the level screen and of the window on top, by screen state.
    void OnMouseUp(float x, float y);
    // Escape closes what is on top (a ring menu, an armed spell, a window, a selection) and opens
    // the in-game menu over the running level; P pauses and resumes the game. Every key also goes
    // to the HUD's windows.
    void OnKeyDown(int key);
    // The window lost the focus: a running level is paused under the in-game menu.
    void OnFocusLost();

    // A dialog of the program's own covers the game: a running level waits for the answer.
    void SetHeldByDialog(bool held) { mHeldByDialog = held; }
    bool HeldByDialog() const { return mHeldByDialog; }

    ScreenState Screen() const { return mScreen; }
    // Whether anything of the level shows under the screen on top.
    bool LevelShows() const { return !LevelHidden(); }
    int Episode() const { return mEpisode; }
    int Level() const { return mLevel; }
    Outcome LastOutcome() const { return mOutcome; }
    const WString& ReturnTo() const { return mReturnTo; }
    TDMap& Map() { return *mMap; }
    HUD& Hud() { return *mHUD; }
    TDLevelView& View() { return *mView; }
    ContextMenu* Menu() const { return mMenu.get(); }
    const PopupList& Popups() const { return mPopups; }
    // The hover panel, key help and keyboard commands of the level screen.
    TDLevelAssist& Assist() { return *mAssist; }
    // P and the pause key: pause, or resume as the play button does.
    void TogglePause();
    // Whether the point lies on an incoming-wave marker (the early-wave button).
    bool WaveMarkerAt(float x, float y) const;
    // While set (the tutorial's "spot" command), only the spot named "#" + this number reacts.
    void SetAllowedSpot(std::optional<int> spot) { mAllowedSpot = spot; }
    std::optional<int> AllowedSpot() const { return mAllowedSpot; }
    TDTutorial& Tutorial() { return *mTutorial; }
    // What the shown hint names on the level screen, glowing; empty without a hint.
    const std::vector<TDBox>& GuideTargets() const { return mGuideTargets; }

    // TDListener
    void OnSound(const std::string& tag) override;
    void OnTutorialEvent(const std::string& event) override;
    void OnLevelRestarted() override;
    void OnEffect(const std::string& name, TDVec2 pos) override;
    void OnPopup(int kind, const std::string& text, TDVec2 pos) override;
    void OnSpellCooldown(int button, float seconds) override;
    void OnSpeedChanged(float speed) override;

private:
    class TutorialHost;

    void SetScreen(ScreenState state);
    // The tutorial's hint and skip button show over the level and the shop only.
    bool TutorialOnTop() const;
    // Nothing of the level shows: a full-screen screen, or the shop over its own backdrop.
    bool LevelHidden() const { return CoversLevel(mScreen) || mBackdrop; }
    // A level that is being played and not over yet: leaving it loses the attempt.
    bool LevelInProgress() const;
    // Asks in the game window's dialog slot and runs `action` on "ok"; without a slot (tests,
    // tools) the action runs at once.
    void Confirm(WStringView captionKey, WStringView textKey, std::function<void()> action);
    void EscapePressed();
    // A release on a locked episode or level, on the screen that is still up, says what opens it.
    void ExplainLocked(float x, float y);
    // Says what a gift of gold brought, by the gold counter, long enough to be read.
    void ShowGift(int gold);
    static constexpr float kGiftBelowCounter = 40.0f;
    static constexpr float kGiftSeconds = 3.0f;
    // What the shown hint names glows, and the hint keeps clear of it.
    void UpdateTutorialGuide(float dt);
    // After a level was refused: back to the level selection with the reason.
    bool RefuseLevel();
    void PlayMusic(const std::string& track);
    void AfterLevelStart();
    void ShowResult();
    void OpenIngameMenu();
    void CloseIngameMenu();
    void ResultRelease(const WString& command);
    void IngameMenuRelease(const WString& command);
    void EpisodeRelease(const WString& command, int index);
    void LevelSelectRelease(const WString& command, int index);
    void MainMenuRelease(const WString& command);
    void ShopRelease(const WString& command);
    void ProfilesRelease(const WString& command);
    void InputRelease(const WString& command);
    void MessageRelease(const WString& command);
    // The commands of the windows of states 13 to 16, from a release or from Enter and Escape.
    void ProfileScreensCommand(const WString& command);
    void AskDeleteProfile();
    void OpenOptions();
    void LevelRelease(float x, float y);
    void LevelPress(float x, float y);
    // The spot under the point that may open a menu (not one with a tower on it), or -1.
    int SpotAt(float x, float y, TDVec2& centre) const;
    void OpenMenuAt(float x, float y);

    TDProgress& mProgress;
    render::Render& mRender;
    TDSessionHooks mHooks;
    std::unique_ptr<HUD> mHUD;
    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<TDLevelView> mView;
    std::unique_ptr<ContextMenu> mMenu;
    PopupList mPopups;
    std::unique_ptr<TDLevelAssist> mAssist;
    std::unique_ptr<TutorialHost> mTutorialHost;
    std::unique_ptr<TDTutorial> mTutorial;
    // The picture of the menu screen the shop was opened from, drawn under it instead of the level.
    std::unique_ptr<HUDWindow> mBackdrop;
    TDGameSessionImages mImages;
    std::optional<int> mAllowedSpot;
    std::vector<TDBox> mGuideTargets; // what the shown hint names, on the level screen
    float mGuideTime = 0.0f;          // drives the glow's pulse
    std::optional<TDVec2> mPopupAt;   // where the simulation's next place-less popup belongs
    ScreenState mScreen = ScreenState::Loading;
    int mEpisode = 0;
    int mLevel = 0;
    Outcome mOutcome = Outcome::None;
    WString mReturnTo; // "mmenu" or "levels": where the shop's "back" leads
    bool mResultShown = false;
    bool mHeldByDialog = false;
    int mFramesOnTop = 0;           // frames in a row that ran the level
    std::optional<int> mBestBefore; // the profile's best score of the level when it started
    bool mPressActed = false;       // the last press cast a spell or called a wave
    ScreenState mMessageReturn = ScreenState::MainMenu;
    float mSpeedBeforeUnlock = 1.0f; // the unlock message gives back the speed it found
};
