#pragma once
// The level screen's keyboard: which command a key gives. Letters arrive as their lower-case
// characters (the engine's key codes). The developer's cheat keys are chords with Ctrl, so no
// plain shortcut a player learns from the key help ever does one.

#include "Core/Base/Types.h"

#include <span>

struct TDKeyCommand
{
    enum Kind
    {
        None,
        PickItem, // number keys: the n-th item of the open ring menu (value 1..9)
        Upgrade,  // U: the upgrade step of the open tower menu
        Sell,     // S: sell the tower of the open tower menu
        Pause,    // Space: pause or resume
        Fast,     // F: fast speed or back to normal
        Spell,    // Q, W, E, R, T: arm spell button 0..4 (value)
        Help,     // H or F1: the key-help overlay
    };
    Kind kind = None;
    int value = 0;

    bool operator==(const TDKeyCommand&) const = default;
};

TDKeyCommand TDKeyCommandFor(int key);

enum class TDCheat
{
    None,
    Restart,     // load the sheets again and start the level anew
    Win,         // the level is won at once
    Lose,        // the level is lost at once
    Gold,        // 1000 gold
    Gems,        // 100 gems
    Lives,       // 100 lives of 100
    ReadySpells, // every spell button's cooldown ends
};

struct TDCheatKey
{
    char key; // pressed with Ctrl
    TDCheat cheat;
    WStringView help; // the string key of its line in the key help
};

// Every cheat key, in the order the key help lists them.
std::span<const TDCheatKey> TDCheatKeys();
// The cheat of a key pressed with Ctrl held (`control`); None for any other key or without Ctrl.
TDCheat TDCheatFor(int key, bool control);
