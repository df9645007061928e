/*
 * Turns a key code into a level-screen command or, with Ctrl held, into a developer cheat. Both
 * work on the lower-cased character of codes 0 to 127, so an upper-case code gives the same
 * command as its lower-case one.
 */
#include "TDKeyCommands.h"

#include "Core/Input/KeyCodes.h"

#include <cctype>
#include <cstring>

TDKeyCommand TDKeyCommandFor(int key)
{
    // F1 is tested before the range check, so it gives Help whatever its code is.
    if (key == input::KEY_F1)
        return {TDKeyCommand::Help, 0};
    if (key < 0 || key > 127)
        return {};
    const char c = static_cast<char>(std::tolower(key));
    // A digit gives its own value: '3' picks the third tower item.
    if (c >= '1' && c <= '9')
        return {TDKeyCommand::PickItem, c - '0'};
    switch (c)
    {
    case 'u':
        return {TDKeyCommand::Upgrade, 0};
    case 's':
        return {TDKeyCommand::Sell, 0};
    case ' ':
        return {TDKeyCommand::Pause, 0};
    case 'f':
        return {TDKeyCommand::Fast, 0};
    case 'h':
        return {TDKeyCommand::Help, 0};
    default:
        break;
    }
    static const char kSpellKeys[] = "qwert";
    // strchr also finds the string's terminating null, so c == 0 is excluded; otherwise the offset
    // in "qwert" is the spell button, e.g. 'e' gives 2.
    if (const char* at = std::strchr(kSpellKeys, c); at && c != 0)
        return {TDKeyCommand::Spell, static_cast<int>(at - kSpellKeys)};
    return {};
}

std::span<const TDCheatKey> TDCheatKeys()
{
    // Letters here may repeat plain shortcuts ('w', 'r', 'h', '4') because a cheat needs Ctrl,
    // which TDKeyCommandFor never looks at.
    static constexpr TDCheatKey kKeys[] = {
        {'r', TDCheat::Restart, u"cheat_restart"},    {'w', TDCheat::Win, u"cheat_win"},
        {'l', TDCheat::Lose, u"cheat_lose"},          {'m', TDCheat::Gold, u"cheat_gold"},
        {'c', TDCheat::Gems, u"cheat_gems"},          {'h', TDCheat::Lives, u"cheat_lives"},
        {'4', TDCheat::ReadySpells, u"cheat_spells"},
    };
    return kKeys;
}

TDCheat TDCheatFor(int key, bool control)
{
    if (!control || key < 0 || key > 127)
        return TDCheat::None;
    const char c = static_cast<char>(std::tolower(key));
    // The first entry with the key wins.
    for (const TDCheatKey& entry : TDCheatKeys())
        if (entry.key == c)
            return entry.cheat;
    return TDCheat::None;
}
