#include "Game.h"

#include "Core/Base/Log.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/FileManager.h"
#include "LocalStrings.h"
#include "td/PlayerProgress.h"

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
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", MISSING_PLAY_URL_TEXT, nullptr) != 0)
            VN_LOG(u"Error: %s (no message box: %s)\n", MISSING_PLAY_URL_TEXT, SDL_GetError());
        return VN_FAIL;
    }
    files.SetAlias(u"td/", u"data.dat");
    mCaption = LocalStrings::Instance().Get(u"game_caption");
    PlayerProgress progress;
    mWindowed = !progress.GetFullScreen();
    return VN_OK;
}

VNResultEnum Game::ShowStartScreen()
{
    return VN_OK;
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
