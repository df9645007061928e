/*
 * Runs the application's life. The constructor tunes the allocator and registers the instance for
 * Get. Start finds the data and user folders, takes the single-instance lock, opens the log and
 * sets up the game data. It then makes the window, GL context, renderer and optional off-screen
 * target, reads data/game.xml and shows the start or pack screen. Each UpdateFrame times RunFrame,
 * whose input, update and deferred-deletion steps end in DrawFrame; mLayout is shared by drawing,
 * input conversion and mode switches.
 */
#include "Framework/GameApplication.h"

#include "Core/Widget/PackScreen.h"
#include "Framework/AllocatorSettings.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/PlatformFolders.h"
#include "Core/Widget/DialogEffectsManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace framework
{
namespace
{
// Set by the constructor; the destructor clears it only while it still points at that object.
GameApplication* sCurrent = nullptr;

// Milliseconds since the process was started (exec, dynamic loading included), from the kernel's
// record of its start; -1 where that is not available.
double ProcessAgeMs()
{
    // Linux procfs: field 22 of this file is the process's start time in clock ticks since boot;
    // without the file the age is unknown.
    FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return -1.0;
    // Zeroed, with one byte held back, so the text ends in a terminator even when fread fills the
    // buffer.
    char text[1024] = {};
    size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    // The command name may hold spaces; the fields after it are counted from its closing parenthesis.
    const char* p = std::strrchr(text, ')');
    unsigned long long startTicks = 0;
    // The sscanf skips the fields from the state up to the one before the start time and reads
    // only the start time; anything else read means failure.
    if (!p ||
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1)
        return -1.0;
    timespec now{};
    // The start time counts from boot, so the current time comes from the clock with the same
    // origin; for example, 1000 ticks at 100 per second is 10000 ms, and a clock at 12500 ms gives
    // an age of 2500 ms.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / ticksPerSecond;
}
} // namespace

// User plus system time; for example, 1 s 500000 us of user time and none of system time give 1.5.
// A failed query gives 0.
double GameApplication::CpuSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long GameApplication::PeakResidentKb()
{
    rusage usage{};
    // On Linux ru_maxrss is already in kilobytes.
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

GameApplication::GameApplication()
{
    // Before the renderer and its driver allocate anything.
    TuneAllocator();
    mStopWhenNoThreads = false;
    // The result of TuneAllocator is ignored: where the settings are unavailable the library's
    // defaults stay.
    sCurrent = this;
}

GameApplication::~GameApplication()
{
    // Statistics are logged only when at least one frame was timed.
    if (mFrameTimes.GetCount() > 0)
        VN_LOG(u"Frame times over the last %d frames: median %.2f ms, 95%% %.2f ms, worst %.2f ms\n",
               static_cast<int32_t>(mFrameTimes.GetCount()), mFrameTimes.Median(),
               mFrameTimes.Percentile(0.95), mFrameTimes.Worst());
    // Dialogs still open go with their images and effects before the renderer and the effect data.
    if (mFrameManager)
    {
        for (widget::Frame* frame : mFrameManager->GetFrames())
            mFrameManager->RemoveFrame(frame, true, false);
        mFrameManager.reset();
    }
    // Preloaded dialog animations may hold mesh textures made by the renderer.
    widget::DialogEffectsManager::Destroy();
    // The renderer's objects need the GL context, the context needs the window, the window needs video.
    mScreen.reset();
    mScreenTarget.reset();
    mRender.reset();
    if (mGLContext)
        SDL_GL_DeleteContext(mGLContext);
    // The window itself goes last (GameWindowOwner) and holds its own use of the video subsystem.
    if (mVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Only the registered instance unregisters, so destroying another application leaves Get's
    // answer alone.
    if (sCurrent == this)
        sCurrent = nullptr;
}

GameApplication* GameApplication::Get()
{
    return sCurrent;
}

VNResultEnum GameApplication::Start()
{
    file::FileManager& files = file::FileManager::Instance();
    // A data folder that cannot become the current directory is only logged; start-up goes on.
    mDataFolder = file::PlatformFolders::DataFolder(mModuleFolder, mInstalledDataFolder, mDataMarker);
    if (files.SetCurrentDirectory(mDataFolder) != VN_OK)
        VN_LOG(u"Cannot make '%s' the current directory\n", mDataFolder);

    // The user folder is the app-data folder, vendor and game joined by slashes, ending in a
    // slash; a failure to create it is only logged.
    WString userFolder = mAppDataFolder + mVendorFolder + u"/" + mGameFolder + u"/";
    if (file::UserDataFileContainer::Instance().SetRoot(userFolder) != VN_OK)
        VN_LOG(u"Cannot create the user data folder '%s'\n", userFolder);
    // One running copy: a second start brings the first window forward and ends quietly. It is
    // checked before the log file is opened, which would empty the running copy's log.
    if (!mInstanceLock.Acquire(base::ToUtf8(userFolder + u"gemhold.lock")))
    {
        VN_LOG(u"Another copy is running; asked it to come to the front\n");
        return VN_FAIL;
    }
    InitLogFile(userFolder);
    VN_LOG(u"Game data folder: '%s'\n", mDataFolder);

    // Game data is set up before any window exists; its failure ends Start.
    VNResultEnum result = InitGameData();
    if (result != VN_OK)
        return result;

    // The design's narrowest width and its height, offset by half the difference between the
    // widest and narrowest widths: 1600 and 1200 give an offset of 200.
    mScreenRect = {static_cast<float>(mDesign.maxWidth - mDesign.minWidth) * 0.5f, 0.0f,
                   static_cast<float>(mDesign.minWidth), static_cast<float>(mDesign.height)};
    mInput = std::make_unique<input::Input>(*this, *this);
    mWindow = std::make_unique<GameWindow>(*this, mInput.get());

    // Starts video and reads the monitors, which the layout needs.
    if ((result = EnumerateMonitors()) != VN_OK)
        return result;
    ScreenLayout layout;
    // The layout may settle on another mode than the one asked for; mWindowed takes the layout's
    // mode once the window exists.
    if ((result = ComputeScreenLayout(mWindowed, layout)) != VN_OK)
        return result;

    result = mWindow->Create(layout.windowX, layout.windowY, static_cast<int32_t>(layout.outerWidth),
                             static_cast<int32_t>(layout.outerHeight), layout.windowed, mCaption);
    if (result != VN_OK)
        return result;
    mWindowed = layout.windowed;
    // The renderer needs the window for its GL context, and the target needs the renderer.
    if ((result = InitRender(layout)) != VN_OK)
        return result;
    if ((result = CreateScreenTarget(layout)) != VN_OK)
        return result;
    AddTask(mWindow.get());
    mFrameManager = std::make_unique<widget::FrameManager>();

    // "--pack" followed by exactly one folder shows the pack screen instead of the start screen,
    // and the config is never read.
    if (!mArguments.empty() && mArguments[0] == u"--pack")
    {
        if (mArguments.size() != 2)
        {
            VN_LOG(u"Usage: --pack <folder>\n");
            return VN_FAIL;
        }
        return RunPack(mArguments[1]);
    }

    mConfig.Clear();
    std::string config = file::ReadTextFile(u"data/game.xml");
    // An empty text skips parsing, so the defaults apply; a parse error is logged and the partly
    // read document cleared.
    if (!config.empty() && mConfig.Parse(config.data(), config.size()) != tinyxml2::XML_SUCCESS)
    {
        VN_LOG(u"data/game.xml: %s; using the defaults\n", mConfig.ErrorStr());
        mConfig.Clear();
    }
    if (const tinyxml2::XMLElement* game = mConfig.FirstChildElement("Game"))
        if (const tinyxml2::XMLElement* effects = game->FirstChildElement("DialogEffects"))
        {
            // Preloaded animations may make mesh textures, so the manager knows the renderer first.
            widget::DialogEffectsManager::Instance().SetRender(mRender.get());
            // Dialog effects that cannot be read end Start.
            if (VNResultEnum r = widget::DialogEffectsManager::Instance().LoadConfig(*effects); r != VN_OK)
            {
                VN_LOG(u"data/game.xml: the dialog effects could not be read\n");
                return r;
            }
        }
    return ShowStartScreen();
}

VNResultEnum GameApplication::RunPack(WStringView argument)
{
    return SetScreen(std::make_unique<gui::PackScreen>(WString(argument)));
}

VNResultEnum GameApplication::SetScreen(std::unique_ptr<widget::BaseBoard> screen)
{
    // The old screen is deactivated before the move destroys it; a null new screen gives VN_OK.
    if (mScreen)
        mScreen->OnDeactivate();
    mScreen = std::move(screen);
    return mScreen ? mScreen->OnActivate() : VN_OK;
}

VNResultEnum GameApplication::InitRender(const ScreenLayout& layout)
{
    // The window's pixel format was requested in EnumerateMonitors, before the window was made.
    mGLContext = SDL_GL_CreateContext(mWindow->GetSDLWindow());
    if (!mGLContext)
    {
        VN_LOG(u"No OpenGL 3.3 context: %s\n", SDL_GetError());
        return VN_FAIL;
    }
    SDL_GL_MakeCurrent(mWindow->GetSDLWindow(), mGLContext);
    SDL_GL_SetSwapInterval(0); // presenting does not wait for the display
    mRender = std::make_unique<render::RenderGL>();
    mRender->SetSdlWindow(mWindow->GetSDLWindow());
    render::RenderInitParam param;
    param.width = layout.clientWidth;
    param.height = layout.clientHeight;
    param.windowed = layout.windowed;
    return mRender->InitRender(mWindow.get(), param);
}

VNResultEnum GameApplication::CreateScreenTarget(const ScreenLayout& layout)
{
    // Any earlier target and view transform are dropped first, so nothing from the previous layout
    // survives.
    mScreenTarget.reset();
    mViewTransform = math::Transform3D();
    if (!layout.useTarget)
    {
        const ScaleTranslate& v = layout.viewTransform;
        // Without a target, the view transform maps logical units to window pixels from the
        // layout's scale and translation.
        mViewTransform.Scale({v.scaleX, v.scaleY, 1.0f}).Translate({v.translateX, v.translateY, 0.0f});
        return VN_OK;
    }
    // A layout that draws through a target fails without a renderer.
    if (!mRender)
        return VN_FAIL;
    return mRender->CreateRenderTarget(layout.targetWidth, layout.targetHeight, mScreenTarget, true);
}

VNResultEnum GameApplication::DrawSides(render::Graphics& graphics)
{
    // The caller's colour is restored even when the first rectangle fails and the second is
    // skipped.
    math::Colour colour = graphics.GetColour();
    graphics.SetColour(0.0f, 0.0f, 0.0f, 1.0f);
    VNResultEnum result =
        graphics.FillRect({mLayout.bar1.x, mLayout.bar1.y, mLayout.bar1.width, mLayout.bar1.height});
    if (result == VN_OK)
        result = graphics.FillRect({mLayout.bar2.x, mLayout.bar2.y, mLayout.bar2.width, mLayout.bar2.height});
    graphics.SetColour(colour);
    return result;
}

VNResultEnum GameApplication::FitToDrawable()
{
    // Nothing to fit before the window and renderer exist.
    if (!mWindow || !mWindow->GetSDLWindow() || !mRender)
        return VN_OK;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mWindow->GetSDLWindow(), &width, &height);
    // A zero-sized drawable, or one already at the layout's client size, changes nothing.
    if (width <= 0 || height <= 0 ||
        (static_cast<uint32_t>(width) == mLayout.clientWidth &&
         static_cast<uint32_t>(height) == mLayout.clientHeight))
        return VN_OK;
    ScreenLayout layout;
    // A layout that cannot be computed for the drawable is ignored and the old one kept.
    if (mDesign.ComputeForDrawable(width, height, mLayout.windowed, layout) != VN_OK)
        return VN_OK;
    VN_LOG(u"The drawable is %d x %d, not %u x %u: laying the screen out for it\n", width, height,
           mLayout.clientWidth, mLayout.clientHeight);
    // The new layout takes effect before the renderer switches; the old target is dropped and
    // remade at the new size.
    mLayout = layout;
    mScreenTarget.reset();
    render::RenderInitParam param;
    param.width = layout.clientWidth;
    param.height = layout.clientHeight;
    param.windowed = layout.windowed;
    if (VNResultEnum result = mRender->PrepareSwitchScreenMode(); result != VN_OK)
        return result;
    if (VNResultEnum result = mRender->SwitchScreenMode(param); result != VN_OK)
        return result;
    return CreateScreenTarget(layout);
}

VNResultEnum GameApplication::DrawScreensAndFrames(render::Graphics& graphics)
{
    VNResultEnum result = DrawScreens(graphics);
    // Frames are drawn over the screen, and only when the screens drew without error.
    if (result == VN_OK && mFrameManager)
        result = mFrameManager->Draw(graphics);
    return result;
}

VNResultEnum GameApplication::DrawFrame()
{
    static const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Fitting comes before BeginFrame, so the whole frame is drawn for the drawable's real size.
    if (VNResultEnum fitted = FitToDrawable(); fitted != VN_OK)
        return fitted;
    render::Render& render = *mRender;
    VNResultEnum result = render.BeginFrame();
    if (result != VN_OK)
        return result;
    {
        render::Graphics screen(render);
        if ((result = screen.Clear(render::CLEAR_TARGET, black, 1.0f, 0)) != VN_OK)
            return result;
        if (mScreenTarget)
        {
            {
                // The inner scope ends the target's context before the target is drawn into the
                // screen as an image.
                render::Graphics target(*mScreenTarget);
                if ((result = target.Clear(render::CLEAR_TARGET, black, 1.0f, 0)) != VN_OK)
                    return result;
                if ((result = DrawScreensAndFrames(target)) != VN_OK)
                    return result;
            }
            // The target is opaque everywhere: copying it needs no blending, which on a software
            // rasteriser is a good part of the cost of the frame.
            const int32_t blend = screen.GetBlendMode();
            screen.SetBlendMode(render::BLEND_OPAQUE);
            auto draw = screen.DrawImage(*mScreenTarget);
            draw.Align(2, 2);
            result = std::move(draw)
                         .Scale(mLayout.targetScaleX, mLayout.targetScaleY)
                         .Translate(mLayout.targetCentreX, mLayout.targetCentreY)
                         .Execute();
            // The caller's blend mode is restored before the result is checked.
            screen.SetBlendMode(blend);
            if (result != VN_OK)
                return result;
            // Bars are in window pixels here.
            if (mLayout.drawBars && (result = DrawSides(screen)) != VN_OK)
                return result;
        }
        else
        {
            // Here the screens, frames and bars all pass through the view transform.
            screen.SetTransform(&mViewTransform);
            if ((result = DrawScreensAndFrames(screen)) != VN_OK)
                return result;
            if (mLayout.drawBars && (result = DrawSides(screen)) != VN_OK)
                return result;
            screen.SetTransform(nullptr);
        }
    }
    // EndFrame, Present and Playback run in this order; a failure skips the rest.
    if ((result = render.EndFrame()) != VN_OK)
        return result;
    if ((result = render.Present()) != VN_OK)
        return result;
    return render.Playback();
}

VNResultEnum GameApplication::EnumerateMonitors()
{
    mMonitors.clear();
    // Video is started once; later calls reuse it, and the destructor quits it.
    if (!mVideoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            VN_LOG(u"No video device: %s\n", SDL_GetError());
            return VN_FAIL;
        }
        mVideoStarted = true;
    }
    // The window's visual must suit the context the renderer makes for it.
    render::RenderGL::RequestWindowFormat();
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect bounds, work;
        // A display whose bounds cannot be read ends the list there; display 0 is marked as the
        // first. VN_OK is returned even when no display was listed.
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || SDL_GetDisplayUsableBounds(i, &work) != 0)
            break;
        mMonitors.push_back({bounds.x, bounds.y, bounds.w, bounds.h, work.x, work.y, work.w, work.h, i == 0});
    }
    return VN_OK;
}

VNResultEnum GameApplication::ComputeScreenLayout(bool windowed, ScreenLayout& layout)
{
    int32_t frameWidth = 0, frameHeight = 0;
    // Before the window exists the frame sizes stay 0.
    if (mWindow)
    {
        int32_t w = 0, h = 0;
        mWindow->GetFrameSize(0, 0, w, h);
        frameWidth = w;
        frameHeight = h;
    }
    VNResultEnum result = mDesign.Compute(mMonitors, windowed, frameWidth, frameHeight, layout);
    // mLayout changes only when the layout was computed.
    if (result == VN_OK)
        mLayout = layout;
    return result;
}

input::Point GameApplication::Convert(const input::Point& pixel) const
{
    // For example, a scale of 0.5 and an offset of -100 map pixel x 300 to 0.5 * 200 = 100.
    return {mLayout.inputScaleX * (pixel.x + mLayout.inputOffsetX),
            mLayout.inputScaleY * (pixel.y + mLayout.inputOffsetY)};
}

input::Point GameApplication::ConvertOrientation(const input::Point& point, int32_t orientation) const
{
    const float width = static_cast<float>(mLayout.clientWidth);
    const float height = static_cast<float>(mLayout.clientHeight);
    // Orientations 1 and 3 turn the point by a quarter turn each way, any other value leaves it as
    // it is: at 800 x 600, (100, 50) becomes (550, 100) for 1 and (50, 700) for 3.
    if (orientation == 1)
        return {height - point.y, point.x};
    if (orientation == 3)
        return {point.y, width - point.x};
    return point;
}

VNResultEnum GameApplication::UpdateFrame(float dt)
{
    // Nothing is updated while the renderer cannot draw (a minimised window, an inactive full screen).
    if (mRender && !mRender->CheckReady())
        return VN_OK;
    const uint64_t start = SDL_GetPerformanceCounter();
    VNResultEnum result = RunFrame(dt);
    // Counter ticks to milliseconds: 16,000,000 ticks at 1,000,000,000 per second give 16 ms.
    // Skipped frames are never timed.
    mFrameTimes.Add(static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency()));
    if (mStartupMs == 0.0 && result == VN_OK)
    {
        // Measured once, after the first successful frame; the floor of 0.001 keeps a failed age
        // reading (-1) from leaving mStartupMs at 0, so it is not measured again.
        mStartupMs = std::max(ProcessAgeMs(), 0.001);
        VN_LOG(u"Start to first interactive frame: %.0f ms, peak resident size %d MiB\n", mStartupMs,
               static_cast<int32_t>(PeakResidentKb() / 1024));
    }
    return result;
}

VNResultEnum GameApplication::RunFrame(float dt)
{
    // Input, game, screens and frames update in this order; the first failure stops the rest,
    // drawing included.
    VNResultEnum result = mInput->Update();
    if (result != VN_OK)
        return result;
    if ((result = UpdateGame(dt)) != VN_OK)
        return result;
    if ((result = UpdateScreens(dt)) != VN_OK)
        return result;
    if (mFrameManager && (result = mFrameManager->Update(dt)) != VN_OK)
        return result;
    // Deferred deletions run after all updates and before drawing.
    Flush();
    return mRender ? DrawFrame() : VN_OK;
}

VNResultEnum GameApplication::SwitchScreenMode()
{
    if (!mWindow)
        return VN_OK;
    ScreenLayout layout;
    // Kept because ComputeScreenLayout overwrites mLayout when it succeeds.
    ScreenLayout previous = mLayout;
    // Asks for the opposite of the window's current mode.
    VNResultEnum result = ComputeScreenLayout(!mWindow->IsWindowed(), layout);
    if (result != VN_OK)
        return result;
    if (layout.doesNotFit)
    {
        mLayout = previous; // a window would not fit: stay as we are
        return VN_OK;
    }
    // The target is dropped before the renderer switches and made again at the end for the new
    // layout.
    mScreenTarget.reset();
    render::RenderInitParam param;
    param.width = layout.clientWidth;
    param.height = layout.clientHeight;
    param.windowed = layout.windowed;
    if (mRender)
    {
        VN_LOG(u"mRender->PrepareSwitchScreenMode()\n");
        if ((result = mRender->PrepareSwitchScreenMode()) != VN_OK)
            return result;
    }
    const auto outerWidth = static_cast<int32_t>(layout.outerWidth);
    const auto outerHeight = static_cast<int32_t>(layout.outerHeight);
    // The renderer learns the new client size before a window is shown at it, and after the
    // desktop mode has taken effect when going full screen.
    auto switchRender = [&]() -> VNResultEnum
    {
        if (!mRender)
            return VN_OK;
        VN_LOG(u"mRender->SwitchScreenMode()\n");
        return mRender->SwitchScreenMode(param);
    };
    if (layout.windowed)
    {
        VN_LOG(u"mWindow->SetWindowedSize()\n");
        mWindow->SetWindowedSize(outerWidth, outerHeight);
        if ((result = switchRender()) != VN_OK)
            return result;
        VN_LOG(u"SwitchWindowMode(true)\n");
        mWindow->SwitchWindowMode(outerWidth, outerHeight, true);
    }
    else
    {
        VN_LOG(u"SwitchWindowMode(false)\n");
        mWindow->SwitchWindowMode(outerWidth, outerHeight, false);
        if ((result = switchRender()) != VN_OK)
            return result;
    }
    // Both mode branches reach this line only when the renderer switch succeeded.
    mWindowed = layout.windowed;
    return CreateScreenTarget(layout);
}
} // namespace framework
