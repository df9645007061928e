#pragma once
// The engine half of a game application: owns the window, input and screen layout, runs the start-up
// steps and one frame per window update. The game derives from it and fills in its hooks.

#include "Core/App/Application.h"
#include "Core/App/InstanceLock.h"
#include "Core/Base/DeferredDeleteManager.h"
#include "Core/Base/Transform3D.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/Input.h"
#include "Core/Input/InputListener.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/FrameTimes.h"
#include "Framework/GameWindow.h"
#include "Framework/MonitorInfo.h"
#include "Framework/ScreenDesign.h"
#include "Framework/ScreenLayout.h"

#include <tinyxml2.h>

#include <memory>
#include <vector>

namespace framework
{
class GameApplication : protected GameWindowOwner,
                        public app::Application,
                        public input::InputListener,
                        public input::CoordConverter,
                        public base::DeferredDeleteManager
{
public:
    GameApplication();
    ~GameApplication() override;

    // The running game application, or null.
    static GameApplication* Get();

    VNResultEnum Start() override;

    // One frame: input, game, screens, deferred deletions, then drawing. Skipped while the renderer
    // cannot draw.
    virtual VNResultEnum UpdateFrame(float dt);
    const FrameTimes& GetFrameTimes() const { return mFrameTimes; }
    // From the start of the process to the end of the first frame of the start screen (0 before it);
    // logged once with the peak resident size.
    double GetStartupMs() const { return mStartupMs; }
    // The process's peak resident size so far, in KiB (0 where the system does not say).
    static long PeakResidentKb();
    // Processor time used by all the process's threads so far (the rasteriser's included), in seconds.
    static double CpuSeconds();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // Toggles windowed and full-screen display; nothing happens when a window would not fit.
    virtual VNResultEnum SwitchScreenMode();
    virtual VNResultEnum ShowStartScreen() = 0;
    // Per-frame game hook, before the screens are updated.
    virtual VNResultEnum UpdateGame(float dt) = 0;
    // Game start-up run before the window exists.
    virtual VNResultEnum InitGameData() { return VN_OK; }
    // The current screen's update and drawing; they stand where the frame manager's go. Screens draw
    // in logical units: the context already maps them to the target or the window.
    virtual VNResultEnum UpdateScreens(float dt) { return VN_OK; }
    virtual VNResultEnum DrawScreens(render::Graphics& graphics) { return VN_OK; }
    // Draws the bars beside or above and below the design; the engine's version fills them black.
    virtual VNResultEnum DrawSides(render::Graphics& graphics);

    // Fits the design to the requested mode on the current monitors and takes over the layout's
    // input conversion, bars and view fields.
    VNResultEnum ComputeScreenLayout(bool windowed, ScreenLayout& layout);
    // Makes the off-screen target when the layout draws through one.
    VNResultEnum CreateScreenTarget(const ScreenLayout& layout);

    input::Point Convert(const input::Point& pixel) const override;
    input::Point ConvertOrientation(const input::Point& point, int32_t orientation) const override;

    // The frames over the current screen (dialogs such as the options); made at start-up.
    widget::FrameManager* GetFrameManager() const { return mFrameManager.get(); }
    // While the frame manager holds a frame, pointer and keys go to its frames and not to the screen.
    bool FramesTakeInput() const { return mFrameManager && !mFrameManager->GetFrames().empty(); }
    GameWindow* GetWindow() const { return mWindow.get(); }
    input::Input* GetInput() const { return mInput.get(); }
    render::RenderGL* GetRender() const { return mRender.get(); }
    render::Image* GetScreenTarget() const { return mScreenTarget.get(); }
    const ScreenLayout& GetLayout() const { return mLayout; }
    const ScreenDesign& GetDesign() const { return mDesign; }
    const ScreenRect& GetScreenRect() const { return mScreenRect; }
    const WString& GetCaption() const { return mCaption; }
    const WString& GetDataFolder() const { return mDataFolder; }
    bool IsWindowed() const { return mWindowed; }
    const tinyxml2::XMLDocument& GetConfig() const { return mConfig; }
    // The monitors found at start-up; tests set their own before computing layouts.
    const std::vector<MonitorInfo>& GetMonitors() const { return mMonitors; }
    void SetMonitors(std::vector<MonitorInfo> monitors) { mMonitors = std::move(monitors); }

protected:
    // One frame's input, update and drawing (UpdateFrame times it).
    VNResultEnum RunFrame(float dt);
    // Shows the pack screen, which builds the pack archives of every aliased folder ("--pack").
    virtual VNResultEnum RunPack(WStringView argument);
    // Replaces the current screen and activates the new one; its result is the activation's.
    VNResultEnum SetScreen(std::unique_ptr<widget::BaseBoard> screen);

    std::unique_ptr<input::Input> mInput;
    std::unique_ptr<render::RenderGL> mRender;
    std::unique_ptr<render::Image> mScreenTarget;
    std::unique_ptr<widget::BaseBoard> mScreen;
    std::unique_ptr<widget::FrameManager> mFrameManager;
    FrameTimes mFrameTimes;
    math::Transform3D mViewTransform; // logical units to window pixels when drawing straight to the screen
    WString mVendorFolder;
    WString mGameFolder;
    // The data lies beside the program, or where an install put it: `mInstalledDataFolder`, relative to
    // the program folder, holding the file `mDataMarker`. Start makes `mDataFolder` the current directory.
    WString mInstalledDataFolder;
    WString mDataMarker;
    WString mDataFolder;
    WString mCaption;
    ScreenDesign mDesign; // the logical design size (max width, height, min width) and side bars
    bool mWindowed = true;
    std::vector<MonitorInfo> mMonitors;
    ScreenLayout mLayout;
    ScreenRect mScreenRect; // given to every screen; fixed at start-up
    tinyxml2::XMLDocument mConfig;
    app::InstanceLock mInstanceLock;

    // Draws and presents the current screens and frames as they stand, without updating them.
    VNResultEnum DrawFrame();

private:
    VNResultEnum EnumerateMonitors();
    VNResultEnum InitRender(const ScreenLayout& layout);
    // Lays the screen out again when the window's real drawable differs from the layout's client
    // size, so that the picture is never drawn for a surface of another size.
    VNResultEnum FitToDrawable();
    // The current screen, then the frame manager's frames over it.
    VNResultEnum DrawScreensAndFrames(render::Graphics& graphics);

    bool mVideoStarted = false;
    double mStartupMs = 0.0;
    void* mGLContext = nullptr; // SDL_GLContext
};
} // namespace framework
