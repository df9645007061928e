#include "TDKeyCommands.h"

#include "Core/Input/KeyCodes.h"

#include <cctype>
#include <cstring>

TDKeyCommand TDKeyCommandFor(int key, bool cheatMode)
{
    if (key == input::KEY_F1)
        return {TDKeyCommand::Help, 0};
    if (key < 0 || key > 127)
        return {};
    const char c = static_cast<char>(std::tolower(key));
    if (cheatMode && c != 0 && std::strchr("rwlmch1234", c))
        return {};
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
    if (const char* at = std::strchr(kSpellKeys, c); at && c != 0)
        return {TDKeyCommand::Spell, static_cast<int>(at - kSpellKeys)};
    return {};
}
