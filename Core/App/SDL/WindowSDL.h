#pragma once
// The program's one top-level window as a task: it pumps one event per update, turns Alt+Enter into
// a pending screen-mode switch, reports activation changes and ends when the window is closed.

#include "Core/Base/Task.h"
#include "Core/Base/Types.h"

#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace input
{
class InputSDL;
}

namespace app
{
class WindowSDL : public base::Task
{
public:
    // The process's exit code when the display goes away: Xlib's own handler would end it with 1.
    static constexpr int DISPLAY_LOST_EXIT_CODE = 3;

    explicit WindowSDL(input::InputSDL* input); // the input is not owned and may be null
    ~WindowSDL() override;

    // Creates and shows the window: windowed at (x, y) with the given outer size, or full screen on
    // the desktop. Fails (1) when the platform cannot create it.
    VNResultEnum Create(int32_t x, int32_t y, int32_t width, int32_t height, bool windowed,
                        WStringView caption);
    // Changes between windowed and full screen; the windowed window goes back to where it was.
    VNResultEnum SwitchWindowMode(int32_t width, int32_t height, bool windowed);
    // Resizes the windowed window (outer size) at its remembered position.
    VNResultEnum SetWindowedSize(int32_t width, int32_t height);
    // The outer size of a windowed window with this client size. Before the window exists, and on
    // platforms whose window manager draws the frame, the frame is not known and adds nothing.
    void GetFrameSize(int32_t clientWidth, int32_t clientHeight, int32_t& width, int32_t& height) const;

    // Restores a minimised window and brings it to the front (a second start asks for this).
    void BringToFront();
    // Handles one event as the pump would; exposed so tests can feed events.
    void HandleEvent(const SDL_Event& event);

    SDL_Window* GetSDLWindow() const { return mWindow; }
    uint32_t GetWindowID() const { return mWindowID; }
    bool IsCreated() const { return mCreated; }
    bool IsWindowed() const { return mWindowed; }
    bool IsMinimized() const { return mMinimized; }
    bool IsActive() const { return mActive; } // active application and not minimised
    bool IsSwitchPending() const { return mSwitchPending; }
    bool IsCloseRequested() const { return mCloseRequested; }
    int32_t GetX() const { return mX; }
    int32_t GetY() const { return mY; }
    const WString& GetCaption() const { return mCaption; }

    virtual bool CanClose() { return true; }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnCreated() {}

protected:
    VNResultEnum OnUpdate(float dt) override; // the pump
    void OnStop() override;                   // closing is asked for; the next update destroys the window

    // Takes the pending switch request (cleared by the caller that runs the switch).
    bool TakeSwitchPending();

    int32_t mWidth = 800; // outer size
    int32_t mHeight = 600;

private:
    void UpdateActivation();
    void Destroy();

    SDL_Window* mWindow = nullptr;
    uint32_t mWindowID = 0;
    WString mCaption;
    input::InputSDL* mInput;
    bool mCreated = false;
    bool mAppActive = true;
    bool mMinimized = false;
    bool mActive = true;
    bool mWindowed = true;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mFrameWidth = 0; // what the window manager adds around the client area
    int32_t mFrameHeight = 0;
    bool mCloseRequested = false;
    bool mDestroyed = false;
    bool mSwitchPending = false;
    bool mAltDown = false;
    bool mVideoStarted = false;
};
} // namespace app
