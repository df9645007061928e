/*
 * Runs one SDL window as a task. Create starts SDL video once per object, makes a hidden OpenGL
 * window, shows it and measures its borders, and each OnUpdate polls at most one event and routes
 * it either to window state or to the InputSDL object. Closing goes through OnStop, which only
 * sets mCloseRequested; the next update destroys the window and marks the task finished. Focus and
 * minimize events combine into one active state reported through OnActivate and OnDeactivate.
 * Alt+Enter becomes a pending mode switch that the owner takes with TakeSwitchPending, and on X11
 * a lost display saves the profiles and ends the process.
 */
#include "Core/App/SDL/WindowSDL.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Input/SDL/InputSDL.h"
#include "Core/Input/SDL/SDLKeyMap.h"

#include "Core/File/Profiles.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace app
{
namespace
{
// When the X server goes away, Xlib calls this and then ends the process; SDL's own handler
// would leave the loop spinning on a dead connection instead. The player's progress is saved first.
int OnDisplayLost(void*)
{
    VN_LOG(u"The connection to the display is lost; saving the profiles and quitting\n");
    // _exit skips atexit handlers and static destructors, so the profiles are saved here by hand
    // before it.
    if (file::Profiles* profiles = file::Profiles::Peek())
        profiles->Save();
    ::_exit(WindowSDL::DISPLAY_LOST_EXIT_CODE);
}

// Xlib is loaded by SDL, not linked by us: its handler hook is looked up in the loaded library.
void WatchDisplayConnection()
{
    // Only SDL's x11 driver goes through Xlib; under any other driver the hook is left alone.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    // RTLD_NOLOAD returns a handle only when SDL has already loaded the library; nothing new is
    // loaded.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set(OnDisplayLost);
    ::dlclose(xlib); // still held by SDL
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker runs at exit, after destroying the window has unloaded the OpenGL driver: the
// driver's one-time allocations would then belong to no library, and the suppressions could not name
// them. A sanitizer build keeps every library that is loaded now until the process ends.
void KeepLibrariesLoaded()
{
    // Names are gathered first and reopened after the walk, not from inside the callback.
    std::vector<std::string> names;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out)
        {
            // The main program's entry has an empty name and is skipped.
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NODELETE keeps each already loaded library mapped after its last dlclose, including the
    // driver's.
    for (const std::string& name : names)
        ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); // never closed, on purpose
}
#endif
} // namespace

WindowSDL::WindowSDL(input::InputSDL* input) : base::Task(false, false, true, true), mInput(input) {}

WindowSDL::~WindowSDL()
{
    Destroy();
    // SDL counts subsystem starts, so each object quits video only if its own Create started it.
    if (mVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

VNResultEnum WindowSDL::Create(int32_t x, int32_t y, int32_t width, int32_t height, bool windowed,
                               WStringView caption)
{
    // Stored before any check, so a failed Create still changes the caption.
    mCaption = WString(caption);
    if (mWindow)
    {
        VN_LOG(u"WindowSDL::Create: the window already exists\n");
        return VN_FAIL;
    }
    // Video starts once per object; a Create after Destroy reuses it and does not install the
    // display hook again.
    if (!mVideoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            VN_LOG(u"WindowSDL::Create: no video: %s\n", SDL_GetError());
            return VN_FAIL;
        }
        mVideoStarted = true;
        WatchDisplayConnection();
    }
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    mWindowed = windowed;

    // Full screen uses the desktop's own mode rather than changing the display mode.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    mWindow = SDL_CreateWindow(base::ToUtf8(caption).c_str(), x, y, width, height, flags);
    if (!mWindow)
    {
        VN_LOG(u"WindowSDL::Create: %s\n", SDL_GetError());
        return VN_FAIL;
    }
    mWindowID = SDL_GetWindowID(mWindow);
    SDL_ShowWindow(mWindow);
    int top = 0, left = 0, bottom = 0, right = 0;
    // Width and height are outer sizes. Example: borders of 30 on top and 2 on the other sides
    // give a frame of 4 by 32, so an outer size of 1024 by 768 later sets a client area of 1020 by
    // 736. When SDL cannot report borders, the frame stays as it was.
    if (SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right) == 0)
    {
        mFrameWidth = left + right;
        mFrameHeight = top + bottom;
    }
    mCreated = true;
    OnCreated();
    return VN_OK;
}

VNResultEnum WindowSDL::SwitchWindowMode(int32_t width, int32_t height, bool windowed)
{
    // Same mode and size: nothing is done, not even a raise.
    if (windowed == mWindowed && width == mWidth && height == mHeight)
        return VN_OK;
    mWidth = width;
    mHeight = height;
    mWindowed = windowed;
    // Without a window only the stored values change.
    if (!mWindow)
        return VN_OK;
    if (windowed)
    {
        SDL_SetWindowFullscreen(mWindow, 0);
        // Returns to the last normal windowed position that the move events recorded.
        SDL_SetWindowSize(mWindow, width - mFrameWidth, height - mFrameHeight);
        SDL_SetWindowPosition(mWindow, mX, mY);
    }
    else
    {
        // Without a window manager nobody answers the full-screen request and the window keeps its
        // size while SDL reports the display's: make it cover its display first.
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(mWindow);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0)
        {
            SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
            SDL_SetWindowSize(mWindow, bounds.w, bounds.h);
        }
        if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            VN_LOG(u"WindowSDL::SwitchWindowMode: %s\n", SDL_GetError());
    }
    // Both paths end shown and raised, so the window is not left behind others after the switch.
    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);
    return VN_OK;
}

VNResultEnum WindowSDL::SetWindowedSize(int32_t width, int32_t height)
{
    mWidth = width;
    mHeight = height;
    // In full screen only the stored size changes; the window itself is not touched.
    if (mWindow && mWindowed)
    {
        SDL_SetWindowSize(mWindow, width - mFrameWidth, height - mFrameHeight);
        SDL_SetWindowPosition(mWindow, mX, mY);
    }
    return VN_OK;
}

void WindowSDL::GetFrameSize(int32_t clientWidth, int32_t clientHeight, int32_t& width, int32_t& height) const
{
    // The inverse of the subtraction in Create's example: a client of 1020 by 736 with a frame of
    // 4 by 32 gives 1024 by 768.
    width = clientWidth + mFrameWidth;
    height = clientHeight + mFrameHeight;
}

void WindowSDL::BringToFront()
{
    if (!mWindow)
        return;
    // Restoring first brings a minimized window back before it is raised.
    SDL_RestoreWindow(mWindow);
    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);
}

bool WindowSDL::TakeSwitchPending()
{
    // Test and clear: each Alt+Enter is taken once.
    bool pending = mSwitchPending;
    mSwitchPending = false;
    return pending;
}

void WindowSDL::OnStop()
{
    // With a window, the task finishes only when OnUpdate destroys it.
    mCloseRequested = true;
    if (!mCreated)
        base::Task::OnStop(); // nothing to destroy: finished at once
}

void WindowSDL::Destroy()
{
    if (!mWindow)
        return;
#if defined(__SANITIZE_ADDRESS__)
    KeepLibrariesLoaded();
#endif
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    mCreated = false;
    // Destroying the window is what ends the task, whether it came from OnUpdate or from the
    // destructor.
    SetFinished(true); // what the platform's destroy notice does
}

VNResultEnum WindowSDL::OnUpdate(float)
{
    // Nothing to do before Create or once the window is gone.
    if (!mCreated || (IsFinished() && !HasChildren()))
        return VN_OK;
    // mDestroyed makes the close path run once, although mCloseRequested stays set.
    if (mCloseRequested && !mDestroyed)
    {
        mDestroyed = true;
        Destroy();
        return VN_OK;
    }
    SDL_Event event;
    // One event per update: a burst of events is handled over several passes of the task loop.
    if (SDL_PollEvent(&event))
        HandleEvent(event);
    return VN_OK;
}

void WindowSDL::UpdateActivation()
{
    // Active only when focused and not minimized, and the callbacks fire only on a change: focus
    // lost while already minimized calls nothing.
    bool active = mAppActive && !mMinimized;
    if (active == mActive)
        return;
    mActive = active;
    if (active)
        OnActivate();
    else
    {
        OnDeactivate();
        // Any mouse capture is released when the window stops being active.
        SDL_CaptureMouse(SDL_FALSE);
    }
}

void WindowSDL::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    // Both the quit request and the close button go through CanClose; a refusal leaves the window
    // open.
    case SDL_QUIT:
        if (CanClose())
            Stop();
        break;
    case SDL_WINDOWEVENT:
        // Events for other windows are ignored.
        if (event.window.windowID != mWindowID)
            break;
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            if (CanClose())
                Stop();
            break;
        case SDL_WINDOWEVENT_MOVED:
            // Only a normal windowed placement is worth returning to after full screen.
            if (mWindowed && mWindow &&
                !(SDL_GetWindowFlags(mWindow) &
                  (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)))
            {
                mX = event.window.data1;
                mY = event.window.data2;
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            mMinimized = true;
            UpdateActivation();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            mMinimized = false;
            UpdateActivation();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mAppActive = true;
            UpdateActivation();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mAppActive = false;
            UpdateActivation();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    {
        input::SDLKey key = input::MapSDLKey(event.key.keysym.sym);
        // mAltDown stays set from Alt's key down to its key up; Enter in between counts as
        // Alt+Enter.
        if (key.message == input::VK_MENU)
            mAltDown = true;
        if (mAltDown && key.message == input::VK_RETURN)
        {
            // Alt+Enter never reaches the game: the next window update switches the screen mode.
            if (!event.key.repeat)
                mSwitchPending = true;
            mAltDown = false;
            break;
        }
        if (mInput)
            mInput->OnKeyDown(key.message, key.side, event.key.repeat != 0);
        break;
    }
    case SDL_KEYUP:
    {
        input::SDLKey key = input::MapSDLKey(event.key.keysym.sym);
        if (key.message == input::VK_MENU)
            mAltDown = false;
        if (mInput)
            mInput->OnKeyUp(key.message, key.side);
        break;
    }
    case SDL_TEXTINPUT:
        if (mInput)
            mInput->OnTextInput(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (mInput)
            mInput->OnMouseMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // Only the left and right buttons are passed on; any other button gives 0 and is dropped.
        int32_t button = event.button.button == SDL_BUTTON_LEFT    ? input::MOUSE_LEFT
                         : event.button.button == SDL_BUTTON_RIGHT ? input::MOUSE_RIGHT
                                                                   : 0;
        if (!mInput || button == 0)
            break;
        input::Point p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        // SDL counts quick presses 1, 2, 3, 4; even counts go out as double clicks, so a triple
        // click gives down, double click, down.
        if (event.type == SDL_MOUSEBUTTONUP)
            mInput->OnMouseButtonUp(p, button);
        else if (event.button.clicks >= 2 && event.button.clicks % 2 == 0)
            mInput->OnMouseDoubleClick(p, button); // the second press of a pair, as double clicks go
        else
            mInput->OnMouseButtonDown(p, button);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        if (!mInput)
            break;
        // A flipped wheel reports inverted values, so y = 1 becomes -1 notch, that is
        // -WHEEL_NOTCH.
        int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        int x = 0, y = 0;
        // The position sent with the wheel is the mouse position read at handling time.
        SDL_GetMouseState(&x, &y);
        mInput->OnMouseWheel({static_cast<float>(x), static_cast<float>(y)}, notches * input::WHEEL_NOTCH);
        break;
    }
    default:
        break;
    }
}
} // namespace app
