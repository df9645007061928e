#pragma once
// The in-game HUD: the one window always present while the game runs. It shows the level's frame,
// speed buttons, counters and spell buttons; it owns the stack of screen windows over the level,
// routes input to the topmost one and dims the level behind them; and it answers which command and
// which item lie under the pointer.
//
// It reads the running session (counters, speed, screen state, armed spell, spells and the profile's
// unlocks) through a read-only TDMap set by the session; without one it shows no counters.

#include "HUDSpellButton.h"
#include "HUDSpellCursor.h"
#include "HUDWindow.h"
#include "ScreenState.h"
#include "TDEffect.h"

#include <array>
#include <memory>
#include <vector>

class TDMap;
struct TDSpellEntry;

class HUD : public HUDWindow
{
public:
    static constexpr WStringView LAYOUT = u"td/ui";
    static constexpr WStringView SPELL_CURSOR = u"td/spell_cast";
    static constexpr float FADE_TIME = 0.1f; // seconds for the dimming to rise
    static constexpr float FADE_ALPHA = 0.5f;

    // Builds itself from the layout "td/ui" (a missing layout is logged; the HUD is then empty).
    explicit HUD(render::Render* render);
    ~HUD() override;

    // The session the HUD reads (not owned; may be null).
    void SetMap(const TDMap* map) { mMap = map; }
    const TDMap* GetMap() const { return mMap; }
    // The screen on top, set by the level screen's controller: the level's frame, buttons and
    // counters are not drawn under full-screen screens.
    void SetScreenState(ScreenState state) { SetScreenState(state, CoversLevel(state)); }
    // `levelHidden`: nothing of the level shows, whatever the screen (the shop over a backdrop).
    void SetScreenState(ScreenState state, bool levelHidden)
    {
        mScreen = state;
        mLevelHidden = levelHidden;
    }

    // --- Window stack ---
    // Takes the window; it joins the stack (drawn, updated, given input) at the next Update. The first
    // window over an empty stack starts the dimming.
    HUDWindow* PushWindow(std::unique_ptr<HUDWindow> window);
    // Removes and deletes the last window pushed at once, stacked or still pending (nothing when
    // there is none).
    void CloseTop();
    // Deletes every stacked and pending window (a level restart).
    void CloseAllWindows();
    HUDWindow* TopWindow() const { return mWindows.empty() ? nullptr : mWindows.back().get(); }
    const std::vector<std::unique_ptr<HUDWindow>>& Windows() const { return mWindows; }
    size_t PendingCount() const { return mPending.size(); }
    // Dimming off (the in-game menu closing, the unlock message).
    void StopDimming() { mFadeState = 0; }
    // Draws, bottom to top, every stacked window of the given draw layer.
    VNResultEnum DrawWindows(render::Graphics& graphics, int layer);

    // --- Level screen ---
    // The first layout button of that name, or null.
    TDButtonFrame* FindButton(WStringView name);
    // Shows the speed buttons for the speed factor (0 paused, 1 normal, 2 fast).
    void ShowSpeed(float speed);
    // A button for spell id 0..4 when the session's spell list has it and the profile has unlocked
    // it; null otherwise (or when every spell slot is taken).
    HUDSpellButton* AddSpellButton(int spellId);
    // The same without the session: a button for that spell entry in the next free slot.
    HUDSpellButton* AddSpellButton(int spellId, const TDSpellEntry& entry);
    void ClearSpellButtons()
    {
        mSpellButtons.clear();
        mArmedGlow.reset();
        mGlowButton = -1;
    }
    void ResetSpellCooldowns();
    HUDSpellButton* SpellButton(int index) const;
    size_t SpellButtonCount() const { return mSpellButtons.size(); }
    // The counters as drawn: ("text/mana", lives), ("text/coins", money), ("text/crystals", gems),
    // ("text/waves", wave); empty without a session.
    std::vector<std::pair<WString, WString>> CounterTexts() const;
    // The "active" effect around the armed spell's button; null while none is armed (or the
    // particle system has no such effect).
    const TDEffect* ArmedGlow() const { return mArmedGlow.get(); }

    // --- HUDWindow ---
    VNResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    void OnWheel(int delta) override;
    void OnChar(WChar code) override;
    void OnKeyDown(int key) override;
    // With windows stacked: the first answer other than -1 from the top down, else -1. With none:
    // the layout buttons, then the spell buttons (a ready one gives its index, a cooling one -2).
    int IndexAt(float x, float y) override;
    // With windows stacked: the top window's command. With none: a ready spell button's slot name,
    // then the layout buttons.
    WString CommandAt(float x, float y) override;

    std::vector<std::unique_ptr<TDFrameEntry>> mSpellSlots; // "spell/..." in layout order
    int mBlockShop = 0;
    int mBlockUI = 0;

private:
    void UpdateSpellBlocking();
    void UpdateArmedGlow(float dt);

    const TDMap* mMap = nullptr;
    ScreenState mScreen = ScreenState::Playing;
    bool mLevelHidden = false;
    std::vector<std::unique_ptr<HUDWindow>> mWindows; // the last is on top
    std::vector<std::unique_ptr<HUDWindow>> mPending;
    std::vector<std::unique_ptr<HUDSpellButton>> mSpellButtons;
    HUDSpellCursor mSpellCursor;
    std::unique_ptr<TDEffect> mArmedGlow;
    int mGlowButton = -1; // the button mArmedGlow was made for, -1 none
};
