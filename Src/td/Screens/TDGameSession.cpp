#include "TDGameSession.h"

#include <utility>

#include "Core/Base/StringConv.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/Graphics.h"
#include "HUD.h"
#include "HUDIngameMenu.h"
#include "HUDLevelResultWindow.h"
#include "TDLevelView.h"
#include "td/TDDataFiles.h"
#include "td/TDMap.h"
#include "td/TDProgressProfile.h"

TDGameSession::TDGameSession(TDProgress& progress, render::Render& render)
    : mProgress(progress), mRender(render)
{
    // The HUD first: the map reports its speed to it while a level starts.
    mHUD = std::make_unique<HUD>(&render);
    mMap = std::make_unique<TDMap>(progress, this);
    mView = std::make_unique<TDLevelView>(*mMap);
    mHUD->SetMap(mMap.get());
    mImages.SetRender(&render);
}

TDGameSession::~TDGameSession()
{
    // The windows and the menu point into the level; they go before it.
    mMenu.reset();
    mHUD.reset();
    mView.reset();
    mMap.reset();
}

void TDGameSession::StartLevel(int episode, int level)
{
    mMenu.reset();
    mHUD->CloseAllWindows();
    mMap->StartLevel(episode, level);
    AfterLevelStart();
}

void TDGameSession::RestartLevel()
{
    mMenu.reset();
    mHUD->CloseAllWindows();
    mMap->RestartLevel();
    AfterLevelStart();
}

void TDGameSession::AfterLevelStart()
{
    mHUD->StopDimming();
    mPopups.Clear();
    mPopupAt.reset();
    mResultShown = false;
    mView->OnLevelStarted(mRender);
    mImages.SetLibrary(mView->Library());
    mHUD->ClearSpellButtons();
    for (int id = 0; id < TDMap::kSpellButtons; ++id)
        mHUD->AddSpellButton(id);
    mHUD->ResetSpellCooldowns();
    mHUD->ShowSpeed(mMap->mSpeed);
}

void TDGameSession::Update(float dt)
{
    mMap->Update(dt);
    float scaled = mMap->mSpeed * dt;
    mView->Update(dt, scaled);
    mHUD->Update(dt);
    if (mMenu)
    {
        mMenu->Update(dt);
        if (!mMenu->mAlive || mMap->mState != TDMap::Playing)
            mMenu.reset();
    }
    if (mMap->mState == TDMap::Playing)
        mPopups.Update(scaled);
    if (!mResultShown && (mMap->mState == TDMap::Won || mMap->mState == TDMap::Lost))
        ShowResult();
}

void TDGameSession::ShowResult()
{
    mResultShown = true;
    mView->StopEffects();
    const TDMap& map = *mMap;
    HUDLevelResultValues values;
    values.killScore = map.mStats.mKillScore;
    values.comboBonus = map.mStats.mComboBonus;
    values.livesLeft = map.mLives;
    values.livesAtStart = map.mMaxLives;
    values.gems = map.mStats.mGemsCollected;
    values.difficulty = map.mDifficulty;
    values.episode = map.mEpisode;
    values.level = map.mLevel;
    values.victory = map.mResult == TDMap::Victory;
    // The profile's best, read before a defeat is stored; a victory the level session stored already.
    auto* profile = dynamic_cast<TDProgressProfile*>(&mProgress);
    if (profile)
        if (auto stored = profile->Progress().GetLevelResult(map.mEpisode, map.mLevel))
            values.bestScore = stored->high;
    if (!values.victory)
    {
        // A defeat is kept too (with no stars), so the level counts as tried.
        TDLevelResult result;
        result.kills = map.mStats.mKillScore;
        result.combo = map.mStats.mComboBonus;
        result.healthBonus = static_cast<int>(map.mLives * 100.0f);
        result.gems = map.mStats.mGemsCollected;
        result.high = result.kills + result.healthBonus;
        result.mode = map.mDifficulty;
        mProgress.SaveLevelResult(map.mLevel, map.mEpisode, result);
        mProgress.SetGems(map.mStats.mGems);
    }
    mHUD->PushWindow(std::make_unique<HUDLevelResultWindow>(&mRender, values));
}

VNResultEnum TDGameSession::Draw(render::Graphics& graphics)
{
    mView->DrawLevel(graphics);
    VNResultEnum result = mHUD->Draw(graphics);
    mHUD->DrawWindows(graphics, 0);
    if (mMenu)
        mMenu->Draw(graphics, mImages);
    mPopups.Draw(graphics, mImages);
    mView->DrawEffects(graphics);
    mHUD->DrawWindows(graphics, 1);
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}

void TDGameSession::OnMouseMove(float x, float y)
{
    mHUD->OnMouseMove(x, y);
    if (mMenu)
        mMenu->HitTest(x, y);
}

bool TDGameSession::WaveMarkerAt(float x, float y) const
{
    TDVec2 size = mView->WaveHintSize();
    int cx = static_cast<int>(x);
    int cy = static_cast<int>(y);
    for (const TDWaveMarker& m : mMap->mWaves.mHint.mMarkers)
    {
        int w = size.x > 0.0f ? static_cast<int>(size.x) : m.width;
        int h = size.y > 0.0f ? static_cast<int>(size.y) : m.height;
        bool across = m.x > 512 ? (m.x - w < cx && cx < m.x) : (m.x <= cx && cx <= m.x + w);
        if (!across)
            continue;
        if (m.y - h / 2 <= cy && cy <= m.y + h / 2)
            return true;
        if (m.y > 700 && m.y - h <= cy && cy <= m.y)
            return true;
    }
    return false;
}

void TDGameSession::LevelPress(float x, float y)
{
    TDMap& map = *mMap;
    mPressActed = false;
    if (map.mArmedSpell >= 0 && mHUD->IndexAt(x, y) == -1)
    {
        int button = map.mArmedSpell;
        HUDSpellButton* spell = mHUD->SpellButton(button);
        map.CastSpell(spell ? spell->mSpellId : button, x, y);
        map.mArmedSpell = -1;
        mPressActed = true;
        return;
    }
    if ((mHUD->mBlockUI == 0 || mHUD->mBlockUI == 3) && WaveMarkerAt(x, y))
    {
        // The simulation reports the bonus popup without a place: it belongs at the press.
        mPopupAt = TDVec2{x, y};
        map.ForceWave();
        mPopupAt.reset();
        mPressActed = true;
    }
    if (TDUnit* unit = map.mWaves.UnitAt(x, y))
        map.mFocus = unit;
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
    switch (mMap->mState)
    {
    case TDMap::Playing:
        LevelPress(x, y);
        return;
    case kUnlockMessage:
        if (mHUD->CommandAt(x, y) == u"ok")
        {
            mHUD->CloseTop();
            mHUD->StopDimming();
            mMap->SetSpeed(1.0f);
            mMap->mState = TDMap::Playing;
            mMap->Tutorial("unlock_window_close");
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
    int state = mMap->mState;
    if (state == TDMap::Playing)
    {
        LevelRelease(x, y);
        return;
    }
    if (state == TDMap::Won || state == TDMap::Lost)
    {
        WString command = mHUD->CommandAt(x, y);
        if (command == u"done" || command == u"close" || command == u"menu")
        {
            mHUD->CloseTop();
            NextLevel();
        }
        else if (command == u"restart")
            RestartLevel();
        return;
    }
    if (state == kIngameMenu)
    {
        WString command = mHUD->CommandAt(x, y);
        if (command == u"resume" || command == u"close")
            CloseIngameMenu();
        else if (command == u"restart")
            RestartLevel();
        else if (command == u"levels" || command == u"mmenu")
            StartLevel(0, 0); // the level and main menus replace this
        else if (command == u"options" && mOpenOptions)
            mOpenOptions();
    }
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
    if (map.mArmedSpell >= 0 && index == map.mArmedSpell)
    {
        map.mArmedSpell = -1;
        return;
    }
    if (index != -1)
    {
        HUDSpellButton* spell = index >= 0 ? mHUD->SpellButton(index) : nullptr;
        // A cooling spell (-2), a blocked interface or a layout button's index select nothing.
        if (mHUD->mBlockUI != 0 || !spell || !spell->HitTest(x, y))
            return;
        map.mArmedSpell = index;
        map.PlaySound("simple");
        // The instant spell is known by its id, so it works in whichever slot it sits.
        if (spell->mSpellId == 4)
        {
            map.CastSpell(spell->mSpellId, x, y);
            map.mArmedSpell = -1;
        }
    }
    OpenMenuAt(x, y);
}

int TDGameSession::SpotAt(float x, float y, TDVec2& centre) const
{
    const auto& spots = mMap->mMap.Spots();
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
    TDSpot* spot = index >= 0 ? map.mMap.Spots()[static_cast<size_t>(index)].get() : nullptr;
    TDTower* tower = spot || mAllowedSpot ? nullptr : mView->TowerAt(x, y);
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
    mMap->mState = kIngameMenu;
    mHUD->PushWindow(std::make_unique<HUDIngameMenu>(&mRender));
}

void TDGameSession::CloseIngameMenu()
{
    mHUD->CloseTop();
    mHUD->StopDimming();
    mMap->mState = TDMap::Playing; // the speed stays as it was
}

void TDGameSession::NextLevel()
{
    // The shop and the level selection will take over here; until then a won level leads to the
    // next one and a lost level is tried again.
    TDMap& map = *mMap;
    if (map.mResult != TDMap::Victory)
    {
        RestartLevel();
        return;
    }
    int episode = map.mEpisode;
    int level = map.mLevel + 1;
    if (level >= kLevelsPerEpisode)
    {
        level = 0;
        ++episode;
    }
    if (episode >= kEpisodes || !TDDataFiles::Exists(TDMap::LevelFileName(episode, level)))
        episode = level = 0;
    StartLevel(episode, level);
}

void TDGameSession::OnKeyDown(int key)
{
    mHUD->OnKeyDown(key);
    int state = mMap->mState;
    if (key == input::KEY_ESCAPE)
    {
        if (state == TDMap::Playing)
            OpenIngameMenu();
        else if (state == kIngameMenu)
            CloseIngameMenu();
    }
    else if ((key == 'p' || key == 'P') && state == TDMap::Playing)
        mMap->SetSpeed(mMap->mSpeed == 0.0f ? 1.0f : 0.0f);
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

void TDGameSession::OnSpeedChanged(float speed)
{
    if (mHUD)
        mHUD->ShowSpeed(speed);
}
