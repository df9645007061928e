#include "Game.h"

#include "BuildInfo.h"
#include "CommandLine.h"
#include "Core/App/SDL/MessageBoxSDL.h"
#include "Core/Audio/Mixer.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/FontDescription.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "OptionsDialog.h"
#include "SoundSystem.h"
#include "UrlShortcut.h"
#include "td/PlayerProgress.h"
#include "td/Screens/TDGameSession.h"
#include "td/SoundTags.h"
#include "td/TDMap.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace
{
Game* sGame = nullptr;

double SecondsSince(uint64_t counter)
{
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
} // namespace

Game::Game()
{
    mDesign.maxWidth = 1024;
    mDesign.height = 768;
    mDesign.minWidth = 1024;
    mVendorFolder = u"Game";
    mGameFolder = u"QM";
    // A build folder has "play.url" beside the program; an installed copy has it with the rest of the data.
    mDataMarker = u"play.url";
    mInstalledDataFolder = u"" GEMHOLD_INSTALLED_DATA;
    sGame = this;
}

Game::~Game()
{
    // A run whose window went away early still says how far it got.
    if (mBench && mBench->Finish(true))
        ReportBench(true);
    // The shipped shortcut names no address, so this opens a page only where a packager set one.
    if (mBoard && !mBench)
        url::OpenShortcut(u"play.url");
    // Images, fonts and emitters go while the renderer that made them still exists.
    SetScreen(nullptr);
    mBoard = nullptr;
    mLoadingImage.reset();
    mLeftSideImage.reset();
    mRightSideImage.reset();
    // The sound goes before the platform layer closes its audio device under it.
    SoundSystem::Destroy();
    audio::Mixer::Destroy();
    if (sGame == this)
        sGame = nullptr;
}

Game* Game::Get()
{
    return sGame;
}

VNResultEnum Game::Start()
{
    // The entry point has already refused a malformed command line.
    const CommandLine command = CommandLine::Parse(GetArguments());
    if (command.action == CommandLine::Action::Bench)
    {
        mBench = std::make_unique<GameBench>(command.bench);
        // A profile of its own: a run neither reads nor changes the player's progress and settings.
        mGameFolder += u"/bench";
    }
    return GameApplication::Start();
}

VNResultEnum Game::InitGameData()
{
    file::FileManager& files = file::FileManager::Instance();
    if (mBench)
    {
        // A fresh profile every run, so each plays the same level the same way.
        std::error_code ignored;
        std::filesystem::remove(base::ToUtf8(mUserDataFolder + u"profiles.xml"), ignored);
    }
    if (!files.FileExists(u"play.url"))
    {
        Stop();
        VN_LOG(u"play.url is missing next to the program\n");
        ShowError(MISSING_PLAY_URL_TEXT);
        return VN_FAIL;
    }
    files.SetAlias(u"td/", u"data.dat");
    // A damaged archive mounts with no files and a missing folder has none: without this the player
    // would get a black window and no word.
    WString damaged = files.FileExists(u"td/strings.csv") ? DamagedFont() : WString(u"td/strings.csv");
    if (!damaged.empty())
    {
        Stop();
        VN_LOG(u"The game data is damaged or missing: %s cannot be read\n", damaged);
        ShowError(DAMAGED_DATA_TEXT);
        return VN_FAIL;
    }
    mCaption = LocalStrings::Instance().Get(u"game_caption");
    PlayerProgress progress;
    mWindowed = !progress.GetFullScreen();
    if (mBench && mBench->Options().display >= 0)
        mWindowed = mBench->Options().display == 0;
    // The scripted player knows the game: the first-time hints would stop the level it measures.
    if (mBench)
        progress.SetTutorialAvailable(false);
    return VN_OK;
}

WString Game::DamagedFont()
{
    // A cut font would leave every text of its size empty; the fonts are small, so all are read.
    std::vector<WString> names;
    file::FileManager::Instance().ListFiles(FONT_FOLDER, names, false, true);
    for (const WString& name : names)
        if (file::GetExtension(name) == u".fnt" &&
            render::FontDescription().Parse(file::ReadTextFile(WString(FONT_FOLDER) + name), name) != VN_OK)
            return WString(FONT_FOLDER) + name;
    return {};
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

void Game::ShowLoading()
{
    if (mRender && DrawLoadingFrame() != VN_OK)
        VN_LOG(u"The loading picture could not be shown\n");
}

VNResultEnum Game::UpdateGame(float dt)
{
    // Starts the next music track the mixer marked from its own thread.
    if (SoundSystem* sound = SoundSystem::Peek())
        sound->Update();
    return mBoard ? mBoard->Update(dt) : VN_OK;
}

bool Game::WriteBackBufferPpm(const char* path)
{
    std::vector<uint32_t> argb;
    if (!mRender || mRender->ReadBackBuffer(argb) != VN_OK)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const uint32_t width = mRender->GetBackBufferWidth(), height = mRender->GetBackBufferHeight();
    std::fprintf(file, "P6\n%u %u\n255\n", width, height);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    bool ok = true;
    for (uint32_t y = 0; y < height && ok; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            row[x * 3] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p);
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && ok;
}

bool Game::WriteFrameTimes(const char* path, const std::vector<float>& times)
{
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    bool ok = true;
    for (float ms : times)
        ok = std::fprintf(file, "%.3f\n", ms) > 0 && ok;
    return std::fclose(file) == 0 && ok;
}

void Game::ReportBench(bool interrupted)
{
    GameBench::Report report;
    report.width = static_cast<int>(mLayout.clientWidth);
    report.height = static_cast<int>(mLayout.clientHeight);
    report.screenTarget = mScreenTarget != nullptr;
    report.startupMs = GetStartupMs();
    report.loadFrameMs = mBenchLoadFrameMs;
    mBench->MarkPauses(mPauseWatch);
    report.peakRssKb = PeakResidentKb();
    report.wallSeconds = SecondsSince(mBenchStart);
    report.cpuSeconds = CpuSeconds() - mBenchCpuStart;
    const TDMap* map = mBoard && mBoard->GetSession() ? &mBoard->GetSession()->Map() : nullptr;
    report.result = interrupted                        ? "interrupted"
                    : !map                             ? "none"
                    : map->Outcome() == TDMap::Victory ? "victory"
                    : map->Outcome() == TDMap::Defeat  ? "defeat"
                                                       : "playing";
    std::printf("%s\n", mBench->Json(GetFrameTimes(), report).c_str());
    std::fflush(stdout);
}

VNResultEnum Game::UpdateFrame(float dt)
{
    if (!mBench)
        return GameApplication::UpdateFrame(dt);
    if (mBench->Frames() == 0)
    {
        // A player's level is first drawn in the frame that loads it, which takes the renderer's
        // first use of the level's textures and drawing states. The benchmark loaded its level
        // before any frame, so it draws that load frame here, timed apart from the play it measures.
        if (!mBenchLoadFrameDrawn)
        {
            const uint64_t start = SDL_GetPerformanceCounter();
            if (VNResultEnum drawn = DrawFrame(); drawn != VN_OK)
                return drawn;
            mBenchLoadFrameMs = SecondsSince(start) * 1000.0;
            mBenchLoadFrameDrawn = true;
        }
        mBenchStart = SDL_GetPerformanceCounter();
        mBenchCpuStart = CpuSeconds();
        mPauseWatch.Start();
    }
    if (mBoard && mBoard->GetSession())
        mBench->BeforeFrame(*mBoard->GetSession());
    const auto start = framework::PauseWatch::Clock::now();
    VNResultEnum result = GameApplication::UpdateFrame(GameBench::kStep);
    mBench->AfterFrame(GetFrameTimes().Last(), start, framework::PauseWatch::Clock::now());
    if (mBench->Finish())
    {
        // The last frame's picture, to compare builds with (ImageMagick reads PPM).
        if (const char* shot = std::getenv("GEMHOLD_BENCH_SHOT"))
            if (!WriteBackBufferPpm(shot))
                VN_LOG(u"Benchmark: cannot write the picture to '%s'\n", base::FromUtf8(shot));
        if (const char* frames = std::getenv("GEMHOLD_BENCH_FRAMES"))
            if (!WriteFrameTimes(frames, mBench->Times()))
                VN_LOG(u"Benchmark: cannot write the frame times to '%s'\n", base::FromUtf8(frames));
        ReportBench(false);
        Stop();
    }
    return result;
}

bool Game::ParseStartLevel(const std::vector<WString>& arguments, int& episode, int& level)
{
    const CommandLine command = CommandLine::Parse(arguments);
    if (command.action != CommandLine::Action::Play || !command.startLevel)
        return false;
    episode = command.episode;
    level = command.level;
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
    app::ShowErrorBox("Error", text);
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
    else if (mBench)
        startLevel.emplace(mBench->Options().episode, mBench->Options().level);
    ApplyProfileVolumes();
    auto board = std::make_unique<GameWindow>();
    // Cheat keys are for developers only: asked for in the environment, never from the game itself.
    if (const char* cheats = std::getenv("GEMHOLD_CHEATS"); cheats && *cheats && !mBench)
    {
        if (std::string_view(cheats) == "1")
        {
            VN_LOG(u"Cheat keys are on (GEMHOLD_CHEATS=1): Ctrl+R, W, L, M, C, H and 4 in a running level\n");
            board->SetCheatMode(true);
        }
        else
            VN_LOG(u"GEMHOLD_CHEATS='%s' ignored: only 1 turns the cheat keys on\n", base::FromUtf8(cheats));
    }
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
        if (mFrameManager)
            OptionsDialog::DisplayModeChanged(*mFrameManager);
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
    host.playClick = [] { tz::SoundTags::Instance().Play(u"simple"); };
    auto* dialog = new OptionsDialog(mRender.get(), std::move(host));
    if (dialog->Build() != VN_OK)
        VN_LOG(u"Options: the dialog is shown with what could be built\n");
    mFrameManager->AddTopFrame(dialog, true);
    return true;
}
