#include "Game.h"

#include "Core/Base/Log.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "OptionsDialog.h"
#include "SoundSystem.h"
#include "UrlShortcut.h"
#include "td/PlayerProgress.h"
#include "td/Screens/TDGameSession.h"
#include "td/SoundTags.h"

#include <SDL.h>

namespace
{
Game* sGame = nullptr;
} // namespace

Game::Game()
{
    mDesign.maxWidth = 1024;
    mDesign.height = 768;
    mDesign.minWidth = 1024;
    mVendorFolder = u"Game";
    mGameFolder = u"QM";
    sGame = this;
}

Game::~Game()
{
    // The shipped shortcut names no address, so this opens a page only where a packager set one.
    if (mBoard)
        url::OpenShortcut(u"play.url");
    // Images, fonts and emitters go while the renderer that made them still exists.
    SetScreen(nullptr);
    mBoard = nullptr;
    mLoadingImage.reset();
    mLeftSideImage.reset();
    mRightSideImage.reset();
    if (sGame == this)
        sGame = nullptr;
}

Game* Game::Get()
{
    return sGame;
}

VNResultEnum Game::InitGameData()
{
    file::FileManager& files = file::FileManager::Instance();
    if (!files.FileExists(u"play.url"))
    {
        Stop();
        VN_LOG(u"play.url is missing next to the program\n");
        ShowError(MISSING_PLAY_URL_TEXT);
        return VN_FAIL;
    }
    files.SetAlias(u"td/", u"data.dat");
    mCaption = LocalStrings::Instance().Get(u"game_caption");
    PlayerProgress progress;
    mWindowed = !progress.GetFullScreen();
    return VN_OK;
}

std::unique_ptr<render::Image> Game::LoadImage(WStringView name)
{
    std::unique_ptr<render::Image> image;
    if (mRender->CreateImage(name, nullptr, image) != VN_OK || !image)
    {
        VN_LOG(u"Image '%s' not available\n", name);
        return nullptr;
    }
    return image;
}

VNResultEnum Game::DrawLoadingFrame()
{
    static const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    VNResultEnum result = mRender->BeginFrame();
    if (result != VN_OK)
        return result;
    {
        render::Graphics screen(*mRender);
        if ((result = screen.Clear(render::CLEAR_TARGET, black, 1.0f, 0)) != VN_OK)
            return result;
        if (mLoadingImage)
        {
            if (mScreenTarget)
                result = screen.DrawImage(*mLoadingImage)
                             .Scale(mLayout.targetScaleX, mLayout.targetScaleY)
                             .Execute();
            else
                result = screen.DrawImage(*mLoadingImage).Execute();
            if (result != VN_OK)
                return result;
        }
    }
    if ((result = mRender->EndFrame()) != VN_OK)
        return result;
    if ((result = mRender->Present()) != VN_OK)
        return result;
    return mRender->Playback();
}

VNResultEnum Game::UpdateGame(float dt)
{
    // Starts the next music track the mixer marked from its own thread.
    if (SoundSystem* sound = SoundSystem::Peek())
        sound->Update();
    return mBoard ? mBoard->Update(dt) : VN_OK;
}

bool Game::ParseStartLevel(const std::vector<WString>& arguments, int& episode, int& level)
{
    if (arguments.size() != 3 || arguments[0] != u"--level")
        return false;
    auto number = [](const WString& text, int& out)
    {
        if (text.empty() || text.size() > 3)
            return false;
        int value = 0;
        for (WChar c : text)
        {
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        out = value;
        return true;
    };
    int e = 0, l = 0;
    if (!number(arguments[1], e) || !number(arguments[2], l) || e < 1 || e > TDGameSession::kEpisodes ||
        l < 1 || l > TDGameSession::kLevelsPerEpisode)
    {
        VN_LOG(u"Usage: --level EPISODE LEVEL, episode 1 to %d and level 1 to %d; starting the first level\n",
               TDGameSession::kEpisodes, TDGameSession::kLevelsPerEpisode);
        return false;
    }
    episode = e - 1;
    level = l - 1;
    return true;
}

void Game::OnActivate()
{
    if (SoundSystem* sound = SoundSystem::Peek())
        sound->ResumeOutput();
}

void Game::OnDeactivate()
{
    if (SoundSystem* sound = SoundSystem::Peek())
        sound->PauseOutput();
    // A level does not run on while the player is elsewhere.
    if (mBoard)
        mBoard->OnFocusLost();
}

void Game::ShowError(const char* text)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) != 0)
        VN_LOG(u"Error: %s (no message box: %s)\n", text, SDL_GetError());
}

VNResultEnum Game::ShowStartScreen()
{
    mLoadingImage = LoadImage(u"td/data/loading");
    mLeftSideImage = LoadImage(u"td/data/sides/l");
    mRightSideImage = LoadImage(u"td/data/sides/r");
    VNResultEnum result = DrawLoadingFrame();
    if (result != VN_OK)
        return result;
    int episode = 0, level = 0;
    std::optional<std::pair<int, int>> startLevel;
    if (ParseStartLevel(GetArguments(), episode, level))
    {
        VN_LOG(u"Starting with level %d of episode %d\n", level + 1, episode + 1);
        startLevel.emplace(episode, level);
    }
    ApplyProfileVolumes();
    auto board = std::make_unique<GameWindow>();
    result = board->Init(*mRender, startLevel);
    if (result != VN_OK)
        return result;
    mBoard = board.get();
    return SetScreen(std::move(board));
}

VNResultEnum Game::DrawScreens(render::Graphics& graphics)
{
    return mBoard ? mBoard->Draw(graphics) : VN_OK;
}

VNResultEnum Game::DrawSides(render::Graphics& graphics)
{
    if (!mLayout.barsAtSides || !mLeftSideImage || !mRightSideImage || mLeftSideImage->Height() == 0)
        return GameApplication::DrawSides(graphics);
    // One uniform scale from the bar height; the left image hangs from the bar's top-right corner.
    const float s = mLayout.bar1.height / static_cast<float>(mLeftSideImage->Height());
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    VNResultEnum result = graphics.DrawImage(*mLeftSideImage)
                              .Align(1, 0)
                              .Scale(s)
                              .Translate(mLayout.bar1.x + mLayout.bar1.width, mLayout.bar1.y)
                              .Execute();
    if (result != VN_OK)
        return result;
    return graphics.DrawImage(*mRightSideImage).Scale(s).Translate(mLayout.bar2.x, mLayout.bar2.y).Execute();
}

VNResultEnum Game::OnMouseDown(const input::Point& point, int32_t button)
{
    if (FramesTakeInput())
        return mFrameManager->MouseDown({point.x, point.y, 0.0f}, button);
    return mBoard ? mBoard->OnMouseDown(point, button) : VN_OK;
}

VNResultEnum Game::OnMouseUp(const input::Point& point, int32_t button)
{
    if (FramesTakeInput())
        return mFrameManager->MouseUp({point.x, point.y, 0.0f}, button);
    return mBoard ? mBoard->OnMouseUp(point, button) : VN_OK;
}

VNResultEnum Game::OnMouseDoubleClick(const input::Point& point, int32_t button)
{
    if (FramesTakeInput())
        return mFrameManager->MouseDoubleClick({point.x, point.y, 0.0f}, button);
    // A double click is a second press for the level.
    return mBoard ? mBoard->OnMouseDown(point, button) : VN_OK;
}

VNResultEnum Game::OnMouseWheel(const input::Point& point, int32_t delta)
{
    if (FramesTakeInput())
        return mFrameManager->MouseWheel({point.x, point.y, 0.0f}, delta);
    return mBoard ? mBoard->OnMouseWheel(point, delta) : VN_OK;
}

VNResultEnum Game::OnMouseMove(const input::Point& point)
{
    if (FramesTakeInput())
        return mFrameManager->MouseMove({point.x, point.y, 0.0f});
    return mBoard ? mBoard->OnMouseMove(point) : VN_OK;
}

VNResultEnum Game::OnMouseDrag(const input::Point& point)
{
    // Only the frames follow a drag (the sliders); the level reads presses and releases.
    return FramesTakeInput() ? mFrameManager->MouseDrag({point.x, point.y, 0.0f}) : VN_OK;
}

VNResultEnum Game::OnKeyDown(int32_t key)
{
    if (FramesTakeInput())
        return mFrameManager->KeyDown(key);
    return mBoard ? mBoard->OnKeyDown(key) : VN_OK;
}

VNResultEnum Game::OnKeyUp(int32_t)
{
    return VN_OK;
}

VNResultEnum Game::OnChar(WChar character)
{
    if (FramesTakeInput())
        return mFrameManager->Char(character);
    return mBoard ? mBoard->OnChar(character) : VN_OK;
}

VNResultEnum Game::SwitchScreenMode()
{
    const bool wasWindowed = mWindowed;
    VNResultEnum result = GameApplication::SwitchScreenMode();
    if (result == VN_OK && mWindowed != wasWindowed)
    {
        PlayerProgress progress;
        progress.SetFullScreen(!mWindowed); // the next start opens in the same mode
    }
    return result;
}

void Game::ApplyProfileVolumes()
{
    PlayerProgress progress;
    const float music = progress.GetMusicVolume(), sound = progress.GetSoundVolume();
    SoundSystem& system = SoundSystem::Instance();
    system.SetMusicVolume(music);
    system.SetSoundVolume(sound);
}

bool Game::ShowOptions()
{
    if (!mFrameManager)
        return false;
    for (widget::Frame* frame : mFrameManager->GetFrames())
        if (dynamic_cast<OptionsDialog*>(frame))
            return false; // one is open (or closing) already
    OptionsDialog::Host host;
    host.getVolume = [](bool music)
    {
        if (SoundSystem* sound = SoundSystem::Peek())
            return music ? sound->GetMusicVolume() : sound->GetSoundVolume();
        PlayerProgress progress;
        return music ? progress.GetMusicVolume() : progress.GetSoundVolume();
    };
    host.setVolume = [](bool music, float volume)
    {
        PlayerProgress progress;
        SoundSystem* sound = SoundSystem::Peek();
        if (music)
        {
            if (sound)
                sound->SetMusicVolume(volume);
            progress.SetMusicVolume(volume);
        }
        else
        {
            if (sound)
                sound->SetSoundVolume(volume);
            progress.SetSoundVolume(volume);
        }
    };
    host.isWindowed = [this] { return IsWindowed(); };
    host.switchScreenMode = [this] { SwitchScreenMode(); };
    host.enableCheats = [this]
    {
        if (mBoard)
            mBoard->SetCheatMode(true);
    };
    host.playClick = [] { tz::SoundTags::Instance().Play(u"simple"); };
    auto* dialog = new OptionsDialog(mRender.get(), std::move(host));
    if (dialog->Build() != VN_OK)
        VN_LOG(u"Options: the dialog is shown with what could be built\n");
    mFrameManager->AddTopFrame(dialog, true);
    return true;
}
