/*
 * Translates an SDL key symbol into the virtual key a key message carries and, for Shift, Ctrl and
 * Alt, the left or right virtual key that InputSDL also marks down. Consecutive SDL ranges are
 * mapped by offset and each other supported key by an explicit case. Anything not listed yields
 * {0, 0}, which InputSDL's key handlers ignore.
 */
#include "Core/Input/SDL/SDLKeyMap.h"

#include "Core/Input/KeyCodes.h"

namespace input
{
SDLKey MapSDLKey(SDL_Keycode sym)
{
    // SDL letter symbols are consecutive: SDLK_c is two past SDLK_a, giving VK_A + 2 = 67.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return {VK_A + (sym - SDLK_a), 0};
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return {VK_0 + (sym - SDLK_0), 0};
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return {VK_F1 + (sym - SDLK_F1), 0};
    // F13 does not follow F12 in SDL's numbering, so this second range continues at VK_F1 + 12.
    if (sym >= SDLK_F13 && sym <= SDLK_F15)
        return {VK_F1 + 12 + (sym - SDLK_F13), 0};
    // SDLK_KP_5 gives 96 + 1 + 4 = 101; keypad 0 is not inside this range and is handled in the
    // switch.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return {VK_NUMPAD0 + 1 + (sym - SDLK_KP_1), 0};
    switch (sym)
    {
    case SDLK_BACKSPACE:
        return {VK_BACK, 0};
    case SDLK_TAB:
        return {VK_TAB, 0};
    case SDLK_CLEAR:
        return {VK_CLEAR, 0};
    // All three Enter keys become VK_RETURN, so the keypad Enter cannot be told apart from the
    // main one.
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return {VK_RETURN, 0};
    case SDLK_PAUSE:
        return {VK_PAUSE, 0};
    case SDLK_ESCAPE:
        return {VK_ESCAPE, 0};
    case SDLK_SPACE:
        return {VK_SPACE, 0};
    case SDLK_DELETE:
        return {VK_DELETE, 0};
    case SDLK_SEMICOLON:
        return {VK_OEM_1, 0};
    case SDLK_EQUALS:
        return {VK_OEM_PLUS, 0};
    case SDLK_COMMA:
        return {VK_OEM_COMMA, 0};
    case SDLK_MINUS:
        return {VK_OEM_MINUS, 0};
    case SDLK_PERIOD:
        return {VK_OEM_PERIOD, 0};
    case SDLK_SLASH:
        return {VK_OEM_2, 0};
    case SDLK_BACKQUOTE:
        return {VK_OEM_3, 0};
    case SDLK_LEFTBRACKET:
        return {VK_OEM_4, 0};
    case SDLK_BACKSLASH:
        return {VK_OEM_5, 0};
    case SDLK_RIGHTBRACKET:
        return {VK_OEM_6, 0};
    case SDLK_QUOTE:
        return {VK_OEM_7, 0};
    case SDLK_KP_0:
        return {VK_NUMPAD0, 0};
    case SDLK_KP_PERIOD:
        return {VK_DECIMAL, 0};
    case SDLK_KP_DIVIDE:
        return {VK_DIVIDE, 0};
    case SDLK_KP_MULTIPLY:
        return {VK_MULTIPLY, 0};
    case SDLK_KP_MINUS:
        return {VK_SUBTRACT, 0};
    case SDLK_KP_PLUS:
        return {VK_ADD, 0};
    case SDLK_UP:
        return {VK_UP, 0};
    case SDLK_DOWN:
        return {VK_DOWN, 0};
    case SDLK_RIGHT:
        return {VK_RIGHT, 0};
    case SDLK_LEFT:
        return {VK_LEFT, 0};
    case SDLK_INSERT:
        return {VK_INSERT, 0};
    case SDLK_HOME:
        return {VK_HOME, 0};
    case SDLK_END:
        return {VK_END, 0};
    case SDLK_PAGEUP:
        return {VK_PRIOR, 0};
    case SDLK_PAGEDOWN:
        return {VK_NEXT, 0};
    case SDLK_NUMLOCKCLEAR:
        return {VK_NUMLOCK, 0};
    case SDLK_CAPSLOCK:
        return {VK_CAPITAL, 0};
    case SDLK_SCROLLLOCK:
        return {VK_SCROLL, 0};
    // Both sides share the generic key in `message`; only `side` tells them apart.
    case SDLK_LSHIFT:
        return {VK_SHIFT, VK_LSHIFT};
    case SDLK_RSHIFT:
        return {VK_SHIFT, VK_RSHIFT};
    case SDLK_LCTRL:
        return {VK_CONTROL, VK_LCONTROL};
    case SDLK_RCTRL:
        return {VK_CONTROL, VK_RCONTROL};
    case SDLK_LALT:
        return {VK_MENU, VK_LMENU};
    case SDLK_RALT:
        return {VK_MENU, VK_RMENU};
    // The GUI keys have no generic key, so `side` stays 0 and each is tracked as a key of its own.
    case SDLK_LGUI:
        return {VK_LWIN, 0};
    case SDLK_RGUI:
        return {VK_RWIN, 0};
    case SDLK_HELP:
        return {VK_HELP, 0};
    case SDLK_PRINTSCREEN:
        return {VK_SNAPSHOT, 0};
    // The {0, 0} result makes InputSDL's key handlers return at once.
    default:
        return {0, 0};
    }
}
} // namespace input
