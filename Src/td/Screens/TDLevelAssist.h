#pragma once
// What the level screen tells and takes beyond clicks: the hover panel with the numbers of whatever
// lies under the pointer (ring-menu item, spell, wave marker, enemy, tower, spot), the key-help
// overlay, and the keyboard commands (TDKeyCommands). It reads the session through its public
// interface and acts only through the commands a click would give.

#include "HUDInfoPanel.h"
#include "TDKeyCommands.h"

class TDGameSession;

class TDLevelAssist
{
public:
    explicit TDLevelAssist(render::Render* render) : mPanel(render) {}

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

    // The options dialog's cheat mode: its keys keep their meaning.
    void SetCheatMode(bool on) { mCheatMode = on; }
    bool HelpShown() const { return mHelp; }
    const HUDInfoPanel& Panel() const { return mPanel; }

private:
    HUDInfo InfoAt(TDGameSession& session, float x, float y) const;
    void PickItem(TDGameSession& session, int n);
    void UpgradeOrSell(TDGameSession& session, bool sell);
    void ArmSpell(TDGameSession& session, int index);

    HUDInfoPanel mPanel;
    float mMouseX = -1.0f;
    float mMouseY = -1.0f;
    bool mHelp = false;
    bool mCheatMode = false;
};
