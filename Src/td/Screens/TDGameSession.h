#pragma once
// The level screen: the running level (TDMap), its view, the HUD with its window stack, the ring
// menu and the floating popups. The game's root screen hands it the frame's update and drawing and
// the pointer and keyboard events; it turns presses and releases into the simulation's commands and
// the screen commands of the running level, the in-game menu and the result window.

#include "ContextMenu.h"
#include "PopupList.h"
#include "TDGameSessionImages.h"
#include "td/TDListener.h"

#include <functional>
#include <memory>
#include <optional>

namespace render
{
class Graphics;
class Render;
} // namespace render

class HUD;
class TDLevelView;
class TDMap;
class TDProgress;
struct TDSpot;

class TDGameSession : public TDListener
{
public:
    // Screen states beyond the simulation's own (TDMap::ScreenState).
    static constexpr int kIngameMenu = 4;
    static constexpr int kUnlockMessage = 11;
    static constexpr int kEpisodes = 2;
    static constexpr int kLevelsPerEpisode = 20;

    // `progress` and `render` are not owned and must outlive the session.
    TDGameSession(TDProgress& progress, render::Render& render);
    ~TDGameSession() override;
    TDGameSession(const TDGameSession&) = delete;
    TDGameSession& operator=(const TDGameSession&) = delete;

    // Starts a level (indexes from 0) with an empty window stack and the level's spell buttons.
    void StartLevel(int episode, int level);
    void RestartLevel();

    // One frame of real time `dt`: the simulation (scaled by the game speed), the view, the HUD and
    // its windows, the menu and the popups; opens the result window when the level has just ended.
    void Update(float dt);
    VNResultEnum Draw(render::Graphics& graphics);

    // Pointer events in the 1024 x 768 virtual screen.
    void OnMouseMove(float x, float y);
    // Casts an armed spell, calls a wave early, focuses a unit, presses a ring-menu item.
    void OnMouseDown(float x, float y);
    // Collects a gem, runs HUD and window commands, selects spells and opens ring menus.
    void OnMouseUp(float x, float y);
    // Escape opens the in-game menu over the running level and closes it again; P pauses and
    // resumes the game. Every key also goes to the HUD's windows.
    void OnKeyDown(int key);

    TDMap& Map() { return *mMap; }
    HUD& Hud() { return *mHUD; }
    TDLevelView& View() { return *mView; }
    ContextMenu* Menu() const { return mMenu.get(); }
    const PopupList& Popups() const { return mPopups; }
    // While set (the tutorial's "spot" command), only the spot named "#" + this number reacts.
    void SetAllowedSpot(std::optional<int> spot) { mAllowedSpot = spot; }

    // Opens the options dialog (the menus' "options"); the application owns it.
    void SetOptionsOpener(std::function<void()> open) { mOpenOptions = std::move(open); }

    // TDListener: sounds are played by the simulation itself.
    void OnEffect(const std::string& name, TDVec2 pos) override;
    void OnPopup(int kind, const std::string& text, TDVec2 pos) override;
    void OnSpellCooldown(int button, float seconds) override;
    void OnSpeedChanged(float speed) override;

private:
    void AfterLevelStart();
    void ShowResult();
    void OpenIngameMenu();
    void CloseIngameMenu();
    // Where a finished level leads until the shop and the selection screens exist.
    void NextLevel();
    void LevelRelease(float x, float y);
    void LevelPress(float x, float y);
    bool WaveMarkerAt(float x, float y) const;
    // The spot under the point that may open a menu (not one with a tower on it), or -1.
    int SpotAt(float x, float y, TDVec2& centre) const;
    void OpenMenuAt(float x, float y);

    TDProgress& mProgress;
    render::Render& mRender;
    std::unique_ptr<HUD> mHUD;
    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<TDLevelView> mView;
    std::unique_ptr<ContextMenu> mMenu;
    PopupList mPopups;
    TDGameSessionImages mImages;
    std::optional<int> mAllowedSpot;
    std::optional<TDVec2> mPopupAt; // where the simulation's next place-less popup belongs
    bool mResultShown = false;
    bool mPressActed = false; // the last press cast a spell or called a wave
    std::function<void()> mOpenOptions;
};
