/*
 * Acts as the root screen. It loads particles, fonts, the progress profile and the game session,
 * and then each frame updates and draws the session and an optional modal dialog and routes input
 * to them. A dialog, while present, takes mouse releases, moves and keys ahead of the session, and
 * Update frees it once it is no longer alive. The session's hooks reach the running Game through
 * Game::Get when they fire, so each does nothing when there is no game.
 */
#include "GameWindow.h"

#include "Core/Base/Log.h"
#include "Core/File/Profiles.h"
#include "Core/Input/Input.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Resource/ResourceManager.h"
#include "Game.h"
#include "LocalStrings.h"
#include "SoundSystem.h"
#include "UrlShortcut.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDWindow.h"
#include "td/Screens/TDGameSession.h"
#include "td/Screens/TDLevelAssist.h"
#include "td/TDMap.h"
#include "td/TDProgressProfile.h"

#include "Core/Base/StringConv.h"

#include <cmath>

GameWindow::GameWindow() = default;

GameWindow::~GameWindow()
{
    // The session's images and emitters go before the particle atlases they draw with.
    mDialog.reset();
    mSession.reset();
    render::ParticleSystem::Instance().ReleaseAtlases();
}

namespace
{
// The session's ways out to the program: quitting, the web page and music at the profile's volume.
TDSessionHooks ProgramHooks(TDProgressProfile& progress)
{
    // Each hook looks up the game when it fires instead of capturing it. `music` holds the profile
    // by reference; the profile belongs to the window, and the destructor resets the session
    // first.
    TDSessionHooks hooks;
    hooks.quit = []
    {
        if (Game* game = Game::Get())
            game->Stop();
    };
    hooks.openUrl = [](const std::string& file) { url::OpenShortcut(base::FromUtf8(file)); };
    hooks.music = [&progress](const std::string& track)
    {
        SoundSystem& sound = SoundSystem::Instance();
        // An empty track name is passed to PlayMusicAlone as it is. A named track first takes the
        // profile's current music volume, so a changed volume applies from the next track on.
        if (track.empty())
            sound.PlayMusicAlone(track);
        else
        {
            sound.SetMusicVolume(progress.Progress().GetMusicVolume());
            sound.PlayMusicTrack(track);
        }
    };
    hooks.options = []
    {
        if (Game* game = Game::Get())
            game->ShowOptions();
    };
    hooks.profileChanged = []
    {
        if (Game* game = Game::Get())
            game->ApplyProfileVolumes();
    };
    hooks.loading = []
    {
        if (Game* game = Game::Get())
            game->ShowLoading();
    };
    hooks.urlWorks = [](const std::string& file) { return url::NamesAddress(base::FromUtf8(file)); };
    return hooks;
}
} // namespace

VNResultEnum GameWindow::Init(render::Render& render, std::optional<std::pair<int, int>> startLevel)
{
    // A particle file that fails to load is only logged. Missing fonts are skipped, so mFonts can
    // hold fewer fonts than FONT_NAMES.
    mRender = &render;
    render::ParticleSystem& particles = render::ParticleSystem::Instance();
    particles.SetFolder("td/fx/");
    if (particles.Load("fx2.ptc", render) != VN_OK)
        VN_LOG(u"Particle effects not available: the level is drawn without them\n");
    for (WStringView name : FONT_NAMES)
    {
        SharedPtr<render::BMFont> font =
            resource::ResourceManager::Instance().GetResource<render::BMFont>(name);
        if (!font)
            VN_LOG(u"Font '%s' not available\n", name);
        else
            mFonts.push_back(font);
    }
    mProgress = std::make_unique<TDProgressProfile>();
    // Choosing another profile brings its display mode with it.
    if (Game* game = Game::Get())
        mProgress->Progress().SetDisplay([game] { return !game->IsWindowed(); },
                                         [game] { game->SwitchScreenMode(); });
    SoundSystem::Instance().SetSoundVolume(mProgress->Progress().GetSoundVolume());
    TDSessionHooks hooks = ProgramHooks(*mProgress);
    // Added here rather than in ProgramHooks because it needs this window.
    hooks.dialog = [this](std::unique_ptr<HUDWindow> dialog) { SetDialog(std::move(dialog)); };
    mSession = std::make_unique<TDGameSession>(*mProgress, render, std::move(hooks));
    // Carries a cheat flag set before Init into the new session.
    mSession->Assist().SetCheatMode(mCheatMode);
    // A start level skips the splash screens.
    if (startLevel)
        mSession->StartLevel(startLevel->first, startLevel->second);
    else
        mSession->ShowSplash();
    return VN_OK;
}

// Can be called before Init: the flag is stored and applied when the session is made.
void GameWindow::SetCheatMode(bool on)
{
    mCheatMode = on;
    if (mSession)
        mSession->Assist().SetCheatMode(on);
}

void GameWindow::OnFocusLost()
{
    if (mSession)
        mSession->OnFocusLost();
}

void GameWindow::SetDialog(std::unique_ptr<HUDWindow> dialog)
{
    mDialog = std::move(dialog);
}

VNResultEnum GameWindow::Update(float dt)
{
    if (mSession)
    {
        // The session learns whether a live dialog holds it before it updates. A dialog that ends
        // is freed on the next Update, and the session is then no longer held.
        mSession->SetHeldByDialog(mDialog && mDialog->mAlive);
        mSession->Update(dt);
        TellStoreWarning();
    }
    if (mDialog)
    {
        if (mDialog->mAlive)
            mDialog->Update(dt);
        else
            mDialog.reset();
    }
    return VN_OK;
}

void GameWindow::TellStoreWarning()
{
    // Does nothing without profiles or while the session cannot show a notice, and the warning is
    // taken only after both checks. A failed save shows only its fixed text; profiles set aside
    // also get the warning's detail.
    file::Profiles* profiles = file::Profiles::Peek();
    if (!profiles || !mSession->CanShowNotice())
        return;
    const file::Profiles::PendingWarning warning = profiles->TakeWarning();
    if (warning.kind == file::Profiles::Warning::None)
        return;
    LocalStrings& strings = LocalStrings::Instance();
    const bool unsaved = warning.kind == file::Profiles::Warning::SaveFailed;
    WString text = strings.Get(unsaved ? u"save_error_text" : u"profiles_set_aside_text");
    if (!unsaved)
        text += u" " + warning.detail;
    mSession->ShowMessage(strings.Get(unsaved ? u"save_error_caption" : u"profiles_set_aside_caption"), text,
                          mSession->Screen());
}

VNResultEnum GameWindow::Draw(render::Graphics& graphics)
{
    // The session's result comes first, and a dialog's error replaces only an OK result.
    VNResultEnum result = mSession ? mSession->Draw(graphics) : VN_OK;
    // The dialog is drawn whatever the board reported: it holds the player's input.
    if (mDialog)
        if (VNResultEnum r = mDialog->Draw(graphics); result == VN_OK)
            result = r;
    return result;
}

// Screen units are whole: event points are truncated.
VNResultEnum GameWindow::OnMouseDown(const input::Point& point, int32_t button)
{
    // Only button 1 reaches the session, and a press is dropped while a dialog exists, since the
    // dialog acts on the release.
    if (mDialog || !mSession || button != 1)
        return VN_OK;
    mSession->OnMouseDown(std::trunc(point.x), std::trunc(point.y));
    return VN_OK;
}

VNResultEnum GameWindow::OnMouseUp(const input::Point& point, int32_t)
{
    const float x = std::trunc(point.x), y = std::trunc(point.y);
    if (mDialog)
        mDialog->OnMouseDown(x, y); // a dialog acts on the release
    else if (mSession)
        mSession->OnMouseUp(x, y);
    return VN_OK;
}

VNResultEnum GameWindow::OnMouseMove(const input::Point& point)
{
    // The truncated position is stored even when the dialog takes the move.
    mMouseX = std::trunc(point.x);
    mMouseY = std::trunc(point.y);
    if (mDialog)
        mDialog->OnMouseMove(mMouseX, mMouseY);
    else if (mSession)
        mSession->OnMouseMove(mMouseX, mMouseY);
    return VN_OK;
}

// The wheel goes to the HUD even while a dialog is open, and its point is ignored.
VNResultEnum GameWindow::OnMouseWheel(const input::Point&, int32_t delta)
{
    if (mSession)
        mSession->Hud().OnWheel(delta);
    return VN_OK;
}

VNResultEnum GameWindow::OnKeyDown(int32_t key)
{
    // A held confirmation answers Enter and Escape; no key reaches the level under it.
    if (mDialog)
    {
        // A dialog that is no longer alive but not yet freed still swallows the key.
        if (mDialog->mAlive)
            mDialog->OnKeyDown(key);
        return VN_OK;
    }
    if (!mSession)
        return VN_OK;
    // A cheat chord is nothing else, whether cheats are on or not.
    const Game* game = Game::Get();
    // Control counts as up when there is no game or no input. A key that OnCheatKey takes never
    // reaches the session.
    const bool control = game && game->GetInput() && game->GetInput()->IsKeyDown(input::VK_CONTROL);
    if (!mSession->Assist().OnCheatKey(*mSession, *mProgress, key, control))
        mSession->OnKeyDown(key);
    return VN_OK;
}

VNResultEnum GameWindow::OnChar(WChar character)
{
    // Characters are dropped while a dialog exists; otherwise only the HUD gets them.
    if (mDialog)
        return VN_OK;
    if (mSession)
        mSession->Hud().OnChar(character);
    return VN_OK;
}
