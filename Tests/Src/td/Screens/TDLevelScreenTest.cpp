#include "HUDTestSupport.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/HUD.h"
#include "td/Screens/HUDLevelResultWindow.h"
#include "td/Screens/TDGameSession.h"
#include "td/Screens/TDLevelAssist.h"
#include "td/Screens/TDMarkerLayout.h"
#include "td/TDTower.h"
#include "td/TDUnit.h"

#include "Core/Base/StringConv.h"
#include "Core/Input/KeyCodes.h"
#include "Core/Render/Graphics.h"

#include <algorithm>

namespace
{
const char* kUiLayers = "<Layers>"
                        "<Layer name=\"spell/s1\" x=\"300\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"spell/s2\" x=\"360\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"spell/s3\" x=\"420\" y=\"700\" width=\"50\" height=\"50\"/>"
                        "<Layer name=\"ui/wave_hint\" width=\"64\" height=\"32\"/>"
                        "</Layers>";
const char* kStrings = "tower_10000_name;Dart\ntower_10001_name;Dart II\nunit_1_name;Goblin\n"
                       "info_damage;Damage\ninfo_range;Range\ninfo_rate;Reload\ninfo_dps;DPS\n"
                       "info_refund;Back\ninfo_health;Health\ninfo_kill_gold;Gold\ninfo_leak;Leak\n"
                       "info_wave_reward;Reward\ninfo_wave_flyers;Flyers\ninfo_hp;hp\n"
                       "unit_1_2_name;Goblin Raider\ninfo_speed;Speed\n"
                       "cheat_restart;restart\ncheat_win;win\ncheat_lose;lose\ncheat_gold;gold\n"
                       "cheat_gems;gems\ncheat_lives;lives\ncheat_spells;spells\n";

// A spot that adds 4 to every hit and reaches half as far again.
std::string BoostedSpot()
{
    return "<spot x=\"500\" y=\"400\"><p name=\"damage_mult\" value=\"4\"/>"
           "<p name=\"radius_mult\" value=\"1.5\"/></spot>";
}

bool HasLine(const HUDInfo& info, const std::u16string& line)
{
    return std::find(info.lines.begin(), info.lines.end(), line) != info.lines.end();
}

std::string Dump(const HUDInfo& info)
{
    std::string text = base::ToUtf8(info.title);
    for (const auto& line : info.lines)
        text += " | " + base::ToUtf8(line);
    return text;
}
} // namespace

class TDLevelAssistTest : public TDScreenFixture
{
protected:
    void SetUp() override
    {
        mHere = std::make_unique<TDCurrentFolder>(folder.Root());
        folder.Write("td/ui/layers.xml", kUiLayers);
        folder.Write("td/spots/layers.xml", "<Layers><Layer name=\"spots/s\" width=\"60\" "
                                            "height=\"40\"/></Layers>");
        folder.Write("td/strings.csv", kStrings);
        LocalStrings::Destroy();
        render = render::test::MakeHeadless(1024, 768);
    }
    void TearDown() override
    {
        session.reset();
        LocalStrings::Destroy();
        mHere.reset();
    }
    void Begin(const std::string& spots, const std::string& waves = IdleWave(), int budget = 100)
    {
        WriteLevel(Level(spots, waves, budget));
        session = std::make_unique<TDGameSession>(progress, *render);
        session->StartLevel(0, 0);
        Frames(1);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            session->Update(0.05f);
    }
    void Click(float x, float y)
    {
        session->OnMouseDown(x, y);
        session->OnMouseUp(x, y);
    }
    const HUDInfo& HoverAt(float x, float y)
    {
        session->OnMouseMove(x, y);
        session->Assist().Refresh(*session);
        return session->Assist().Panel().Info();
    }
    const ContextMenuItem* Item(int value)
    {
        for (const auto& item : session->Menu()->mItems)
            if (item->mValue == value)
                return item.get();
        return nullptr;
    }
    TDMap& Map() { return session->Map(); }
    const TDSpot& SpotNo(size_t i) { return *Map().LevelMap().Spots()[i]; }

    std::unique_ptr<render::RenderHeadless> render;
    std::unique_ptr<TDGameSession> session;

private:
    std::unique_ptr<TDCurrentFolder> mHere;
};

// The tower's numbers are the ones its shots use: the level, the shop step, a boost and the spot.
TEST_F(TDLevelAssistTest, TowerNumbersFollowTheRulesOfItsShots)
{
    folder.Write("td/upgrades.xml", R"(<upgrades><upgrade id="1"><targets><target id="10000"/></targets>
        <steps><step><attributes><a name="strength" value="25"/><a name="cooldown" value="20"/>
        </attributes></step></steps></upgrade></upgrades>)");
    progress.mUpgrades = {{1, 0}};
    Begin(BoostedSpot());
    const TDTower* tower = Map().BuildTower(10000, SpotNo(0));
    ASSERT_TRUE(tower);
    Frames(1); // the step applies its shop bonus
    HUDTowerNumbers n = hudinfo::TowerNumbers(Map(), *tower);
    EXPECT_FLOAT_EQ(n.damage, 5.0f + 2.0f + 4.0f); // ceil(25% of 5) and the spot's 4
    EXPECT_FLOAT_EQ(n.cooldown, 0.8f);
    EXPECT_FLOAT_EQ(n.range, tower->Range());
    EXPECT_FLOAT_EQ(n.range, 150.0f);
    EXPECT_FLOAT_EQ(n.PerSecond(), 11.0f / 0.8f);
    // A ring-menu item of the same level on the same spot promises the same.
    HUDTowerNumbers type = hudinfo::TypeNumbers(Map(), tower->Level(), &SpotNo(0));
    EXPECT_FLOAT_EQ(type.damage, n.damage);
    EXPECT_FLOAT_EQ(type.cooldown, n.cooldown);
    EXPECT_FLOAT_EQ(type.range, n.range);

    const HUDInfo& info = HoverAt(500, 370); // the tower's picture
    EXPECT_EQ(info.title, u"Dart") << Dump(info);
    EXPECT_TRUE(HasLine(info, u"Damage: 11")) << Dump(info);
    EXPECT_TRUE(HasLine(info, u"Range: 150")) << Dump(info);
    EXPECT_TRUE(HasLine(info, u"DPS: 14")) << Dump(info); // 11 / 0.8, whole
}

// The sell item tells the refund, and selling pays exactly that.
TEST_F(TDLevelAssistTest, SellItemShowsTheRefundThatSellingPays)
{
    Begin(BoostedSpot());
    ASSERT_TRUE(Map().BuildTower(10000, SpotNo(0)));
    Click(500, 370);
    Frames(5);
    ASSERT_TRUE(session->Menu());
    const ContextMenuItem* sell = Item(0);
    ASSERT_TRUE(sell);
    const HUDInfo& info = HoverAt(sell->mX, sell->mY);
    EXPECT_TRUE(HasLine(info, u"Back: 35")) << Dump(info);
    const int before = Map().Stats().mMoney;
    session->OnKeyDown('s');
    EXPECT_TRUE(Map().Towers().empty());
    EXPECT_EQ(Map().Stats().mMoney - before, 35);
    // ... and the refund rises from the spot as it is paid.
    ASSERT_FALSE(session->Popups().Popups().empty());
    EXPECT_EQ(session->Popups().Popups().back()->mText, u"+ 35");
}

// The tower's panel lay over its own ring menu and hid the upgrade's price and the sell button.
TEST_F(TDLevelAssistTest, PanelKeepsClearOfTheOpenMenu)
{
    Begin(BoostedSpot());
    ASSERT_TRUE(Map().BuildTower(10000, SpotNo(0)));
    Click(500, 370);
    Frames(5);
    ASSERT_TRUE(session->Menu());
    const ContextMenu& menu = *session->Menu();
    for (const auto& item : menu.mItems)
    {
        ASSERT_FALSE(HoverAt(item->mX, item->mY).Empty()) << item->mValue;
        const HUDInfoPanel::Box panel = session->Assist().Panel().Place();
        for (const auto& other : menu.mItems)
        {
            // The item's icon and the price written above it.
            const HUDInfoPanel::Box shown{other->mX - 32.0f, other->mY - 45.0f, 64.0f, 77.0f};
            EXPECT_FALSE(panel.Overlaps(shown))
                << "the panel of item " << item->mValue << " covers item " << other->mValue;
        }
    }
}

TEST(HUDInfoPanelTest, PlateKeepsClearOfABoxAroundThePoint)
{
    const HUDInfoPanel::Box menu{400, 300, 256, 256};
    struct Case
    {
        float x, y, w, h;
    } cases[] = {{528, 428, 200, 120}, {420, 320, 300, 200}, {640, 540, 200, 120}, {528, 310, 450, 100}};
    for (const Case& c : cases)
    {
        const HUDInfoPanel::Box box = HUDInfoPanel::PlaceFor(c.x, c.y, c.w, c.h, menu);
        EXPECT_FALSE(box.Overlaps(menu)) << c.x << "," << c.y;
        EXPECT_GE(box.x, 0.0f) << c.x << "," << c.y;
        EXPECT_GE(box.y, 0.0f) << c.x << "," << c.y;
        EXPECT_LE(box.x + box.width, 1024.0f) << c.x << "," << c.y;
        EXPECT_LE(box.y + box.height, 768.0f) << c.x << "," << c.y;
    }
}

TEST_F(TDLevelAssistTest, EnemyAndWaveMarkerTellHealthGoldLeakAndTheEarlyReward)
{
    Begin("",
          "<wave spawn=\"-1\"><u id=\"1\" upgrade=\"1\"/></wave>"
          "<wave spawn=\"-1\" timeout=\"10\"><u id=\"1\" upgrade=\"1\"/><u id=\"1\" upgrade=\"1\" x=\"45\"/>"
          "<u id=\"1\" upgrade=\"1\" x=\"90\"/></wave>");
    // The first wave is started (it pays nothing) and ends: the second one can be called early.
    session->OnMouseDown(10, 100);
    Frames(1);
    for (const auto& unit : Map().SetUpWorld().Units())
        unit->mHealth = 0.0f;
    Frames(5);
    ASSERT_EQ(Map().Waves().FinishedGroups(), 1);
    const HUDInfo& forecast = HoverAt(10, 100); // the marker at the spawn
    EXPECT_TRUE(HasLine(forecast, u"3 x Goblin (10 hp)")) << Dump(forecast);
    const int reward = Map().Waves().EarlyReward();
    ASSERT_GT(reward, 0);
    EXPECT_TRUE(HasLine(forecast, u"Reward: " + base::FromUtf8(std::to_string(reward)))) << Dump(forecast);
    const int before = Map().Stats().mMoney;
    session->OnMouseDown(10, 100);
    EXPECT_EQ(Map().Stats().mMoney - before, reward);

    Frames(2);
    ASSERT_FALSE(Map().Units().empty());
    const TDUnit& unit = *Map().Units().front();
    HUDInfo info = hudinfo::UnitInfo(Map(), unit);
    EXPECT_EQ(info.title, u"Goblin");
    EXPECT_TRUE(HasLine(info, u"Health: 10 / 10")) << Dump(info);
    EXPECT_TRUE(HasLine(info, u"Gold: 5")) << Dump(info);
    EXPECT_TRUE(HasLine(info, u"Leak: 1")) << Dump(info);
}

// Damage is shown whole and reload to a tenth of a second; damage per second is what those two
// give, so the panel's numbers agree with each other.
TEST(HUDInfoNumbersTest, ShotsShowWholeDamageAndAPerSecondThatFollowsFromIt)
{
    const struct
    {
        float damage, cooldown;
        const char16_t *shownDamage, *reload, *perSecond;
    } cases[] = {
        {12.4f, 0.75f, u"12", u"0.8", u"15"}, // 12.4 / 0.75 would say 16.5
        {19.8f, 1.25f, u"20", u"1.3", u"15"},
        {5.0f, 1.0f, u"5", u"1", u"5"},
        {7.0f, 0.0f, u"7", u"0", u"0"},
    };
    for (const auto& c : cases)
    {
        HUDTowerNumbers n;
        n.damage = c.damage;
        n.cooldown = c.cooldown;
        const HUDShownShots shown = hudinfo::ShownShots(n);
        EXPECT_EQ(hudinfo::Number(shown.damage), c.shownDamage) << c.damage;
        EXPECT_EQ(hudinfo::Number(shown.reload), c.reload) << c.cooldown;
        EXPECT_EQ(hudinfo::Number(shown.perSecond), c.perSecond) << c.damage << "/" << c.cooldown;
    }
}

// An enemy's level has its own name (the kind's name where the strings give none), and its
// health reads in whole points, rounded up so that a unit still standing never shows 0.
TEST_F(TDLevelAssistTest, EnemyLevelsHaveNamesAndWholeHealth)
{
    WriteLevel(Level("", "<wave spawn=\"-1\" timeout=\"10\"><u id=\"1\" upgrade=\"2\"/>"
                         "<u id=\"1\" upgrade=\"3\" x=\"45\"/></wave>"));
    const std::string base = SheetRow({{col::id, "1"},
                                       {col::health, "10"},
                                       {col::strength, "1"},
                                       {col::speed, "40"},
                                       {col::cost, "5"},
                                       {col::parent, "-1"}});
    auto level = [](const char* id, const char* levelid, const char* health)
    {
        return SheetRow({{col::id, id},
                         {col::health, health},
                         {col::strength, "1"},
                         {col::speed, "40"},
                         {col::cost, "5"},
                         {col::parent, "1"},
                         {col::levelid, levelid}});
    };
    folder.Write("td/units_sheet.csv",
                 base + "\n" + level("11", "1", "19.8") + "\n" + level("12", "2", "30.2") + "\n");
    session = std::make_unique<TDGameSession>(progress, *render);
    session->StartLevel(0, 0);
    Frames(1);
    const HUDInfo& forecast = HoverAt(10, 100);
    EXPECT_TRUE(HasLine(forecast, u"1 x Goblin Raider (20 hp)")) << Dump(forecast);
    EXPECT_TRUE(HasLine(forecast, u"1 x Goblin (31 hp)")) << Dump(forecast); // level 3 has no name
    session->OnMouseDown(10, 100);
    Frames(2);
    ASSERT_FALSE(Map().Units().empty());
    TDUnit& unit = *Map().SetUpWorld().Units().front();
    HUDInfo info = hudinfo::UnitInfo(Map(), unit);
    EXPECT_EQ(info.title, u"Goblin Raider");
    EXPECT_TRUE(HasLine(info, u"Health: 20 / 20")) << Dump(info);
    unit.mHealth = 0.3f;
    info = hudinfo::UnitInfo(Map(), unit);
    EXPECT_TRUE(HasLine(info, u"Health: 1 / 20")) << Dump(info);
}

TEST(TDKeyCommandTest, KeysGiveTheirCommands)
{
    using K = TDKeyCommand;
    struct Case
    {
        int key;
        TDKeyCommand command;
    } cases[] = {
        {'1', {K::PickItem, 1}},
        {'9', {K::PickItem, 9}},
        {'u', {K::Upgrade, 0}},
        {'S', {K::Sell, 0}},
        {' ', {K::Pause, 0}},
        {'f', {K::Fast, 0}},
        {'q', {K::Spell, 0}},
        {'w', {K::Spell, 1}},
        {'r', {K::Spell, 3}},
        {'t', {K::Spell, 4}},
        {'h', {K::Help, 0}},
        {input::KEY_F1, {K::Help, 0}},
        {'0', {}},
        {'x', {}},
        {input::KEY_ESCAPE, {}},
    };
    for (const Case& c : cases)
    {
        TDKeyCommand got = TDKeyCommandFor(c.key);
        EXPECT_EQ(got.kind, c.command.kind) << c.key;
        EXPECT_EQ(got.value, c.command.value) << c.key;
    }
}

// A cheat is only ever Ctrl with its key, so no key the help gives a player does one; the help
// lists every cheat, with its chord, only when cheats are on.
TEST_F(TDLevelAssistTest, CheatKeysAreCtrlChordsListedInTheHelpOnlyWhenOn)
{
    ASSERT_FALSE(TDCheatKeys().empty());
    for (const TDCheatKey& entry : TDCheatKeys())
    {
        EXPECT_EQ(TDCheatFor(entry.key, true), entry.cheat) << entry.key;
        EXPECT_EQ(TDCheatFor(std::toupper(entry.key), true), entry.cheat) << entry.key;
        EXPECT_EQ(TDCheatFor(entry.key, false), TDCheat::None) << entry.key;
    }
    EXPECT_EQ(TDCheatFor('q', true), TDCheat::None);
    EXPECT_EQ(TDCheatFor(input::KEY_ESCAPE, true), TDCheat::None);

    const HUDInfo plain = hudinfo::KeyHelp(false);
    for (const auto& line : plain.lines)
        EXPECT_EQ(line.find(u"Ctrl"), std::u16string::npos) << base::ToUtf8(line);
    const HUDInfo cheats = hudinfo::KeyHelp(true);
    ASSERT_EQ(cheats.lines.size(), plain.lines.size() + TDCheatKeys().size());
    for (size_t i = 0; i < TDCheatKeys().size(); ++i)
    {
        const TDCheatKey& entry = TDCheatKeys()[i];
        const std::u16string line = cheats.lines[plain.lines.size() + i];
        const std::u16string chord = u"Ctrl+" + std::u16string(1, char16_t(std::toupper(entry.key))) + u": ";
        EXPECT_EQ(line.rfind(chord, 0), 0u) << base::ToUtf8(line);
        EXPECT_EQ(line.substr(chord.size()), LocalStrings::Instance().Get(entry.help)) << base::ToUtf8(line);
    }
}

// Cheats do nothing until the developer turns them on; then each chord does its cheat, and the
// plain key keeps its own meaning (W is a spell key, not a win).
TEST_F(TDLevelAssistTest, CheatChordsActOnlyWhenCheatsAreOn)
{
    Begin(Spot(500, 400), IdleWave(), 300);
    TDLevelAssist& assist = session->Assist();
    EXPECT_TRUE(assist.OnCheatKey(*session, progress, 'w', true)); // taken, and nothing else
    EXPECT_FALSE(assist.OnCheatKey(*session, progress, 'q', true));
    EXPECT_EQ(Map().State(), TDMap::Playing);
    session->OnKeyDown('w');
    EXPECT_EQ(Map().State(), TDMap::Playing);

    assist.SetCheatMode(true);
    EXPECT_FALSE(assist.OnCheatKey(*session, progress, 'w', false)); // without Ctrl: the spell key
    EXPECT_EQ(Map().State(), TDMap::Playing);
    const int gold = Map().Stats().mMoney;
    const int gems = progress.Gems();
    EXPECT_TRUE(assist.OnCheatKey(*session, progress, 'm', true));
    EXPECT_EQ(Map().Stats().mMoney, gold + 1000);
    EXPECT_TRUE(assist.OnCheatKey(*session, progress, 'c', true));
    EXPECT_EQ(progress.Gems(), gems + 100);
    EXPECT_EQ(Map().Stats().mGems, gems + 100);
    EXPECT_TRUE(assist.OnCheatKey(*session, progress, 'h', true));
    EXPECT_EQ(Map().Lives(), 100.0f);
    ASSERT_TRUE(Map().CastSpell(0, 600, 100));
    EXPECT_FALSE(Map().CastSpell(0, 600, 100));
    EXPECT_TRUE(assist.OnCheatKey(*session, progress, '4', true));
    EXPECT_TRUE(Map().CastSpell(0, 600, 100)); // the rules' cooldown ended with the button's
    EXPECT_TRUE(assist.OnCheatKey(*session, progress, 'w', true));
    EXPECT_EQ(Map().Outcome(), TDMap::Victory);
}

// The instant spell is cast from its button, whose click is its only sound; an aimed spell plays
// its own.
TEST_F(TDLevelAssistTest, InstantSpellIsCastWithoutItsSound)
{
    StartMap(Level("", IdleWave()));
    ASSERT_TRUE(map->CastSpell(TDMap::kInstantSpell, 0, 0));
    EXPECT_FALSE(listener.Heard("spell4"));
    ASSERT_TRUE(map->CastSpell(0, 300, 100));
    EXPECT_TRUE(listener.Heard("spell0"));
}

// While the tutorial holds the interface, a press on a wave marker is ignored entirely: no early
// call, and an open ring menu stays as it was.
TEST_F(TDLevelAssistTest, BlockedWaveMarkerPressDoesNothingAtAll)
{
    Begin(Spot(500, 400), "<wave spawn=\"-1\" timeout=\"10\"><u id=\"1\" upgrade=\"1\"/></wave>");
    Click(500, 400);
    Frames(5);
    ASSERT_TRUE(session->Menu());
    ASSERT_EQ(session->Menu()->mState, ContextMenu::Open);
    ASSERT_TRUE(session->WaveMarkerAt(10, 100));
    session->Hud().mBlockUI = 2;
    const int gold = Map().Stats().mMoney;
    Click(10, 100);
    Frames(1);
    EXPECT_EQ(Map().Stats().mMoney, gold);
    EXPECT_FALSE(Map().Waves().Hint().mMarkers.empty());
    ASSERT_TRUE(session->Menu());
    EXPECT_EQ(session->Menu()->mState, ContextMenu::Open);

    session->Hud().mBlockUI = 0; // free again: the press starts the waiting first wave
    session->OnMouseDown(10, 100);
    EXPECT_TRUE(Map().Waves().Hint().mMarkers.empty());
}

TEST_F(TDLevelAssistTest, KeysBuildUpgradeSellPauseSpeedAndArmSpells)
{
    Begin(Spot(500, 400), IdleWave(), 300);
    session->OnKeyDown('1'); // no menu open: nothing to pick
    EXPECT_TRUE(Map().Towers().empty());
    Click(500, 400);
    Frames(5);
    session->OnKeyDown('1');
    ASSERT_EQ(Map().Towers().size(), 1u);
    EXPECT_EQ(Map().Towers()[0]->Level().id, 10000);
    Frames(5);
    Click(500, 370);
    Frames(5);
    session->OnKeyDown('u');
    EXPECT_EQ(Map().Towers()[0]->Level().id, 10001);
    Frames(5);

    session->OnKeyDown(' ');
    EXPECT_EQ(Map().Speed(), 0.0f);
    session->OnKeyDown(' ');
    EXPECT_EQ(Map().Speed(), 1.0f);
    session->OnKeyDown('f');
    EXPECT_EQ(Map().Speed(), 2.0f);
    session->OnKeyDown('f');
    EXPECT_EQ(Map().Speed(), 1.0f);

    session->OnKeyDown('q');
    EXPECT_EQ(Map().ArmedSpell(), 0);
    session->OnKeyDown('q'); // again: disarmed
    EXPECT_EQ(Map().ArmedSpell(), -1);
    session->OnKeyDown('w'); // the instant spell, cast at once
    EXPECT_TRUE(session->Hud().SpellButton(1)->IsCooling());
    EXPECT_EQ(Map().ArmedSpell(), -1);

    // Behind the in-game menu the level's keys do nothing and no panel shows.
    EXPECT_FALSE(HoverAt(325, 725).Empty()); // the first spell button
    session->OnKeyDown(input::KEY_ESCAPE);
    Frames(1);
    session->OnKeyDown('f');
    EXPECT_EQ(Map().Speed(), 1.0f);
    EXPECT_TRUE(HoverAt(325, 725).Empty());
}

TEST(HUDInfoPanelTest, PlateStaysOnScreenAndOffThePoint)
{
    struct Case
    {
        float x, y, w, h;
    } cases[] = {{100, 100, 200, 120},
                 {1000, 100, 200, 120},
                 {100, 760, 200, 120},
                 {1020, 765, 300, 200},
                 {512, 384, 1024, 100}};
    for (const Case& c : cases)
    {
        HUDInfoPanel::Box box = HUDInfoPanel::PlaceFor(c.x, c.y, c.w, c.h);
        EXPECT_GE(box.x, 0.0f) << c.x << "," << c.y;
        EXPECT_GE(box.y, 0.0f) << c.x << "," << c.y;
        EXPECT_LE(box.x + box.width, 1024.0f) << c.x << "," << c.y;
        EXPECT_LE(box.y + box.height, 768.0f) << c.x << "," << c.y;
        if (c.w < 1024.0f - 2.0f * HUDInfoPanel::OFFSET)
        {
            EXPECT_FALSE(box.Contains(c.x, c.y)) << c.x << "," << c.y;
        }
    }
}

// A first completion has no earlier best to tell; the second one shows the first's score.
TEST_F(TDLevelAssistTest, ResultWindowTellsABestScoreOnlyFromAnEarlierRecord)
{
    Begin("", IdleWave());
    Map().SetUpEnd(TDMap::Victory);
    Frames(2);
    ASSERT_EQ(Map().State(), TDMap::Won);
    auto* window = dynamic_cast<HUDLevelResultWindow*>(session->Hud().TopWindow());
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->Values().bestScore);
    const int first = HUDLevelResultWindow::TotalFor(window->Values());

    session->RestartLevel();
    Map().SetUpEnd(TDMap::Victory);
    Frames(2);
    window = dynamic_cast<HUDLevelResultWindow*>(session->Hud().TopWindow());
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Values().bestScore);
    EXPECT_EQ(*window->Values().bestScore, first);
}

// A spawn by the bottom-left corner put its marker on the spell tray; a marker by a spot had its
// countdown written over the tower standing there; a marker by the left edge had it start on the edge.
TEST(TDMarkerLayoutTest, MarkerLeavesTheTrayAndItsLabelLeavesTowersAlone)
{
    const TDBox tray{0, 682, 384, 86};
    struct LiftCase
    {
        TDBox marker;
        float top;
    } lifts[] = {{{20, 728, 64, 32}, 650}, {{500, 728, 64, 32}, 728}, {{300, 600, 64, 32}, 600}};
    for (const LiftCase& c : lifts)
    {
        TDBox placed = tdmarker::KeepClear(c.marker, {tray});
        EXPECT_FLOAT_EQ(placed.y, c.top) << c.marker.x << "," << c.marker.y;
        EXPECT_FALSE(placed.Overlaps(tray));
    }

    const TDBox marker{100, 300, 64, 32};
    const TDBox first{196, 306, 150, 20}; // 32 px to the right, as the rule places it
    const TDBox tower{250, 250, 60, 90};
    EXPECT_FLOAT_EQ(tdmarker::PlaceLabel(marker, first, {}).x, first.x);
    TDBox moved = tdmarker::PlaceLabel(marker, first, {tower});
    EXPECT_FALSE(moved.Overlaps(tower));
    EXPECT_GE(moved.x, 0.0f);
    EXPECT_LE(moved.x + moved.width, 1024.0f);
    EXPECT_GE(moved.y, 0.0f);
    // By the left edge, with the tower beside it, the label goes above the marker along the edge.
    const TDBox edgeMarker{0, 314, 64, 32};
    const TDBox edgeFirst{96, 314, 205, 32};
    const TDBox edgeTower{125, 318, 50, 67};
    TDBox above = tdmarker::PlaceLabel(edgeMarker, edgeFirst, {edgeTower});
    EXPECT_FALSE(above.Overlaps(edgeTower));
    EXPECT_FALSE(above.Overlaps(edgeMarker));
    // Not flush with the screen's edge, where its first letter would be cut.
    EXPECT_GE(above.x, tdmarker::kScreenMargin);
    // With every place partly taken, the one covering least of the tower wins.
    const TDBox bigTower{60, 300, 250, 60};
    const TDBox least = tdmarker::PlaceLabel(edgeMarker, edgeFirst, {bigTower});
    auto covered = [&](const TDBox& b)
    {
        float w = std::min(b.x + b.width, bigTower.x + bigTower.width) - std::max(b.x, bigTower.x);
        float h = std::min(b.y + b.height, bigTower.y + bigTower.height) - std::max(b.y, bigTower.y);
        return std::max(w, 0.0f) * std::max(h, 0.0f);
    };
    EXPECT_LT(covered(least), covered(edgeFirst));
    // With every place taken, the rule's own place stays.
    const TDBox wall{0, 0, 1024, 768};
    EXPECT_FLOAT_EQ(tdmarker::PlaceLabel(marker, first, {wall}).y, first.y);
}

namespace
{
// Fills a rectangle: the one thing on screen drawn with the untextured shader after the dimming.
class FillWindow : public HUDWindow
{
public:
    FillWindow() : HUDWindow(nullptr) {}
    VNResultEnum Draw(render::Graphics& graphics) override { return graphics.FillRect({300, 200, 400, 300}); }
};

// The shader of every draw call of the played-back frame, in order. `current` carries the shader
// set by an earlier frame, which playback does not set again.
std::vector<std::string> DrawShaders(const std::vector<std::string>& calls, std::string& current)
{
    std::vector<std::string> shaders;
    for (const auto& call : calls)
    {
        if (call.rfind("SetShader ", 0) == 0)
            current = call.substr(10);
        else if (call.rfind("DrawIndexedPrimitive ", 0) == 0 || call.rfind("DrawPrimitive ", 0) == 0)
            shaders.push_back(current);
    }
    return shaders;
}
} // namespace

// Gold popups and the map's effects were drawn over the in-game menu. With a window stacked they go
// under the dimming and the window: the frame ends with the window's own (untextured) fill.
TEST_F(TDLevelAssistTest, PopupsDrawUnderAStackedWindow)
{
    const std::string font = "td/data/fonts/main_32_2";
    std::string chars;
    for (int c : std::string("0123456789+ "))
        chars += "<char id=\"" + std::to_string(c) +
                 "\" x=\"0\" y=\"0\" width=\"8\" height=\"10\" xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" "
                 "page=\"0\" chnl=\"15\"/>";
    folder.Write(
        font + ".fnt",
        "<?xml version=\"1.0\"?><font><info face=\"T\" size=\"12\" bold=\"0\" italic=\"0\" charset=\"\" "
        "unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" "
        "outline=\"0\"/><common lineHeight=\"12\" base=\"10\" scaleW=\"16\" scaleH=\"16\" pages=\"1\" "
        "packed=\"0\" alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/><pages><page "
        "id=\"0\" file=\"main_32_2_0.tga\"/></pages><chars>" +
            chars + "</chars></font>");
    hudtest::WriteTga(std::filesystem::path(folder.Root()) / "td/data/fonts/main_32_2_0.tga", 16, 16);
    Begin("");
    session->OnPopup(0, "+ 55", {500, 300});
    std::string shader;
    auto frame = [&]
    {
        EXPECT_EQ(render->BeginFrame(), VN_OK);
        render->mCalls.clear();
        {
            render::Graphics graphics(*render);
            EXPECT_EQ(session->Draw(graphics), VN_OK);
        }
        render->EndFrame();
        render->Playback();
        return DrawShaders(render->mCalls, shader);
    };
    std::vector<std::string> alone = frame();
    ASSERT_FALSE(alone.empty()); // the popup's text
    const std::string textShader = alone.back();

    session->Hud().PushWindow(std::make_unique<FillWindow>());
    Frames(1);
    std::vector<std::string> covered = frame();
    ASSERT_GE(covered.size(), 2u);
    EXPECT_NE(covered.back(), textShader);
    EXPECT_NE(std::find(covered.begin(), covered.end(), textShader), covered.end())
        << "the popup is still drawn";
}
