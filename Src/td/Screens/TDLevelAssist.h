#pragma once
// What the level screen tells and takes beyond clicks: the hover panel with the numbers of whatever
// lies under the pointer (ring-menu item, spell, wave marker, enemy, tower, spot), the key-help
// overlay, and the keyboard commands (TDKeyCommands). It reads the session through its public
// interface and acts only through the commands a click would give; only the developer's cheat keys,
// when the program was started with them, reach past the rules.

#include "HUDInfoPanel.h"
#include "TDKeyCommands.h"

class TDGameSession;
class TDProgress;

class TDLevelAssist
{
public:
    explicit TDLevelAssist(render::Render* render) : mPanel(render), mCheatMark(render) {}

    void OnMouseMove(float x, float y)
    {
        mMouseX = x;
        mMouseY = y;
    }
    // Carries out the key's command on the running level; false when the key gives none there.
    bool OnKeyDown(TDGameSession& session, int key);
    // The panel for the pointer's current place (or the key help), as the next draw shows it.
    void Refresh(TDGameSession& session);
    // Refresh, then the panel on top of the level screen.
    VNResultEnum Draw(TDGameSession& session, render::Graphics& graphics);

    // A key pressed with Ctrl held: a cheat key does its cheat while cheats are on and the level is
    // played. True for every cheat key (on or off), which then means nothing else.
    bool OnCheatKey(TDGameSession& session, TDProgress& progress, int key, bool control);

    // The developer's cheat keys (off for players): the key help lists them and a mark shows they are on.
    void SetCheatMode(bool on) { mCheatMode = on; }
    bool CheatMode() const { return mCheatMode; }
    bool HelpShown() const { return mHelp; }
    const HUDInfoPanel& Panel() const { return mPanel; }

private:
    HUDInfo InfoAt(TDGameSession& session, float x, float y) const;
    void PickItem(TDGameSession& session, int n);
    void UpgradeOrSell(TDGameSession& session, bool sell);
    void ArmSpell(TDGameSession& session, int index);

    HUDInfoPanel mPanel;
    HUDInfoPanel mCheatMark;
    float mMouseX = -1.0f;
    float mMouseY = -1.0f;
    bool mHelp = false;
    bool mCheatMode = false;
};
