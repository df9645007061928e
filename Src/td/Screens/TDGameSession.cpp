#include "TDGameSession.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/Graphics.h"
#include "HUD.h"
#include "HUDEpisodeSelect.h"
#include "HUDIngameMenu.h"
#include "HUDLevelResultWindow.h"
#include "HUDLevelSelect.h"
#include "HUDMainMenu.h"
#include "HUDModalInput.h"
#include "HUDModalMessage.h"
#include "HUDProfiles.h"
#include "HUDShopWindow.h"
#include "HUDTutorialOverlay.h"
#include "HUDUnlockMessage.h"
#include "LocalStrings.h"
#include "TDLevelAssist.h"
#include "TDLevelView.h"
#include "TDSplashScreens.h"
#include "TDTutorial.h"
#include "TDTutorialGuide.h"
#include "td/PlayerProgress.h"
#include "td/SoundTags.h"
#include "td/TDArtLoader.h"
#include "td/TDMap.h"
#include "td/TDProgress.h"

namespace
{
// The picture of a menu screen without its buttons and texts, as a backdrop for another window.
std::unique_ptr<HUDWindow> Backdrop(render::Render* render, WStringView layout)
{
    auto window = std::make_unique<HUDWindow>(render, layout);
    std::erase_if(window->mImages, [](const auto& image) { return image->mName != u"background"; });
    window->mButtons.clear();
    window->mTextRects.clear();
    return window;
}
} // namespace

// The tutorial's commands, carried out on the running level, its HUD and the session.
class TDGameSession::TutorialHost : public TDTutorialHost
{
public:
    explicit TutorialHost(TDGameSession& session) : mSession(session) {}

    int TutorialEpisode() const override { return mSession.mEpisode; }
    int TutorialLevel() const override { return mSession.mLevel; }
    void TutorialSetSpeed(float speed) override { mSession.mMap->SetSpeed(speed); }
    void TutorialSetDropOverride(float chance) override { mSession.mMap->SetDropOverride(chance); }
    void TutorialSetBlocks(std::optional<int> blockShop, std::optional<int> blockUI) override
    {
        if (blockShop)
            mSession.mHUD->mBlockShop = *blockShop;
        if (blockUI)
            mSession.mHUD->mBlockUI = *blockUI;
    }
    void TutorialAddGems(int gems) override
    {
        // The shop counts the profile's gems and the level its own; both get the gift.
        const int total = mSession.mProgress.Gems() + gems;
        mSession.mProgress.SetGems(total);
        mSession.mMap->SetGems(total);
    }
    void TutorialAddMoney(int money) override
    {
        mSession.mMap->GiveMoney(money);
        mSession.ShowGift(money);
    }
    void TutorialSetAllowedSpot(std::optional<int> spot) override { mSession.SetAllowedSpot(spot); }
    void TutorialResetSpells() override
    {
        mSession.mMap->ResetSpellCooldowns();
        mSession.mHUD->ResetSpellCooldowns();
    }
    void TutorialHoldWaves(bool held) override { mSession.mMap->SetWavesHeld(held); }
    void TutorialAskSkip(std::function<void()> onConfirm) override
    {
        mSession.ShowTutorialCancel(std::move(onConfirm));
    }

private:
    TDGameSession& mSession;
};

TDGameSession::TDGameSession(TDProgress& progress, render::Render& render, TDSessionHooks hooks)
    : mProgress(progress), mRender(render), mHooks(std::move(hooks))
{
    // The level's sounds come through OnSound, the windows' clicks straight from the tags.
    tz::SoundTags::Instance().LoadSheet("td/sounds_sheet.csv");
    // The HUD first: the map reports its speed to it while a level starts.
    mHUD = std::make_unique<HUD>(&render);
    mMap = std::make_unique<TDMap>(progress, this, TDArtLoader::Load());
    // A player starts every level's first wave from its marker, when ready (not under the unlock cards).
    mMap->SetFirstWaveWaits(true);
    mView = std::make_unique<TDLevelView>(*mMap);
    mHUD->SetMap(mMap.get());
    mImages.SetRender(&render);
    mAssist = std::make_unique<TDLevelAssist>(&render);
    mTutorialHost = std::make_unique<TutorialHost>(*this);
    mTutorial = std::make_unique<TDTutorial>(&render, progress, *mTutorialHost);
}

TDGameSession::~TDGameSession()
{
    // The windows and the menu point into the level; they go before it.
    mTutorial.reset();
    mAssist.reset();
    mMenu.reset();
    mHUD.reset();
    mView.reset();
    mMap.reset();
}

void TDGameSession::SetScreen(ScreenState state)
{
    if (state != mScreen)
        VN_LOG(u"Screen: %s\n", WStringView(ScreenName(state)));
    mScreen = state;
    // A message (a store warning) may open over the shop; anything else ends its backdrop.
    if (state != ScreenState::Shop && state != ScreenState::Message)
        mBackdrop.reset();
    mHUD->SetScreenState(state, LevelHidden());
}

void TDGameSession::PlayMusic(const std::string& track)
{
    if (mHooks.music)
        mHooks.music(track);
}

// --- Screens ---

void TDGameSession::ShowSplash()
{
    PlayMusic(kMenuMusic);
    SetScreen(ScreenState::Splash);
    // Closing by itself after the last picture leads on to the main menu.
    mHUD->PushWindow(std::make_unique<TDSplashScreens>(&mRender, [this] { ShowMainMenu(); }));
}

void TDGameSession::ShowMainMenu()
{
    mMenu.reset();
    PlayMusic(kMenuMusic);
    mReturnTo = u"mmenu";
    SetScreen(ScreenState::MainMenu);
    auto menu = std::make_unique<HUDMainMenu>(&mRender, mProgress.PlayerName());
    // A button that opens nothing is worse than none.
    const bool web = mHooks.openUrl && (!mHooks.urlWorks || mHooks.urlWorks(kWebPage));
    if (HUDButtonOver* url = menu->FindMenuButton(u"url"); url && !web)
        url->mVisible = false;
    mHUD->PushWindow(std::move(menu));
}

void TDGameSession::ShowEpisodeSelect()
{
    std::array<bool, HUDEpisodeSelect::EPISODES> locked{};
    for (int i = 0; i < HUDEpisodeSelect::EPISODES; ++i)
        locked[size_t(i)] = mProgress.EpisodeLocked(i);
    SetScreen(ScreenState::EpisodeSelect);
    mHUD->PushWindow(std::make_unique<HUDEpisodeSelect>(&mRender, mProgress.Gems(), locked));
}

void TDGameSession::ShowLevelSelect()
{
    PlayMusic(kMenuMusic);
    mReturnTo = u"levels";
    SetScreen(ScreenState::LevelSelect);
    mHUD->PushWindow(std::make_unique<HUDLevelSelect>(&mRender, mProgress, mEpisode));
}

void TDGameSession::ShowShop(ShopOrigin origin)
{
    mMenu.reset();
    mTutorial->OnLevelLeft();
    HUDShopHooks hooks;
    hooks.tutorial = [this](const std::string& event) { mMap->Tutorial(event); };
    // The level's gem counter stays equal to the profile's, so a later purchase in the level (a gem
    // spot) starts from what the shop left.
    hooks.gemsChanged = [this](int gems) { mMap->SetGems(gems); };
    auto shop =
        std::make_unique<HUDShopWindow>(&mRender, static_cast<int>(origin), mMap->Upgrades(), mMap->Unlocks(),
                                        mProgress, &mHUD->mBlockShop, std::move(hooks));
    if (!shop->Loaded())
    {
        // A shop without its exit button would hold the player for good: go on as its exit would.
        VN_LOG(u"The shop cannot be shown; going on without it\n");
        if (origin == ShopOrigin::LevelResult && mOutcome != Outcome::None)
            NextLevel();
        else if (origin == ShopOrigin::Menu && mReturnTo == u"levels")
            ShowLevelSelect();
        else
            ShowMainMenu();
        return;
    }
    // From a menu no level lies under the shop: the menu's own picture does.
    if (origin == ShopOrigin::Menu)
        mBackdrop = Backdrop(&mRender, mReturnTo == u"levels" ? HUDLevelSelect::LAYOUT : HUDMainMenu::LAYOUT);
    SetScreen(ScreenState::Shop);
    // The shop told the tutorial it opened while it was built: a gift of gems shows from the start.
    HUDShopWindow* window = shop.get();
    mHUD->PushWindow(std::move(shop));
    window->Refresh();
}

void TDGameSession::ShowProfiles()
{
    PlayerProgress* profile = mProgress.Profile();
    if (!profile)
    {
        VN_LOG(u"Profiles: no profile store; the profile screen is not shown\n");
        return;
    }
    mReturnTo.clear();
    SetScreen(ScreenState::Profiles);
    mHUD->PushWindow(std::make_unique<HUDProfiles>(&mRender, *profile, [this] { AskDeleteProfile(); }));
}

void TDGameSession::ShowInput()
{
    PlayerProgress* profile = mProgress.Profile();
    if (!profile)
    {
        VN_LOG(u"Profiles: no profile store; the name input is not shown\n");
        return;
    }
    const auto purpose = mScreen == ScreenState::NameInput ? HUDModalInput::Purpose::NewProfile
                                                           : HUDModalInput::Purpose::Rename;
    mHUD->PushWindow(std::make_unique<HUDModalInput>(&mRender, *profile, purpose));
}

bool TDGameSession::CanShowNotice() const
{
    switch (mScreen)
    {
    case ScreenState::Playing:
    case ScreenState::Won:
    case ScreenState::Lost:
    case ScreenState::EpisodeSelect:
    case ScreenState::LevelSelect:
    case ScreenState::MainMenu:
    case ScreenState::Shop:
        return true;
    default:
        return false;
    }
}

void TDGameSession::ShowMessage(WStringView caption, WStringView text, ScreenState returnTo)
{
    mMessageReturn = returnTo;
    SetScreen(ScreenState::Message);
    mHUD->PushWindow(std::make_unique<HUDModalMessage>(&mRender, caption, text));
}

void TDGameSession::ShowTutorialCancel(std::function<void()> onConfirm)
{
    if (mHooks.dialog)
        mHooks.dialog(std::make_unique<HUDConfirmTutorialCancelDialog>(&mRender, std::move(onConfirm)));
}

void TDGameSession::AskDeleteProfile()
{
    PlayerProgress* profile = mProgress.Profile();
    if (!profile || !mHooks.dialog)
        return;
    mHooks.dialog(std::make_unique<HUDConfirmProfileDeletionDialog>(&mRender, *profile,
                                                                    [this]
                                                                    {
                                                                        if (HUDWindow* top =
                                                                                mHUD->TopWindow())
                                                                            top->Refresh();
                                                                        if (mHooks.profileChanged)
                                                                            mHooks.profileChanged();
                                                                    }));
}

void TDGameSession::OpenOptions()
{
    if (mHooks.options)
        mHooks.options();
    else
        VN_LOG(u"The options dialog is not available here\n");
}

bool TDGameSession::ShowUnlockMessage(const std::vector<int>& ids)
{
    if (ids.empty() || ids.front() == -1)
        return false;
    auto window = std::make_unique<HUDUnlockMessage>(&mRender, ids);
    if (window->Items().empty())
    {
        VN_LOG(u"Unlock message: none of the %d new items has an icon; not shown\n", int(ids.size()));
        return false;
    }
    mSpeedBeforeUnlock = mMap->Speed();
    mMap->SetSpeed(0.0f);
    SetScreen(ScreenState::UnlockMessage);
    mHUD->PushWindow(std::move(window));
    mHUD->StopDimming();
    return true;
}

void TDGameSession::CloseUnlockMessage()
{
    if (mScreen != ScreenState::UnlockMessage)
        return;
    mHUD->CloseTop();
    mHUD->StopDimming();
    // A level paused by the tutorial's first hint stays paused behind the message.
    mMap->SetSpeed(mSpeedBeforeUnlock);
    SetScreen(ScreenState::Playing);
    mMap->Tutorial("unlock_window_close");
}

// --- Levels ---

bool TDGameSession::StartLevel(int episode, int level)
{
    mEpisode = episode;
    mLevel = level;
    mMenu.reset();
    mHUD->CloseAllWindows();
    SetScreen(ScreenState::Loading);
    if (mHooks.loading)
        mHooks.loading();
    if (!mMap->StartLevel(episode, level))
        return RefuseLevel();
    AfterLevelStart();
    return true;
}

bool TDGameSession::RestartLevel()
{
    mMenu.reset();
    mHUD->CloseAllWindows();
    SetScreen(ScreenState::Loading);
    if (mHooks.loading)
        mHooks.loading();
    if (!mMap->RestartLevel())
        return RefuseLevel();
    // The tutorial has re-armed its first steps for the new attempt: they wait for this event.
    mMap->Tutorial("level_" + std::to_string(mEpisode + 1) + "_" + std::to_string(mLevel + 1) + "_start");
    AfterLevelStart();
    return true;
}

bool TDGameSession::RefuseLevel()
{
    VN_LOG(u"Level %d of episode %d cannot be played: %s\n", mLevel + 1, mEpisode + 1,
           base::FromUtf8(mMap->LoadError()));
    mOutcome = Outcome::None;
    ShowLevelSelect();
    LocalStrings& strings = LocalStrings::Instance();
    ShowMessage(strings.Get(u"level_error_caption"), strings.Get(u"level_error_text"),
                ScreenState::LevelSelect);
    return false;
}

void TDGameSession::AfterLevelStart()
{
    mHUD->StopDimming();
    mPopups.Clear();
    mPopupAt.reset();
    mResultShown = false;
    mFramesOnTop = 0;
    mBestBefore = mProgress.BestScore(mEpisode, mLevel);
    mView->OnLevelStarted(mRender);
    mImages.SetLibrary(mView->Library());
    mHUD->ClearSpellButtons();
    for (int id = 0; id < TDMap::kSpellButtons; ++id)
        mHUD->AddSpellButton(id);
    mHUD->ResetSpellCooldowns();
    mHUD->ShowSpeed(mMap->Speed());
    PlayMusic(kLevelMusic);
    // What a level brings is shown once per profile (N shows it again): a retry goes straight on.
    const int position = mEpisode * kLevelsPerEpisode + mLevel + 1;
    if (mProgress.TutorialParam(kUnlocksSeen) < position &&
        ShowUnlockMessage(mMap->Unlocks().NewUnlocks(mEpisode, mLevel)))
        mProgress.SetTutorialParam(kUnlocksSeen, position);
    else
        SetScreen(ScreenState::Playing);
}

bool TDGameSession::ShowUnlocksAgain()
{
    if (mScreen != ScreenState::Playing)
        return false;
    mMenu.reset();
    return ShowUnlockMessage(mMap->Unlocks().NewUnlocks(mEpisode, mLevel));
}

void TDGameSession::NextLevel()
{
    const Outcome outcome = std::exchange(mOutcome, Outcome::None);
    if (outcome == Outcome::Defeat)
    {
        RestartLevel();
        return;
    }
    if (outcome != Outcome::Victory)
        return;
    int episode = mEpisode;
    int level = mLevel + 1;
    if (level >= kLevelsPerEpisode)
    {
        level = 0;
        ++episode;
    }
    if (episode < kEpisodes)
    {
        StartLevel(episode, level);
        return;
    }
    // The campaign is over: back to the start of it.
    mEpisode = mLevel = 0;
    ShowMainMenu();
}

void TDGameSession::Update(float dt)
{
    // The first frames of a level carry its loading and first drawing: only a gap while the level
    // was already running means the process stood still.
    if (dt > kLongGap && mScreen == ScreenState::Playing && !mHeldByDialog && mFramesOnTop >= 2)
    {
        VN_LOG(u"A frame of %.1f s: the level is paused\n", dt);
        OpenIngameMenu();
    }
    dt = std::min(dt, kMaxFrame);
    // The level stands still under every screen but its own, and while a dialog asks something.
    const bool levelOnTop = mScreen == ScreenState::Playing && !mHeldByDialog;
    mFramesOnTop = levelOnTop ? mFramesOnTop + 1 : 0;
    if (levelOnTop)
    {
        // The rules step at most kMaxStep at a time: on a slow machine a long frame must not let
        // shots fly past their targets or towers miss whole waves.
        for (float left = dt; left > 0.0f && mMap->State() == TDMap::Playing;)
        {
            const float step = std::min(left, kMaxStep);
            mMap->Update(step);
            left -= step;
        }
    }
    float scaled = levelOnTop ? mMap->Speed() * dt : 0.0f;
    if (!LevelHidden())
        mView->Update(dt, scaled);
    mHUD->Update(dt);
    if (mMenu)
    {
        mMenu->Update(dt);
        if (!mMenu->mAlive || mScreen != ScreenState::Playing)
            mMenu.reset();
    }
    if (levelOnTop)
        mPopups.Update(scaled);
    if (TutorialOnTop())
        mTutorial->Update(dt);
    UpdateTutorialGuide(dt);
    if (levelOnTop && !mResultShown && (mMap->State() == TDMap::Won || mMap->State() == TDMap::Lost))
        ShowResult();
}

void TDGameSession::ShowResult()
{
    mResultShown = true;
    mOutcome = mMap->Outcome() == TDMap::Victory ? Outcome::Victory : Outcome::Defeat;
    SetScreen(mOutcome == Outcome::Victory ? ScreenState::Won : ScreenState::Lost);
    PlayMusic(std::string());
    mView->StopEffects();
    const TDMap& map = *mMap;
    HUDLevelResultValues values;
    values.killScore = map.Stats().mKillScore;
    values.comboBonus = map.Stats().mComboBonus;
    values.livesLeft = map.Lives();
    values.livesAtStart = map.MaxLives();
    values.gems = map.Stats().mGemsCollected;
    values.difficulty = map.Difficulty();
    values.episode = map.Episode();
    values.level = map.Level();
    values.victory = mOutcome == Outcome::Victory;
    // The best from before this level was played: the result is stored by the simulation before this
    // runs, and reading it now would call a first completion a best score.
    values.bestScore = mBestBefore;
    VN_LOG(u"Level %d of episode %d %s with %d of %d lives\n", map.Level() + 1, map.Episode() + 1,
           WString(values.victory ? u"won" : u"lost"), int(map.Lives()), int(map.MaxLives()));
    mHUD->PushWindow(std::make_unique<HUDLevelResultWindow>(&mRender, values));
}

VNResultEnum TDGameSession::Draw(render::Graphics& graphics)
{
    // A full-screen screen hides the level: drawing it would only cost fill.
    const bool levelShows = !LevelHidden();
    if (levelShows)
        mView->DrawLevel(graphics);
    else if (mBackdrop)
        mBackdrop->Draw(graphics);
    // Popups go under the ring menu, whose prices must stay readable. Once a window is stacked, the
    // level's popups, menu and effects (the butterflies) go under the dimming and the window.
    auto drawLevelExtras = [&]
    {
        mPopups.Draw(graphics, mImages);
        if (mMenu)
            mMenu->Draw(graphics, mImages);
        mView->DrawEffects(graphics);
    };
    const bool windowsUp = !mHUD->Windows().empty();
    if (levelShows && windowsUp)
        drawLevelExtras();
    VNResultEnum result = mHUD->Draw(graphics);
    if (levelShows && !windowsUp)
        mView->DrawCollectedGems(graphics);
    mHUD->DrawWindows(graphics, 0);
    if (levelShows && !windowsUp)
        drawLevelExtras();
    mHUD->DrawWindows(graphics, 1);
    if (!mGuideTargets.empty())
        if (VNResultEnum r = tdguide::DrawGlows(graphics, mImages, mGuideTargets, mGuideTime);
            result == VN_OK)
            result = r;
    if (TutorialOnTop())
        if (VNResultEnum r = mTutorial->Draw(graphics); result == VN_OK)
            result = r;
    if (VNResultEnum r = mAssist->Draw(*this, graphics); result == VN_OK)
        result = r;
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}

bool TDGameSession::TutorialOnTop() const
{
    return mScreen == ScreenState::Playing || mScreen == ScreenState::Shop;
}

void TDGameSession::UpdateTutorialGuide(float dt)
{
    mGuideTargets.clear();
    const TDTutorialStep* step = mTutorial->Shown();
    if (mScreen != ScreenState::Playing || !step || !mTutorial->Showing() || !mTutorial->Enabled())
        return;
    mGuideTime += dt;
    mGuideTargets = tdguide::Targets(step->mComplete, *mMap, *mView, *mHUD, mAllowedSpot);
    mTutorial->Overlay().KeepClearOf(mGuideTargets);
}

void TDGameSession::OnMouseMove(float x, float y)
{
    mHUD->OnMouseMove(x, y);
    if (TutorialOnTop())
        mTutorial->OnMouseMove(x, y);
    if (mMenu)
        mMenu->HitTest(x, y);
    mAssist->OnMouseMove(x, y);
}

bool TDGameSession::WaveMarkerAt(float x, float y) const
{
    TDVec2 size = mView->WaveHintSize();
    int cx = static_cast<int>(x);
    int cy = static_cast<int>(y);
    const auto& markers = mMap->Waves().Hint().mMarkers;
    for (size_t i = 0; i < markers.size(); ++i)
    {
        const TDWaveMarker& m = markers[i];
        // A marker lifted off the HUD's frames answers where it is drawn, not over the spell tray.
        TDLevelView::Rect placed;
        bool moved = false;
        if (mView->MarkerRect(i, placed, &moved) && moved)
        {
            if (x >= float(placed.x) && x <= float(placed.x + placed.width) && y >= float(placed.y) &&
                y <= float(placed.y + placed.height))
                return true;
            continue;
        }
        const int w = size.x > 0.0f ? static_cast<int>(size.x) : m.width;
        const int h = size.y > 0.0f ? static_cast<int>(size.y) : m.height;
        if (m.Contains(cx, cy, w, h))
            return true;
    }
    return false;
}

void TDGameSession::LevelPress(float x, float y)
{
    TDMap& map = *mMap;
    mPressActed = false;
    if (map.ArmedSpell() >= 0 && mHUD->IndexAt(x, y) == -1)
    {
        int button = map.ArmedSpell();
        HUDSpellButton* spell = mHUD->SpellButton(button);
        map.CastSpell(spell ? spell->mSpellId : button, x, y);
        map.ArmSpell(-1);
        mPressActed = true;
        return;
    }
    if (WaveMarkerAt(x, y))
    {
        // While the tutorial holds the interface, a press on a marker does nothing at all: it is
        // not a click on the enemies or on a menu either.
        if (mHUD->mBlockUI != 0 && mHUD->mBlockUI != 3)
        {
            mPressActed = true;
            return;
        }
        // The simulation reports the bonus popup without a place: it belongs at the press.
        mPopupAt = TDVec2{x, y};
        map.ForceWave();
        mPopupAt.reset();
        mPressActed = true;
    }
    if (const TDUnit* unit = map.Waves().UnitAt(x, y))
        map.SetFocus(unit);
    if (mMenu && mMenu->mState == ContextMenu::Open)
    {
        int value = mMenu->HitTest(x, y);
        if (value == -1)
            mMenu->Close();
        else
            mMenu->Perform(value);
        return; // the press ended in the menu
    }
    mHUD->OnMouseDown(x, y);
}

void TDGameSession::OnMouseDown(float x, float y)
{
    // The skip button lies over the level: its press is not also a click on what lies beneath.
    if (TutorialOnTop() && mTutorial->OnMouseDown(x, y))
        return;
    switch (mScreen)
    {
    case ScreenState::Playing:
        LevelPress(x, y);
        return;
    case ScreenState::UnlockMessage:
        if (mHUD->CommandAt(x, y) == u"ok")
        {
            CloseUnlockMessage();
            // The release of this press lands on the level: it must not open what lies under it.
            mPressActed = true;
        }
        break;
    case ScreenState::Splash:
        if (mHUD->CommandAt(x, y) == u"done")
        {
            mHUD->CloseTop();
            ShowMainMenu();
        }
        break;
    default:
        break;
    }
    mHUD->OnMouseDown(x, y);
}

void TDGameSession::OnMouseUp(float x, float y)
{
    mHUD->OnMouseUp(x, y);
    if (mScreen == ScreenState::Playing)
    {
        LevelRelease(x, y);
        return;
    }
    // Only the screens that act on the release are asked: asking skips a splash picture or shows
    // the next unlocked item. Commands from buttons have played "simple" already.
    switch (mScreen)
    {
    case ScreenState::Won:
    case ScreenState::Lost:
    case ScreenState::IngameMenu:
    case ScreenState::EpisodeSelect:
    case ScreenState::LevelSelect:
    case ScreenState::MainMenu:
    case ScreenState::Shop:
    case ScreenState::Profiles:
    case ScreenState::NameInput:
    case ScreenState::RenameInput:
    case ScreenState::Message:
        break;
    default:
        return;
    }
    const WString command = mHUD->CommandAt(x, y);
    switch (mScreen)
    {
    case ScreenState::Won:
    case ScreenState::Lost:
        ResultRelease(command);
        break;
    case ScreenState::IngameMenu:
        IngameMenuRelease(command);
        break;
    case ScreenState::EpisodeSelect:
        EpisodeRelease(command, command.empty() ? mHUD->IndexAt(x, y) : -1);
        if (command.empty() && mScreen == ScreenState::EpisodeSelect)
            ExplainLocked(x, y);
        break;
    case ScreenState::LevelSelect:
        LevelSelectRelease(command, command.empty() ? mHUD->IndexAt(x, y) : -1);
        if (command.empty() && mScreen == ScreenState::LevelSelect)
            ExplainLocked(x, y);
        break;
    case ScreenState::MainMenu:
        MainMenuRelease(command);
        break;
    case ScreenState::Shop:
        ShopRelease(command);
        break;
    case ScreenState::Profiles:
    case ScreenState::NameInput:
    case ScreenState::RenameInput:
    case ScreenState::Message:
        ProfileScreensCommand(command);
        break;
    default:
        break;
    }
}

void TDGameSession::ResultRelease(const WString& command)
{
    if (command == u"done" || command == u"close" || command == u"menu")
        mTutorial->OnLevelLeft();
    if (command == u"done" || command == u"close")
    {
        mHUD->CloseTop();
        ShowShop(ShopOrigin::LevelResult);
    }
    else if (command == u"restart")
        RestartLevel();
    else if (command == u"menu")
    {
        mHUD->CloseTop();
        ShowEpisodeSelect();
    }
}

void TDGameSession::IngameMenuRelease(const WString& command)
{
    if (command == u"resume" || command == u"close")
        CloseIngameMenu();
    else if (command == u"restart")
    {
        mHUD->CloseTop();
        RestartLevel();
    }
    else if (command == u"mmenu" || command == u"levels")
    {
        const bool toMenu = command == u"mmenu";
        auto leave = [this, toMenu]
        {
            if (mScreen != ScreenState::IngameMenu)
                return;
            mHUD->CloseTop();
            mTutorial->OnLevelLeft();
            if (toMenu)
                ShowMainMenu();
            else
                ShowLevelSelect();
        };
        if (LevelInProgress())
            Confirm(u"leave_level_caption", u"leave_level_message", leave);
        else
            leave();
    }
    else if (command == u"options")
        OpenOptions();
}

void TDGameSession::EpisodeRelease(const WString& command, int index)
{
    if (command == u"back")
    {
        mHUD->CloseTop();
        ShowMainMenu();
    }
    else if (index >= 0 && index < kEpisodes)
    {
        mEpisode = index;
        mHUD->CloseTop();
        ShowLevelSelect();
    }
}

void TDGameSession::LevelSelectRelease(const WString& command, int index)
{
    if (command == u"back")
    {
        mHUD->CloseTop();
        ShowEpisodeSelect();
    }
    else if (command == u"upgrade")
    {
        mHUD->CloseTop();
        ShowShop(ShopOrigin::Menu);
    }
    else if (command.empty() && index >= 0 && index <= mProgress.OpenLevel(mEpisode))
    {
        mLevel = index;
        mHUD->CloseTop();
        StartLevel(mEpisode, mLevel);
    }
}

void TDGameSession::ShopRelease(const WString& command)
{
    if (command == u"back_ac")
    {
        mMap->Tutorial("shop_state_changed");
        mHUD->CloseTop();
        if (mReturnTo == u"levels")
            ShowLevelSelect();
        else
            ShowMainMenu();
    }
    else if (command == u"return_ac")
    {
        mMap->Tutorial("shop_state_changed");
        mHUD->CloseTop();
        // "return" is offered only after a level's result; without one there is no next level to
        // go on to, and the main menu is better than a screen with nothing on it.
        if (mOutcome == Outcome::None)
            ShowMainMenu();
        else
            NextLevel();
    }
}

void TDGameSession::MainMenuRelease(const WString& command)
{
    if (command == u"url")
    {
        if (mHooks.openUrl)
            mHooks.openUrl(kWebPage);
    }
    else if (command == u"play")
    {
        // A player without a name is asked for one first; "ok" then goes on to the episodes.
        if (mProgress.PlayerName().empty() && mProgress.Profile())
        {
            mReturnTo = u"mmenu";
            SetScreen(ScreenState::NameInput);
            ShowInput();
            return;
        }
        mHUD->CloseTop();
        ShowEpisodeSelect();
    }
    else if (command == u"cloze")
    {
        if (mHooks.quit)
            Confirm(u"quit_caption", u"quit_message", mHooks.quit);
    }
    else if (command == u"options")
        OpenOptions();
    else if (command == u"shop")
    {
        mHUD->CloseTop();
        ShowShop(ShopOrigin::Menu);
    }
    else if (command == u"profile")
        ShowProfiles(); // over the main menu, which stays as its backdrop
}

void TDGameSession::ProfileScreensCommand(const WString& command)
{
    switch (mScreen)
    {
    case ScreenState::Profiles:
        ProfilesRelease(command);
        break;
    case ScreenState::NameInput:
    case ScreenState::RenameInput:
        InputRelease(command);
        break;
    case ScreenState::Message:
        MessageRelease(command);
        break;
    default:
        break;
    }
}

void TDGameSession::ProfilesRelease(const WString& command)
{
    PlayerProgress* profile = mProgress.Profile();
    if (!profile)
        return;
    if (command == u"create")
    {
        if (profile->GetOtherNames().size() < size_t(HUDProfiles::SLOTS))
        {
            SetScreen(ScreenState::NameInput);
            ShowInput();
        }
        else
            ShowMessage(LocalStrings::Instance().Get(u"profiles_error"),
                        LocalStrings::Instance().Get(u"profiles_maxcount"), ScreenState::Profiles);
    }
    else if (command == u"back" || command == u"confirm")
    {
        mHUD->CloseTop(); // the list
        mHUD->CloseTop(); // the main menu under it, which greets the chosen player anew
        if (mHooks.profileChanged)
            mHooks.profileChanged();
        ShowMainMenu();
    }
    else if (command == u"rename" && !profile->GetName().empty())
    {
        SetScreen(ScreenState::RenameInput);
        ShowInput();
    }
}

void TDGameSession::InputRelease(const WString& command)
{
    const bool fromMainMenu = mScreen == ScreenState::NameInput && mReturnTo == u"mmenu";
    if (command == u"ok") // the input has made or renamed the profile
    {
        mHUD->CloseTop();
        if (mHooks.profileChanged)
            mHooks.profileChanged();
        if (fromMainMenu)
        {
            mHUD->CloseTop(); // the main menu
            ShowEpisodeSelect();
            return;
        }
        SetScreen(ScreenState::Profiles);
        if (HUDWindow* top = mHUD->TopWindow())
            top->Refresh();
    }
    else if (command == u"cancel")
    {
        mHUD->CloseTop();
        SetScreen(fromMainMenu ? ScreenState::MainMenu : ScreenState::Profiles);
    }
}

void TDGameSession::MessageRelease(const WString& command)
{
    if (command != u"ok")
        return;
    mHUD->CloseTop();
    SetScreen(mMessageReturn);
}

void TDGameSession::LevelRelease(float x, float y)
{
    TDMap& map = *mMap;
    // The release that ends a spell cast or an early wave is not a second click: a spell cast onto
    // a tower must not open the tower's menu.
    if (std::exchange(mPressActed, false))
        return;
    if (map.CollectDropAt(x, y))
        return;
    WString command = mHUD->CommandAt(x, y); // a button's command has played "simple" already
    if (command == u"ok")
    {
        mHUD->CloseTop();
        return;
    }
    if (command == u"options_btn")
    {
        OpenIngameMenu();
        return;
    }
    if (command == u"pause_btn_ac" || command == u"play_btn_ac" || command == u"speed_btn_ac" ||
        command == u"options_btn_ac")
        return;
    if (command == u"pause_btn")
    {
        map.SetSpeed(0.0f);
        return;
    }
    if (command == u"play_btn")
    {
        if (mHUD->mBlockUI <= 1)
        {
            map.SetSpeed(1.0f);
            map.Tutorial("game_play");
        }
        return;
    }
    if (command == u"speed_btn")
    {
        if (mHUD->mBlockUI == 0)
            map.SetSpeed(2.0f);
        return;
    }

    int index = mHUD->IndexAt(x, y);
    if (map.ArmedSpell() >= 0 && index == map.ArmedSpell())
    {
        map.ArmSpell(-1);
        return;
    }
    if (index != -1)
    {
        HUDSpellButton* spell = index >= 0 ? mHUD->SpellButton(index) : nullptr;
        // A cooling spell (-2), a blocked interface or a layout button's index select nothing.
        if (mHUD->mBlockUI != 0 || !spell || !spell->HitTest(x, y))
            return;
        map.ArmSpell(index);
        map.PlaySound("simple");
        // The instant spell is known by its id, so it works in whichever slot it sits.
        if (spell->mSpellId == 4)
        {
            map.CastSpell(spell->mSpellId, x, y);
            map.ArmSpell(-1);
        }
    }
    OpenMenuAt(x, y);
}

int TDGameSession::SpotAt(float x, float y, TDVec2& centre) const
{
    const auto& spots = mMap->LevelMap().Spots();
    for (size_t i = 0; i < spots.size(); ++i)
    {
        if (spots[i]->tower)
            continue; // the tower answers for its spot
        if (mAllowedSpot && *mAllowedSpot != static_cast<int>(i))
            continue;
        TDLevelView::Rect rect;
        if (!mView->SpotRect(i, rect))
            continue;
        if (x >= float(rect.x) && x < float(rect.x + rect.width) && y >= float(rect.y) &&
            y < float(rect.y + rect.height))
        {
            centre = {float(rect.x) + float(rect.width) / 2.0f, float(rect.y) + float(rect.height) / 2.0f};
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TDGameSession::OpenMenuAt(float x, float y)
{
    TDMap& map = *mMap;
    TDVec2 centre;
    int index = SpotAt(x, y, centre);
    const TDSpot* spot = index >= 0 ? map.LevelMap().Spots()[static_cast<size_t>(index)] : nullptr;
    const TDTower* tower = spot || mAllowedSpot ? nullptr : mView->TowerAt(x, y);
    if (!spot && !tower)
        return;
    if (mMenu)
    {
        // Clicking what the menu belongs to closes it; clicking anything else only removes it.
        bool same = tower ? mMenu->mTower == tower : (!mMenu->mTower && mMenu->mSpot == spot);
        if (same)
            mMenu->Close();
        else
            mMenu.reset();
        return;
    }
    if (tower)
        mMenu = ContextMenu::ForTower(map, *tower);
    else if (spot->open)
        mMenu = ContextMenu::ForBuild(map, *spot, centre);
    else
        mMenu = ContextMenu::ForBuySpot(map, *spot, centre);
}

void TDGameSession::OpenIngameMenu()
{
    mMenu.reset();
    mTutorial->Suspend();
    SetScreen(ScreenState::IngameMenu);
    mHUD->PushWindow(std::make_unique<HUDIngameMenu>(&mRender));
}

void TDGameSession::CloseIngameMenu()
{
    mHUD->CloseTop();
    mHUD->StopDimming();
    mTutorial->Resume();
    SetScreen(ScreenState::Playing); // the speed stays as it was
}

void TDGameSession::OnKeyDown(int key)
{
    mHUD->OnKeyDown(key);
    // Enter and Escape answer the profile screens and the message box as their buttons do.
    if (mScreen == ScreenState::Profiles || mScreen == ScreenState::NameInput ||
        mScreen == ScreenState::RenameInput || mScreen == ScreenState::Message)
    {
        if (HUDWindow* top = mHUD->TopWindow())
            if (WString command = top->KeyCommand(key); !command.empty())
                ProfileScreensCommand(command);
        return;
    }
    if (key == input::KEY_ESCAPE)
        EscapePressed();
    else if ((key == 'p' || key == 'P') && mScreen == ScreenState::Playing)
        TogglePause();
    else if ((key == 'n' || key == 'N') && mScreen == ScreenState::Playing)
        ShowUnlocksAgain();
    else
        mAssist->OnKeyDown(*this, key);
}

void TDGameSession::EscapePressed()
{
    switch (mScreen)
    {
    case ScreenState::Playing:
        if (mMenu && mMenu->mState != ContextMenu::Closing)
            mMenu->Close();
        else if (mMap->ArmedSpell() >= 0)
            mMap->ArmSpell(-1);
        else
            OpenIngameMenu();
        break;
    case ScreenState::IngameMenu:
        CloseIngameMenu();
        break;
    case ScreenState::UnlockMessage:
        CloseUnlockMessage();
        break;
    case ScreenState::Splash:
        mHUD->CloseTop();
        ShowMainMenu();
        break;
    case ScreenState::Won:
    case ScreenState::Lost:
        ResultRelease(u"done");
        break;
    case ScreenState::EpisodeSelect:
        EpisodeRelease(u"back", -1);
        break;
    case ScreenState::LevelSelect:
        LevelSelectRelease(u"back", -1);
        break;
    case ScreenState::Shop:
        // The shop's one exit button, unless the tutorial holds the shop.
        if (mHUD->mBlockShop == 0)
            if (const auto* shop = dynamic_cast<const HUDShopWindow*>(mHUD->TopWindow()))
                ShopRelease(shop->Origin() == int(ShopOrigin::Menu) ? u"back_ac" : u"return_ac");
        break;
    case ScreenState::MainMenu:
        MainMenuRelease(u"cloze");
        break;
    default:
        break;
    }
}

bool TDGameSession::LevelInProgress() const
{
    return mMap->State() == TDMap::Playing && mOutcome == Outcome::None && !mResultShown;
}

void TDGameSession::Confirm(WStringView captionKey, WStringView textKey, std::function<void()> action)
{
    if (!mHooks.dialog)
    {
        action();
        return;
    }
    LocalStrings& strings = LocalStrings::Instance();
    mHooks.dialog(std::make_unique<HUDConfirmDialog>(&mRender, strings.Get(captionKey), strings.Get(textKey),
                                                     std::move(action)));
}

void TDGameSession::ExplainLocked(float x, float y)
{
    LocalStrings& strings = LocalStrings::Instance();
    if (mScreen == ScreenState::EpisodeSelect)
    {
        const int episode = HUDEpisodeSelect::PlateAt(x, y);
        if (episode > 0 && mProgress.EpisodeLocked(episode))
            ShowMessage(
                strings.Get(u"locked_caption"),
                base::FormatText(strings.Get(u"episode_locked_text"),
                                 strings.Get(u"episode" + base::FromUtf8(std::to_string(episode - 1)))),
                ScreenState::EpisodeSelect);
    }
    else if (mScreen == ScreenState::LevelSelect)
    {
        const int level = mHUD->IndexAt(x, y);
        const int open = mProgress.OpenLevel(mEpisode);
        if (level > open)
            ShowMessage(strings.Get(u"locked_caption"),
                        base::FormatText(strings.Get(u"level_locked_text"), open + 1),
                        ScreenState::LevelSelect);
    }
}

void TDGameSession::OnFocusLost()
{
    if (mScreen == ScreenState::Playing)
        OpenIngameMenu();
}

void TDGameSession::OnSound(const std::string& tag)
{
    tz::SoundTags::Instance().Play(base::FromUtf8(tag));
}

void TDGameSession::TogglePause()
{
    if (mMap->Speed() != 0.0f)
        mMap->SetSpeed(0.0f);
    else if (mHUD->mBlockUI <= 1)
    {
        // Resuming is the play button's command, with its limits and its event.
        mMap->SetSpeed(1.0f);
        mMap->Tutorial("game_play");
    }
}

void TDGameSession::OnTutorialEvent(const std::string& event)
{
    if (mTutorial)
        mTutorial->OnEvent(event);
}

void TDGameSession::OnLevelRestarted()
{
    if (mTutorial)
        mTutorial->OnLevelStart();
}

void TDGameSession::OnEffect(const std::string& name, TDVec2 pos)
{
    if (mView)
        mView->AddEffect(name, pos);
}

void TDGameSession::OnPopup(int kind, const std::string& text, TDVec2 pos)
{
    if (mPopupAt)
        pos = *mPopupAt;
    mPopups.AddPopup(pos.x, pos.y, kind).mText = base::FromUtf8(text);
}

void TDGameSession::OnSpellCooldown(int button, float /*seconds: the button knows its spell's*/)
{
    // The simulation names the spell; the HUD's button for it starts its own countdown.
    for (size_t i = 0; i < mHUD->SpellButtonCount(); ++i)
        if (HUDSpellButton* spell = mHUD->SpellButton(static_cast<int>(i));
            spell && spell->mSpellId == button)
            spell->StartCooldown();
}

void TDGameSession::ShowGift(int gold)
{
    // Under the gold counter, where the player looks when the number jumps.
    const TDFrameEntry* counter = mHUD->FindTextRect(u"text/coins");
    const float x = counter ? counter->mRect.CentreX() : 512.0f;
    const float y = counter ? float(counter->mRect.y + counter->mRect.height) + kGiftBelowCounter : 384.0f;
    Popup& popup = mPopups.AddPopup(x, y, Popup::Money);
    popup.mText = base::FormatText(LocalStrings::Instance().Get(u"gift_gold"), gold);
    popup.mLife = kGiftSeconds; // a sentence, not a number: it stays long enough to be read
}

void TDGameSession::OnSpeedChanged(float speed)
{
    if (mHUD)
        mHUD->ShowSpeed(speed);
}
