/*
 * Keeps keyboard and mouse state from window events and forwards the events to the listener. Key
 * handlers set the raw per-virtual-key down flags and then run Update, which steps the per-key
 * state machine, so a key-down is reported only for a freshly pressed key; key-ups are always
 * reported. Mouse handlers convert the pixel to logical coordinates, store it as the mouse
 * position and record the button state before calling the listener. ReleaseAll clears the raw
 * flags and buttons but leaves the per-key states for the next Update to step down.
 */
#include "Core/Input/SDL/InputSDL.h"

#include "Core/Base/StringConv.h"

namespace input
{
InputSDL::InputSDL(InputListener& listener, CoordConverter& converter)
    : mListener(listener), mConverter(converter)
{
}

VNResultEnum InputSDL::Update()
{
    // When up, HELD becomes RELEASED and any other state becomes UP; when down, PRESSED or HELD
    // becomes HELD and UP or RELEASED becomes PRESSED. A key pressed and released before a second
    // update therefore goes from PRESSED straight to UP.
    for (int32_t vk = 0; vk < VIRTUAL_KEY_COUNT; ++vk)
    {
        int32_t& state = mKeys[vk];
        if (!mKeyboardState[vk])
            state = state == KEYSTATE_HELD ? KEYSTATE_RELEASED : KEYSTATE_UP;
        else
            state = (state == KEYSTATE_PRESSED || state == KEYSTATE_HELD) ? KEYSTATE_HELD : KEYSTATE_PRESSED;
    }
    return VN_OK;
}

void InputSDL::SetDown(int32_t virtualKey, bool down)
{
    // Index 0 is refused, so the side value 0 that non-modifier keys pass writes nothing.
    if (virtualKey > 0 && virtualKey < VIRTUAL_KEY_COUNT)
        mKeyboardState[virtualKey] = down ? 1 : 0;
}

void InputSDL::OnKeyDown(int32_t virtualKey, int32_t side, bool repeat)
{
    if (virtualKey <= 0 || virtualKey >= VIRTUAL_KEY_COUNT)
        return;
    SetDown(virtualKey, true);
    SetDown(side, true);
    // Update steps every key, not just this one, so each key-down event also advances the states
    // of all other keys.
    Update();
    // Only the press itself reports a key-down; a held key keeps its state past the first update.
    if (!repeat && mKeys[virtualKey] == KEYSTATE_PRESSED)
        mListener.OnKeyDown(mKeyCodes.ToKeyCode(virtualKey));
    // The editing keys produce control characters, as typed text does not carry them.
    if (virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN || virtualKey == VK_ESCAPE)
        mListener.OnChar(static_cast<WChar>(virtualKey));
}

void InputSDL::OnKeyUp(int32_t virtualKey, int32_t side)
{
    if (virtualKey <= 0 || virtualKey >= VIRTUAL_KEY_COUNT)
        return;
    // The side is cleared first so the check below sees only the other side: with both Shifts
    // down, releasing the left one leaves VK_SHIFT down.
    SetDown(side, false);
    // A generic modifier stays down while its other side is still held.
    bool stillHeld =
        (virtualKey == VK_SHIFT && (mKeyboardState[VK_LSHIFT] || mKeyboardState[VK_RSHIFT])) ||
        (virtualKey == VK_CONTROL && (mKeyboardState[VK_LCONTROL] || mKeyboardState[VK_RCONTROL])) ||
        (virtualKey == VK_MENU && (mKeyboardState[VK_LMENU] || mKeyboardState[VK_RMENU]));
    SetDown(virtualKey, stillHeld);
    // No Update here, so the state of this key changes only at the next Update.
    mListener.OnKeyUp(mKeyCodes.ToKeyCode(virtualKey));
}

void InputSDL::OnTextInput(std::string_view utf8)
{
    WString text = base::FromUtf8(utf8);
    for (size_t i = 0; i < text.size(); ++i)
    {
        WChar c = text[i];
        // A lead surrogate followed by another unit skips both units.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
        {
            ++i; // a character outside the 16-bit range: not a single unit, skipped
            continue;
        }
        // A lone surrogate, such as a lead surrogate at the end of the text, is dropped.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        mListener.OnChar(c);
    }
}

void InputSDL::OnMouseMove(const Point& pixel)
{
    mMousePos = mConverter.Convert(pixel);
    bool dragging = false;
    // Only BUTTON_DOWN makes a move a drag; a button left in BUTTON_DOUBLE_CLICKED does not.
    for (int32_t state : mButtons)
        dragging = dragging || state == BUTTON_DOWN;
    if (dragging)
        mListener.OnMouseDrag(mMousePos);
    else
        mListener.OnMouseMove(mMousePos);
}

void InputSDL::OnMouseButtonDown(const Point& pixel, int32_t button)
{
    mMousePos = mConverter.Convert(pixel);
    // The position is stored even for an unknown button, but no state changes and the listener is
    // not called.
    if (button < 0 || button >= static_cast<int32_t>(mButtons.size()))
        return;
    mButtons[button] = BUTTON_DOWN;
    mListener.OnMouseDown(mMousePos, button);
}

void InputSDL::OnMouseButtonUp(const Point& pixel, int32_t button)
{
    mMousePos = mConverter.Convert(pixel);
    if (button < 0 || button >= static_cast<int32_t>(mButtons.size()))
        return;
    mButtons[button] = BUTTON_UP;
    mListener.OnMouseUp(mMousePos, button);
}

void InputSDL::OnMouseDoubleClick(const Point& pixel, int32_t button)
{
    mMousePos = mConverter.Convert(pixel);
    if (button < 0 || button >= static_cast<int32_t>(mButtons.size()))
        return;
    // This replaces BUTTON_DOWN, so later moves are reported as plain moves until the button is
    // down again.
    mButtons[button] = BUTTON_DOUBLE_CLICKED;
    mListener.OnMouseDoubleClick(mMousePos, button);
}

void InputSDL::OnMouseWheel(const Point& pixel, int32_t delta)
{
    mMousePos = mConverter.Convert(pixel);
    mListener.OnMouseWheel(mMousePos, delta);
}

void InputSDL::ReleaseAll()
{
    mKeyboardState.fill(0);
    mButtons.fill(BUTTON_UP);
}

int32_t InputSDL::GetButton(int32_t button) const
{
    return button >= 0 && button < static_cast<int32_t>(mButtons.size()) ? mButtons[button] : 0;
}

int32_t InputSDL::GetKeyState(int32_t virtualKey) const
{
    return virtualKey >= 0 && virtualKey < VIRTUAL_KEY_COUNT ? mKeys[virtualKey] : 0;
}

bool InputSDL::IsKeyDown(int32_t virtualKey) const
{
    return virtualKey >= 0 && virtualKey < VIRTUAL_KEY_COUNT && mKeyboardState[virtualKey] != 0;
}
} // namespace input
