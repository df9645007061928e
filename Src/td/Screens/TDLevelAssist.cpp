/*
 * Serves the level screen's hover panel, key-help overlay, cheat mark and keyboard commands. Draw
 * refreshes the panel every frame from the last pointer position: the key help while it is toggled
 * on, otherwise the info of what lies under the pointer, placed clear of an open ring menu.
 * OnCheatKey and OnKeyDown act only while the level is playing with no HUD window stacked over it.
 * They turn keys into ring-menu picks, upgrades, sales, pause, speed changes and armed spells, or
 * into cheats when cheat mode is on.
 */
#include "TDLevelAssist.h"

#include "ContextMenu.h"
#include "HUD.h"
#include "LocalStrings.h"
#include "TDGameSession.h"
#include "TDLevelView.h"
#include "td/TDMap.h"
#include "td/TDProgress.h"

#include <algorithm>

namespace
{
// Keys and the panel work only while the level is playing and the HUD's window stack is empty.
bool LevelScreenUp(TDGameSession& session)
{
    return session.Map().State() == TDMap::Playing && session.Hud().Windows().empty();
}

// The menu's tower items (builds and upgrades) in item order: what the number keys pick.
std::vector<const ContextMenuItem*> TowerItems(const ContextMenu& menu)
{
    // Items without a tower type are skipped, so key 1 is the first tower item even when another
    // item comes before it.
    std::vector<const ContextMenuItem*> items;
    for (const auto& item : menu.mItems)
        if (item->mTowerType)
            items.push_back(item.get());
    return items;
}

// A spot's picture and, below it, the row of its bonus icons.
bool Inside(const TDLevelView::Rect& r, float x, float y)
{
    // The extra 30 units below the picture take in the bonus icon row: a rect at y 100 with height
    // 64 answers up to y 194 (exclusive).
    constexpr float kIconRow = 30.0f;
    return x >= float(r.x) && x < float(r.x + r.width) && y >= float(r.y) &&
           y < float(r.y + r.height) + kIconRow;
}

// The spot's bonus lines under another text (a tower on a boosted spot).
void Append(HUDInfo& info, const HUDInfo& more)
{
    if (more.Empty())
        return;
    // The spot's title becomes a plain line, followed by its own lines.
    info.lines.push_back(more.title);
    info.lines.insert(info.lines.end(), more.lines.begin(), more.lines.end());
}
// What an open ring menu covers: its items on their circle with their ability icons and the prices
// above them.
HUDInfoPanel::Box MenuArea(const ContextMenu* menu)
{
    constexpr float kBeyondRadius = 48.0f;
    if (!menu || menu->mState == ContextMenu::Closing)
        return {};
    // The square reaches 48 beyond the radius: radius 80 centred at (300,200) gives x 172 to 428
    // and y 72 to 328. A closing menu leaves an empty box.
    const float reach = menu->mRadius + kBeyondRadius;
    return {menu->mCentreX - reach, menu->mCentreY - reach, 2.0f * reach, 2.0f * reach};
}
} // namespace

HUDInfo TDLevelAssist::InfoAt(TDGameSession& session, float x, float y) const
{
    const TDMap& map = session.Map();
    // Only a fully open menu's hovered item is described here, and it takes precedence over
    // anything under the pointer.
    if (const ContextMenu* menu = session.Menu(); menu && menu->mState == ContextMenu::Open)
    {
        const int hovered = menu->mHovered;
        if (hovered >= 0 && hovered < static_cast<int>(menu->mItems.size()))
        {
            const ContextMenuItem& item = *menu->mItems[static_cast<size_t>(hovered)];
            if (item.mTowerType)
            {
                const auto items = TowerItems(*menu);
                int key = 0;
                // The key shown is the item's place among the tower items, counting only the first
                // nine; any later item keeps 0.
                for (size_t i = 0; i < items.size() && i < 9; ++i)
                    if (items[i] == &item)
                        key = static_cast<int>(i) + 1;
                HUDInfo info = hudinfo::TowerTypeInfo(map, *item.mTowerType, menu->mSpot, key);
                if (menu->mKind == ContextMenu::TierMenu || menu->mKind == ContextMenu::TowerMenu)
                    info.lines.push_back(LocalStrings::Instance().Get(u"info_upgrade_key"));
                return info;
            }
            // On a tower menu the item with value 0 is the sale, the same value UpgradeOrSell
            // performs for S.
            if (menu->mTower && item.mValue == 0)
                return hudinfo::SellInfo(map, *menu->mTower);
            if (menu->mSpot)
                return hudinfo::SpotInfo(*menu->mSpot);
        }
    }
    HUD& hud = session.Hud();
    // Without a menu item the pointer is tested in a fixed order, first hit wins: spell buttons,
    // the wave marker, a unit, a tower, then an empty spot.
    for (size_t i = 0; i < hud.SpellButtonCount(); ++i)
        if (HUDSpellButton* spell = hud.SpellButton(static_cast<int>(i)); spell && spell->Contains(x, y))
            return hudinfo::SpellInfo(spell->mSpellId, static_cast<int>(i));
    if (session.WaveMarkerAt(x, y))
        return hudinfo::WaveForecast(map);
    if (const TDUnit* unit = map.Waves().UnitAt(x, y))
        return hudinfo::UnitInfo(map, *unit);
    if (const TDTower* tower = session.View().TowerAt(x, y))
    {
        HUDInfo info = hudinfo::TowerInfo(map, *tower);
        if (tower->mSpot)
            Append(info, hudinfo::SpotInfo(*tower->mSpot));
        return info;
    }
    const auto& spots = map.LevelMap().Spots();
    for (size_t i = 0; i < spots.size(); ++i)
    {
        TDLevelView::Rect rect;
        // Spots with a tower are skipped, since the tower test above already covers them with the
        // spot's lines appended.
        if (!spots[i]->tower && session.View().SpotRect(i, rect) && Inside(rect, x, y))
            return hudinfo::SpotInfo(*spots[i]);
    }
    return {};
}

void TDLevelAssist::Refresh(TDGameSession& session)
{
    if (!LevelScreenUp(session))
    {
        mPanel.Hide();
        return;
    }
    if (mHelp)
    {
        mPanel.ShowCentred(hudinfo::KeyHelp(mCheatMode));
        return;
    }
    // A negative x means no pointer position is known yet, so nothing is shown.
    if (mMouseX < 0.0f)
    {
        mPanel.Hide();
        return;
    }
    mPanel.Show(InfoAt(session, mMouseX, mMouseY), mMouseX, mMouseY, MenuArea(session.Menu()));
}

VNResultEnum TDLevelAssist::Draw(TDGameSession& session, render::Graphics& graphics)
{
    Refresh(session);
    // Whoever plays with cheats on sees so, in the corner the level leaves free.
    if (mCheatMode && LevelScreenUp(session))
    {
        // The mark is placed at the screen's width and height, the corner the level leaves free.
        mCheatMark.Show({LocalStrings::Instance().Get(u"cheat_mark"), {}}, HUDInfoPanel::SCREEN_W,
                        HUDInfoPanel::SCREEN_H);
        // A failed mark draw returns at once, and the panel is not drawn that frame.
        if (VNResultEnum r = mCheatMark.Draw(graphics); r != VN_OK)
            return r;
    }
    return mPanel.Draw(graphics);
}

bool TDLevelAssist::OnCheatKey(TDGameSession& session, TDProgress& progress, int key, bool control)
{
    const TDCheat cheat = TDCheatFor(key, control);
    if (cheat == TDCheat::None)
        return false;
    // Once the key is a cheat chord the answer is true even when nothing is done, so the chord is
    // reported as handled with cheats off or outside a playing level.
    if (!mCheatMode || session.Screen() != ScreenState::Playing || session.Map().State() != TDMap::Playing)
        return true;
    TDMap& map = session.Map();
    switch (cheat)
    {
    case TDCheat::Restart:
        session.RestartLevel();
        break;
    case TDCheat::Win:
        map.SetUpEnd(TDMap::Victory);
        break;
    case TDCheat::Lose:
        map.SetUpEnd(TDMap::Defeat);
        break;
    case TDCheat::Gold:
        map.GiveMoney(1000);
        break;
    case TDCheat::Gems:
        // Gems are added to the profile first and then mirrored on the map, so both hold the same
        // count.
        progress.SetGems(progress.Gems() + 100);
        map.SetGems(progress.Gems());
        break;
    case TDCheat::Lives:
        map.SetUpLives(100.0f, 100.0f);
        break;
    case TDCheat::ReadySpells:
        map.ResetSpellCooldowns(); // the rules' cooldowns too, or a ready-looking button would refuse
        session.Hud().ResetSpellCooldowns();
        break;
    case TDCheat::None:
        break;
    }
    return true;
}

bool TDLevelAssist::OnKeyDown(TDGameSession& session, int key)
{
    const TDKeyCommand command = TDKeyCommandFor(key);
    // False leaves the key to other handlers: no command, or the level screen is not up.
    if (command.kind == TDKeyCommand::None || !LevelScreenUp(session))
        return false;
    TDMap& map = session.Map();
    switch (command.kind)
    {
    case TDKeyCommand::PickItem:
        PickItem(session, command.value);
        break;
    case TDKeyCommand::Upgrade:
        UpgradeOrSell(session, false);
        break;
    case TDKeyCommand::Sell:
        UpgradeOrSell(session, true);
        break;
    case TDKeyCommand::Pause:
        session.TogglePause();
        break;
    case TDKeyCommand::Fast:
        // The same limits as the speed buttons while the tutorial holds the interface.
        if (map.Speed() == 2.0f)
        {
            if (session.Hud().mBlockUI <= 1)
                map.SetSpeed(1.0f);
        }
        else if (session.Hud().mBlockUI == 0)
            map.SetSpeed(2.0f);
        break;
    case TDKeyCommand::Spell:
        ArmSpell(session, command.value);
        break;
    case TDKeyCommand::Help:
        mHelp = !mHelp;
        break;
    default:
        return false;
    }
    return true;
}

void TDLevelAssist::PickItem(TDGameSession& session, int n)
{
    ContextMenu* menu = session.Menu();
    if (!menu || menu->mState != ContextMenu::Open)
        return;
    const auto items = TowerItems(*menu);
    // A number beyond the tower items, or a menu that is not open, does nothing.
    if (n >= 1 && static_cast<size_t>(n) <= items.size())
        menu->Perform(items[static_cast<size_t>(n) - 1]->mValue);
}

void TDLevelAssist::UpgradeOrSell(TDGameSession& session, bool sell)
{
    ContextMenu* menu = session.Menu();
    // Upgrade and sell need a tower menu; a spot's build menu ignores U and S.
    if (!menu || menu->mState != ContextMenu::Open || !menu->mTower)
        return;
    if (sell)
    {
        menu->Perform(0);
        return;
    }
    // With two branches to choose from, U would have to guess: the number keys choose.
    const auto items = TowerItems(*menu);
    // One tower item is the single upgrade; none or several do nothing.
    if (items.size() == 1)
        menu->Perform(items.front()->mValue);
}

void TDLevelAssist::ArmSpell(TDGameSession& session, int index)
{
    TDMap& map = session.Map();
    HUD& hud = session.Hud();
    HUDSpellButton* spell = hud.SpellButton(index);
    // While the interface is blocked, spell keys do nothing at all, not even disarming.
    if (!spell || hud.mBlockUI != 0)
        return;
    // The key of the armed spell disarms it, before the cooldown test, so a cooling spell can
    // still be disarmed.
    if (map.ArmedSpell() == index)
    {
        map.ArmSpell(-1);
        return;
    }
    if (spell->IsCooling() || spell->mBlocked)
        return;
    map.PlaySound("simple");
    // The instant spell needs no aim: it is cast at once, as a click on its button does.
    if (spell->mSpellId == 4)
    {
        // A negative pointer position (none known) is clamped, so the cast lands at 0 on that
        // axis.
        map.CastSpell(spell->mSpellId, std::max(mMouseX, 0.0f), std::max(mMouseY, 0.0f));
        map.ArmSpell(-1);
        return;
    }
    map.ArmSpell(index);
}
