/*
 * Runs the in-game HUD. The constructor builds frame images, buttons, spell slots and text areas
 * from one layout, and Draw and Update then read the session map for counters, speed, armed spell
 * and tower count. Pushed windows wait in mPending and join mWindows only at the end of Update,
 * after dead windows have been taken out and given OnClosed, so no loop over the stack sees it
 * change. Mouse clicks go to the top window, while wheel, character and key input go to every
 * stacked window. Hit queries reach the layout and spell buttons only while no window is stacked.
 */
#include "HUD.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "LocalStrings.h"
#include "td/TDMap.h"
#include "td/TDSpellTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// A number in general format: no trailing zeros ("20", "12.5").
WString GeneralNumber(float value)
{
    // "%g" keeps six significant digits, so 12.5 prints "12.5" and 20.0 prints "20"; 32 bytes
    // holds any float in this format.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return base::FromUtf8(buffer);
}

WString Integer(int value)
{
    return base::FromUtf8(std::to_string(value));
}
} // namespace

HUD::HUD(render::Render* render) : HUDWindow(render)
{
    std::unique_ptr<file::ImageContainer> layout =
        file::OpenImageContainer(file::FileManager::Instance(), LAYOUT);
    if (!layout)
        VN_LOG(u"HUD: layout '%s' does not exist\n", WString(LAYOUT));
    else
    {
        AddImages(*layout);
        AddButtons(*layout, false);
        // Each layer under "spell" becomes one slot named by its leaf name, in layout order;
        // AddSpellButton fills the slots by index.
        for (const base::ImageInfo* info : LayersUnder(*layout, u"spell", false))
        {
            auto slot = std::make_unique<TDFrameEntry>();
            slot->mName = LeafName(info->name);
            FillEntry(*slot, *info, *layout, false);
            mSpellSlots.push_back(std::move(slot));
        }
        AddTextRects(*layout, true);
        SortImages();
    }
    // The spell cursor is loaded even when the layout is missing.
    mSpellCursor.Load(render, SPELL_CURSOR);
}

HUD::~HUD() = default;

HUDWindow* HUD::PushWindow(std::unique_ptr<HUDWindow> window)
{
    if (!window)
        return nullptr;
    // Only the stacked windows count here, so a second push in the same frame over an empty stack
    // restarts the dimming at 0.
    if (mWindows.empty())
    {
        mFadeState = 1;
        mTime = 0.0f;
    }
    mPending.push_back(std::move(window));
    // The returned window stays owned by the HUD and is deleted when it is closed or all windows
    // are.
    return mPending.back().get();
}

void HUD::CloseTop()
{
    // A window pushed in this frame is the top already: closing it must not take the one beneath
    // and leave it to appear later over a screen that has moved on.
    auto& stack = mPending.empty() ? mWindows : mPending;
    if (stack.empty())
        return;
    // Taken off the stack before it is deleted, so a destructor never sees itself stacked.
    std::unique_ptr<HUDWindow> top = std::move(stack.back());
    stack.pop_back();
}

void HUD::CloseAllWindows()
{
    // Both lists are emptied before any window is destroyed, and none gets OnClosed; the dimming
    // state is left as it is.
    std::vector<std::unique_ptr<HUDWindow>> windows = std::move(mWindows);
    std::vector<std::unique_ptr<HUDWindow>> pending = std::move(mPending);
    mWindows.clear();
    mPending.clear();
}

VNResultEnum HUD::DrawWindows(render::Graphics& graphics, int layer)
{
    // Stack order makes later windows paint over earlier ones; the first error stops the loop and
    // the windows above it are not drawn.
    for (const auto& window : mWindows)
        if (window->mDrawLayer == layer)
            if (VNResultEnum r = window->Draw(graphics); r != VN_OK)
                return r;
    return VN_OK;
}

TDButtonFrame* HUD::FindButton(WStringView name)
{
    return FindLayoutButton(name);
}

void HUD::ShowSpeed(float speed)
{
    // Rounding picks the set: 1.4 and 0.5 both give 1 (play active). A value such as 3 matches
    // none, so all three show their plain variant. Options never shows active.
    const int s = int(std::lround(speed));
    auto show = [this](WStringView name, bool visible)
    {
        if (TDButtonFrame* button = FindButton(name))
            button->mVisible = visible;
    };
    show(u"play_btn_ac", s == 1);
    show(u"play_btn", s != 1);
    show(u"speed_btn_ac", s == 2);
    show(u"speed_btn", s != 2);
    show(u"pause_btn_ac", s == 0);
    show(u"pause_btn", s != 0);
    show(u"options_btn_ac", false);
    show(u"options_btn", true);
}

HUDSpellButton* HUD::AddSpellButton(int spellId)
{
    if (!mMap)
        return nullptr;
    // The spell id is offset into the record ids: spell 2 looks up record kFirstSpellRecord + 2,
    // and that same record is checked for unlocking.
    const int record = TDSpellTable::kFirstSpellRecord + spellId;
    const TDSpellEntry* entry = mMap->Spells().Find(record);
    if (!entry || !mMap->Unlocks().IsUnlocked(record, mMap->Progress()))
        return nullptr;
    return AddSpellButton(spellId, *entry);
}

HUDSpellButton* HUD::AddSpellButton(int spellId, const TDSpellEntry& entry)
{
    // The nth button takes slot n; once every slot is used, the call logs and returns null.
    const size_t index = mSpellButtons.size();
    if (index >= mSpellSlots.size())
    {
        VN_LOG(u"HUD: no spell slot left for spell %d\n", spellId);
        return nullptr;
    }
    mSpellButtons.push_back(
        std::make_unique<HUDSpellButton>(mRender, spellId, entry, *mSpellSlots[index], int(index)));
    return mSpellButtons.back().get();
}

void HUD::ResetSpellCooldowns()
{
    for (auto& button : mSpellButtons)
        button->ResetCooldown();
}

HUDSpellButton* HUD::SpellButton(int index) const
{
    // A negative index, such as ArmedSpell's -1 when nothing is armed, gives null, which
    // UpdateArmedGlow relies on to drop the glow.
    if (index < 0 || size_t(index) >= mSpellButtons.size())
        return nullptr;
    return mSpellButtons[size_t(index)].get();
}

std::vector<std::pair<WString, WString>> HUD::CounterTexts() const
{
    std::vector<std::pair<WString, WString>> texts;
    if (!mMap)
        return texts;
    // Lives use the general format, so fractional lives show as "12.5/20"; money and gems show as
    // integers.
    texts.emplace_back(u"text/mana", GeneralNumber(mMap->Lives()) + u"/" + GeneralNumber(mMap->MaxLives()));
    texts.emplace_back(u"text/coins", Integer(mMap->Stats().mMoney));
    texts.emplace_back(u"text/crystals", Integer(mMap->Stats().mGems));
    const int count = mMap->Waves().WaveCount();
    // Clamped so that, with 12 groups underway in a 10-wave level, the counter reads 10/10.
    const int current = std::min(mMap->Waves().GroupsUnderway(), count);
    texts.emplace_back(u"text/waves", LocalStrings::Instance().Get(u"game_wave") + u" " + Integer(current) +
                                          u"/" + Integer(count));
    return texts;
}

void HUD::UpdateSpellBlocking()
{
    // The instant spell acts on towers: without any it cannot be used.
    const bool noTowers = mMap && mMap->Towers().empty();
    for (auto& button : mSpellButtons)
        button->mBlocked = button->mSpellId == 4 && noTowers;
}

void HUD::UpdateArmedGlow(float dt)
{
    // A hidden level or a missing map counts as nothing armed, which drops the glow.
    const int armed = mMap && !mLevelHidden ? mMap->ArmedSpell() : -1;
    const HUDSpellButton* button = SpellButton(armed);
    if (!button)
    {
        mArmedGlow.reset();
        mGlowButton = -1;
        return;
    }
    // Made once per arming (not every frame when the effect is missing).
    if (mGlowButton != armed)
    {
        mGlowButton = armed;
        mArmedGlow = TDEffect::Create("active");
        if (mArmedGlow)
        {
            // The position is read once, when the glow is made, so it does not follow the button
            // afterwards.
            mArmedGlow->SetPosition({button->mCentreX, button->mCentreY});
            mArmedGlow->SetLoop(true);
            mArmedGlow->Start();
        }
    }
    if (mArmedGlow)
        mArmedGlow->Update(dt);
}

VNResultEnum HUD::Draw(render::Graphics& graphics)
{
    VNResultEnum result = VN_OK;
    // With the level hidden, only the dimming is drawn. Once a step fails, the later steps are
    // skipped, but the glow and the dimming are still drawn.
    if (!mLevelHidden)
    {
        graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        if (mMap && mMap->ArmedSpell() >= 0)
            result = mSpellCursor.Draw(graphics, mMouseX, mMouseY);
        UpdateSpellBlocking();
        for (auto& button : mSpellButtons)
            if (result == VN_OK)
                result = button->Draw(graphics);
        if (result == VN_OK)
            result = DrawImages(graphics);
        if (result == VN_OK)
            result = DrawButtons(graphics);
        // Over the tray and the icon: under them the halo would hardly show.
        if (mArmedGlow)
            mArmedGlow->Draw(graphics);
        for (const auto& [name, text] : CounterTexts())
            if (result == VN_OK)
                result = DrawTextFitted(graphics, name, text);
    }
    if (mFadeState == 1 || mFadeState == 2)
    {
        // State 1 rises linearly (mTime 0.05 of 0.1 gives 0.25), state 2 holds 0.5, and state 0
        // draws nothing.
        const float alpha = mFadeState == 1 ? std::min(mTime / FADE_TIME, 1.0f) * FADE_ALPHA : FADE_ALPHA;
        graphics.SetColour(0.0f, 0.0f, 0.0f, alpha);
        // FillRect always runs; the condition only keeps the earlier error, if there was one.
        if (VNResultEnum r = graphics.FillRect({0.0f, 0.0f, 1024.0f, 768.0f}); result == VN_OK)
            result = r;
    }
    // The colour is reset so that later drawing is not tinted black.
    graphics.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    return result;
}

void HUD::Update(float dt)
{
    HUDWindow::Update(dt);
    mSpellCursor.Update(dt);
    // The dimming holds at state 2 until StopDimming sets it to 0.
    if (mFadeState == 1)
    {
        mTime += dt;
        if (mTime > FADE_TIME)
            mFadeState = 2;
    }
    UpdateSpellBlocking();
    // Spell buttons get the game speed for their timing, or 1 without a map.
    const float speed = mMap ? mMap->Speed() : 1.0f;
    for (auto& button : mSpellButtons)
        button->Update(dt, speed);
    UpdateArmedGlow(dt);
    // By index: a window's update may push windows (to mPending) but must not see the stack move.
    for (size_t i = 0; i < mWindows.size(); ++i)
        mWindows[i]->Update(dt);

    // Dead windows are moved out first, and OnClosed runs only after the stack is compacted, so a
    // window pushed from OnClosed lands in mPending.
    std::vector<std::unique_ptr<HUDWindow>> closed;
    for (auto it = mWindows.begin(); it != mWindows.end();)
    {
        if (!(*it)->mAlive)
        {
            closed.push_back(std::move(*it));
            it = mWindows.erase(it);
        }
        else
            ++it;
    }
    for (auto& window : closed)
        window->OnClosed();
    // Closed windows are destroyed here, after every OnClosed call.
    closed.clear();

    // Pending windows go on top in push order, so a window pushed during a frame gets its first
    // Update in the next frame.
    for (auto& window : mPending)
        mWindows.push_back(std::move(window));
    mPending.clear();
}

void HUD::OnMouseMove(float x, float y)
{
    // Spell buttons still see moves while a window is stacked.
    HUDWindow::OnMouseMove(x, y);
    if (HUDWindow* top = TopWindow())
        top->OnMouseMove(x, y);
    for (auto& button : mSpellButtons)
        button->OnMouseMove(x, y);
}

void HUD::OnMouseUp(float x, float y)
{
    // With no window stacked, clicks reach nothing here.
    if (HUDWindow* top = TopWindow())
        top->OnMouseUp(x, y);
}

void HUD::OnMouseDown(float x, float y)
{
    if (HUDWindow* top = TopWindow())
        top->OnMouseDown(x, y);
}

void HUD::OnWheel(int delta)
{
    // By index and bottom to top, like Update.
    for (size_t i = 0; i < mWindows.size(); ++i)
        mWindows[i]->OnWheel(delta);
}

void HUD::OnChar(WChar code)
{
    for (size_t i = 0; i < mWindows.size(); ++i)
        mWindows[i]->OnChar(code);
}

void HUD::OnKeyDown(int key)
{
    for (size_t i = 0; i < mWindows.size(); ++i)
        mWindows[i]->OnKeyDown(key);
}

int HUD::IndexAt(float x, float y)
{
    // Windows are searched from the top down. Once any window is stacked, layout and spell buttons
    // are never reported, even when the point misses every window.
    if (!mWindows.empty())
    {
        for (auto it = mWindows.rbegin(); it != mWindows.rend(); ++it)
            if (int index = (*it)->IndexAt(x, y); index != -1)
                return index;
        return -1;
    }
    if (int index = HUDWindow::IndexAt(x, y); index != -1)
        return index;
    for (const auto& button : mSpellButtons)
    {
        if (button->HitTest(x, y))
            return button->mIndex;
        // A button that contains the point but fails HitTest ends the search with -2.
        if (button->Contains(x, y))
            return -2;
    }
    return -1;
}

WString HUD::CommandAt(float x, float y)
{
    // A stacked top window answers alone, even with an empty command. Spell buttons come before
    // layout buttons here, the reverse of IndexAt.
    if (HUDWindow* top = TopWindow())
        return top->CommandAt(x, y);
    for (const auto& button : mSpellButtons)
        if (button->HitTest(x, y))
            return button->mName;
    return HUDWindow::CommandAt(x, y);
}
