/*
 * Builds two fixed tables at construction, engine key code to virtual key and back. ToVirtual and
 * ToKeyCode are bounds-checked array reads that give 0 outside the table ranges.
 */
#include "Core/Input/KeyCodes.h"

namespace input
{
KeyCodes::KeyCodes()
{
    auto& k = mKeyToVirtual;
    // For these codes the engine key code and the virtual key are the same number.
    for (int32_t code : {8, 9, 12, 13, 19, 27, 32})
        k[code] = code;
    for (int32_t i = 0; i < 10; ++i)
        k[48 + i] = 48 + i;
    // Codes 58 and 59 share VK_OEM_1, so the reverse table reports 59.
    k[58] = k[59] = VK_OEM_1;
    // Lower-case letter codes map to the letter keys: 97 gives VK_A (65), 122 gives 90.
    for (int32_t i = 0; i < 26; ++i)
        k[97 + i] = VK_A + i;
    k[127] = VK_DELETE;
    for (int32_t i = 0; i < 10; ++i)
        k[256 + i] = VK_NUMPAD0 + i;
    k[266] = VK_DECIMAL;
    k[267] = VK_DIVIDE;
    k[268] = VK_MULTIPLY;
    k[269] = VK_SUBTRACT;
    k[270] = VK_ADD;
    // Code 13 also maps to VK_RETURN, so the reverse table reports 271 for the return key.
    k[271] = VK_RETURN;
    k[273] = VK_UP;
    k[274] = VK_DOWN;
    k[275] = VK_RIGHT;
    k[276] = VK_LEFT;
    k[277] = VK_INSERT;
    k[278] = VK_HOME;
    k[279] = VK_END;
    k[280] = VK_PRIOR;
    k[281] = VK_NEXT;
    for (int32_t i = 0; i < 15; ++i)
        k[282 + i] = VK_F1 + i;
    k[300] = VK_NUMLOCK;
    k[301] = VK_CAPITAL;
    k[302] = VK_SCROLL;
    k[303] = VK_RSHIFT;
    k[304] = VK_LSHIFT;
    k[305] = VK_RCONTROL;
    k[306] = VK_LCONTROL;
    k[307] = VK_LMENU;
    k[308] = VK_RMENU;
    k[311] = VK_LWIN;
    k[312] = VK_RWIN;
    k[315] = VK_HELP;
    k[316] = 42; // Print
    k[317] = VK_SNAPSHOT;

    // Later codes win, so a virtual key shared by two codes reports the higher one.
    for (int32_t code = 0; code < KEY_CODE_COUNT; ++code)
        mVirtualToKey[k[code]] = code;
    // Every unmapped code has virtual key 0, so slot 0 would otherwise end up holding the highest
    // unmapped code (323).
    mVirtualToKey[0] = 0;
}

int32_t KeyCodes::ToVirtual(int32_t keyCode) const
{
    return keyCode >= 0 && keyCode < KEY_CODE_COUNT ? mKeyToVirtual[keyCode] : 0;
}

int32_t KeyCodes::ToKeyCode(int32_t virtualKey) const
{
    return virtualKey >= 0 && virtualKey < VIRTUAL_KEY_COUNT ? mVirtualToKey[virtualKey] : 0;
}
} // namespace input
