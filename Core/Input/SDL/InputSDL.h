#pragma once
// Keyboard and mouse state fed by the window's events. Keys are tracked by virtual key; listeners
// receive engine key codes and logical points.

#include "Core/Base/Types.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Input/KeyCodes.h"

#include <array>
#include <string_view>

namespace input
{
class InputSDL : base::NoCopy
{
public:
    // Neither is owned; both must outlive the input.
    InputSDL(InputListener& listener, CoordConverter& converter);

    // Advances the per-key states from the keyboard state: up -> pressed -> held -> released -> up.
    VNResultEnum Update();

    // Handlers called by the window. `side` is the left/right virtual key of a modifier (0 for others).
    // `repeat` marks the automatic repeats of a held key: they give characters but no key-down.
    void OnKeyDown(int32_t virtualKey, int32_t side = 0, bool repeat = false);
    void OnKeyUp(int32_t virtualKey, int32_t side = 0);
    void OnTextInput(std::string_view utf8); // typed text; each single-unit character becomes OnChar
    void OnMouseMove(const Point& pixel);
    void OnMouseButtonDown(const Point& pixel, int32_t button);
    void OnMouseButtonUp(const Point& pixel, int32_t button);
    void OnMouseDoubleClick(const Point& pixel, int32_t button);
    void OnMouseWheel(const Point& pixel, int32_t delta);
    // Forgets every held key and button (the window lost the focus and will not see their releases).
    void ReleaseAll();

    const Point& GetMousePos() const { return mMousePos; }
    int32_t GetButton(int32_t button) const;       // ButtonState; 0 for unknown buttons
    int32_t GetKeyState(int32_t virtualKey) const; // KeyState; 0 out of range
    bool IsKeyDown(int32_t virtualKey) const;      // the raw keyboard state
    const KeyCodes& GetKeyCodes() const { return mKeyCodes; }

private:
    void SetDown(int32_t virtualKey, bool down);

    InputListener& mListener;
    CoordConverter& mConverter;
    Point mMousePos;
    std::array<int32_t, 4> mButtons{};
    std::array<int32_t, VIRTUAL_KEY_COUNT> mKeys{};
    std::array<uint8_t, VIRTUAL_KEY_COUNT> mKeyboardState{};
    KeyCodes mKeyCodes;
};
} // namespace input
