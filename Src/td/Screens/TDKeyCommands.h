#pragma once
// The level screen's keyboard: which command a key gives. Letters arrive as their lower-case
// characters (the engine's key codes). While cheat mode is on, the options dialog's cheat keys
// ("r", "w", "l", "m", "c", "h", "1" to "4") keep their meaning and give no command here.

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

TDKeyCommand TDKeyCommandFor(int key, bool cheatMode);
