#pragma once
// Engine key codes (what listeners receive) and the virtual-key codes (what the keyboard state is
// indexed by). Two key codes may share a virtual key; the higher code is the one reported.

#include <array>
#include <cstdint>

namespace input
{
enum VirtualKey : int32_t
{
    VK_BACK = 8,
    VK_TAB = 9,
    VK_CLEAR = 12,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_HELP = 47,
    VK_0 = 48,
    VK_A = 65,
    VK_LWIN = 91,
    VK_RWIN = 92,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
    VK_LSHIFT = 160,
    VK_RSHIFT = 161,
    VK_LCONTROL = 162,
    VK_RCONTROL = 163,
    VK_LMENU = 164,
    VK_RMENU = 165,
    VK_OEM_1 = 186, // semicolon
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191, // slash
    VK_OEM_3 = 192, // back quote
    VK_OEM_4 = 219, // [
    VK_OEM_5 = 220, // backslash
    VK_OEM_6 = 221, // ]
    VK_OEM_7 = 222, // quote
};

constexpr int32_t KEY_CODE_COUNT = 324;
constexpr int32_t VIRTUAL_KEY_COUNT = 256;

// Engine key codes used by the game.
enum KeyCode : int32_t
{
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_DELETE = 127,
    KEY_KP_ENTER = 271, // also what the main Enter key reports
    KEY_UP = 273,
    KEY_DOWN = 274,
    KEY_RIGHT = 275,
    KEY_LEFT = 276,
    KEY_F1 = 282,
};

class KeyCodes
{
public:
    KeyCodes(); // builds both tables

    int32_t ToVirtual(int32_t keyCode) const;    // 0 for none or out of range
    int32_t ToKeyCode(int32_t virtualKey) const; // 0 for none or out of range

private:
    std::array<int32_t, KEY_CODE_COUNT> mKeyToVirtual{};
    std::array<int32_t, VIRTUAL_KEY_COUNT> mVirtualToKey{};
};
} // namespace input
