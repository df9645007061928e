#include "Framework/GameApplication.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"

#include <SDL.h>

namespace framework
{
namespace
{
GameApplication* sCurrent = nullptr;
} // namespace

GameApplication::GameApplication()
{
    mStopWhenNoThreads = false;
    sCurrent = this;
}

GameApplication::~GameApplication()
{
    mWindow.reset(); // the window goes before the video subsystem it was made on
    if (mVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    if (files.SetCurrentDirectory(mModuleFolder) != VN_OK)
        VN_LOG(u"Cannot make '%s' the current directory\n", mModuleFolder);

    WString userFolder = mAppDataFolder + mVendorFolder + u"/" + mGameFolder + u"/";
    if (file::UserDataFileContainer::Instance().SetRoot(userFolder) != VN_OK)
        VN_LOG(u"Cannot create the user data folder '%s'\n", userFolder);
    InitLogFile(userFolder);

    VNResultEnum result = InitGameData();
    if (result != VN_OK)
        return result;

    mScreenRect = {static_cast<float>(mDesign.maxWidth - mDesign.minWidth) * 0.5f, 0.0f,
                   static_cast<float>(mDesign.minWidth), static_cast<float>(mDesign.height)};
    mInput = std::make_unique<input::Input>(*this, *this);
    mWindow = std::make_unique<GameWindow>(*this, mInput.get());

    if ((result = EnumerateMonitors()) != VN_OK)
        return result;
    ScreenLayout layout;
    if ((result = ComputeScreenLayout(mWindowed, layout)) != VN_OK)
        return result;

    // One running copy: a second start brings the first window forward and ends quietly.
    if (!mInstanceLock.Acquire(base::ToUtf8(mUserDataFolder + u"gemhold.lock")))
    {
        VN_LOG(u"Another copy is running; asked it to come to the front\n");
        return VN_FAIL;
    }
    result = mWindow->Create(layout.windowX, layout.windowY, static_cast<int32_t>(layout.outerWidth),
                             static_cast<int32_t>(layout.outerHeight), layout.windowed, mCaption);
    if (result != VN_OK)
        return result;
    mWindowed = layout.windowed;
    AddTask(mWindow.get());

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
    if (!config.empty() && mConfig.Parse(config.data(), config.size()) != tinyxml2::XML_SUCCESS)
    {
        VN_LOG(u"data/game.xml: %s; using the defaults\n", mConfig.ErrorStr());
        mConfig.Clear();
    }
    return ShowStartScreen();
}

VNResultEnum GameApplication::RunPack(WStringView)
{
    for (const auto& [prefix, archive] : file::FileManager::Instance().Aliases())
    {
        VNResultEnum result = file::BuildPack(prefix, archive);
        VN_LOG(u"Packing '%s' into '%s': %s\n", prefix, archive, result == VN_OK ? u"done" : u"failed");
        if (result != VN_OK)
            return result;
    }
    return VN_OK;
}

VNResultEnum GameApplication::EnumerateMonitors()
{
    mMonitors.clear();
    if (!mVideoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            VN_LOG(u"No video device: %s\n", SDL_GetError());
            return VN_FAIL;
        }
        mVideoStarted = true;
    }
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect bounds, work;
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || SDL_GetDisplayUsableBounds(i, &work) != 0)
            break;
        mMonitors.push_back({bounds.x, bounds.y, bounds.w, bounds.h, work.x, work.y, work.w, work.h, i == 0});
    }
    return VN_OK;
}

VNResultEnum GameApplication::ComputeScreenLayout(bool windowed, ScreenLayout& layout)
{
    int32_t frameWidth = 0, frameHeight = 0;
    if (mWindow)
    {
        int32_t w = 0, h = 0;
        mWindow->GetFrameSize(0, 0, w, h);
        frameWidth = w;
        frameHeight = h;
    }
    VNResultEnum result = mDesign.Compute(mMonitors, windowed, frameWidth, frameHeight, layout);
    if (result == VN_OK)
        mLayout = layout;
    return result;
}

input::Point GameApplication::Convert(const input::Point& pixel) const
{
    return {mLayout.inputScaleX * (pixel.x + mLayout.inputOffsetX),
            mLayout.inputScaleY * (pixel.y + mLayout.inputOffsetY)};
}

input::Point GameApplication::ConvertOrientation(const input::Point& point, int32_t orientation) const
{
    const float width = static_cast<float>(mLayout.clientWidth);
    const float height = static_cast<float>(mLayout.clientHeight);
    if (orientation == 1)
        return {height - point.y, point.x};
    if (orientation == 3)
        return {point.y, width - point.x};
    return point;
}

VNResultEnum GameApplication::UpdateFrame(float dt)
{
    VNResultEnum result = mInput->Update();
    if (result != VN_OK)
        return result;
    if ((result = UpdateGame(dt)) != VN_OK)
        return result;
    if ((result = UpdateScreens(dt)) != VN_OK)
        return result;
    Flush();
    return VN_OK;
}

VNResultEnum GameApplication::SwitchScreenMode()
{
    if (!mWindow)
        return VN_OK;
    ScreenLayout layout;
    ScreenLayout previous = mLayout;
    VNResultEnum result = ComputeScreenLayout(!mWindow->IsWindowed(), layout);
    if (result != VN_OK)
        return result;
    if (layout.doesNotFit)
    {
        mLayout = previous; // a window would not fit: stay as we are
        return VN_OK;
    }
    if (layout.windowed)
    {
        VN_LOG(u"mWindow->SetWindowedSize()\n");
        mWindow->SetWindowedSize(static_cast<int32_t>(layout.outerWidth),
                                 static_cast<int32_t>(layout.outerHeight));
        VN_LOG(u"SwitchWindowMode(true)\n");
        mWindow->SwitchWindowMode(static_cast<int32_t>(layout.outerWidth),
                                  static_cast<int32_t>(layout.outerHeight), true);
    }
    else
    {
        VN_LOG(u"SwitchWindowMode(false)\n");
        mWindow->SwitchWindowMode(static_cast<int32_t>(layout.outerWidth),
                                  static_cast<int32_t>(layout.outerHeight), false);
    }
    mWindowed = layout.windowed;
    return VN_OK;
}
} // namespace framework
