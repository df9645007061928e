/*
 * Checks the level HUD over a small layout written by HUDFixture: a frame, four speed buttons each
 * with a highlighted twin, three spell slots and four counter plates. The tests cover building
 * from that layout and the window stack, where pushed windows wait until Update joins them. They
 * also cover dimming, input routing, closing and deleting windows, the speed buttons, spell
 * buttons and their cooldowns, counter texts and how they fit their plates, and drawing per screen
 * state. ProbeWindow writes each call it gets into a log the test shares, so call order can be
 * compared as plain strings.
 */
#include "td/Screens/HUD.h"
#include "Core/Base/StringConv.h"
#include "HUDTestSupport.h"
#include "td/TDArtLoader.h"
#include "td/TDMap.h"
#include "td/TDProgressMemory.h"
#include "td/TDSpellTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace hudtest;

namespace
{
// Records what the HUD does to it in a shared log.
class ProbeWindow : public HUDWindow
{
public:
    // The log is held by reference, so it must outlive the window, which the HUD deletes when it
    // closes.
    ProbeWindow(std::vector<std::string>& log, std::string name)
        : HUDWindow(nullptr), mLog(log), mProbeName(std::move(name))
    {
    }
    // Deletion is logged, so a test sees when the HUD frees a window and whether OnClosed came
    // first.
    ~ProbeWindow() override { mLog.push_back(mProbeName + " deleted"); }
    VNResultEnum Draw(render::Graphics&) override
    {
        mLog.push_back(mProbeName + " draw");
        return VN_OK;
    }
    void OnClosed() override { mLog.push_back(mProbeName + " closed"); }
    void OnMouseDown(float, float) override { mLog.push_back(mProbeName + " down"); }
    void OnChar(WChar) override { mLog.push_back(mProbeName + " char"); }
    // Every point gives a command, which shows whether the HUD asks this window at all.
    WString CommandAt(float, float) override { return u"probe"; }

private:
    std::vector<std::string>& mLog;
    std::string mProbeName;
};

// Both icon paths get the same file. None of these tests writes the default path, so a button
// built with it has no icon.
TDSpellEntry Spell(int id, int cooldown, const std::string& icon = "td/data/spells/none.tga")
{
    TDSpellEntry entry;
    entry.id = id;
    entry.icon = icon;
    entry.iconCooling = icon;
    entry.cooldown = cooldown;
    return entry;
}

class HUDFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<file::LayerRecord> layers = {Layer("frame", 0, 668, 1024, 100)};
        // Buttons stand 50 apart from x 10, each plain layer followed by its _ac twin, so
        // pause_btn_ac is the sixth button, at x 110.
        int x = 10;
        for (std::string name : {"play", "speed", "pause", "options"})
        {
            layers.push_back(Layer("button/" + name + "_btn", x, 10, 40, 40));
            layers.push_back(Layer("button/" + name + "_btn_ac", x, 10, 40, 40));
            x += 50;
        }
        // Spell slots sit at x 100, 150 and 200, all at y 700 and 40 pixels square.
        for (int i = 0; i < 3; ++i)
            layers.push_back(Layer("spell/s" + std::to_string(i), 100 + 50 * i, 700, 40, 40));
        // The four counters share one place and differ only by name.
        for (std::string name : {"mana", "coins", "crystals", "waves"})
            layers.push_back(Layer("text/" + name, 600, 700, 100, 30));
        folder.WriteLayout("td/ui", layers);
    }

    GameFolder folder;
};
} // namespace

TEST_F(HUDFixture, BuildsFromTheLayoutWithFullTextNamesAndSpellSlots)
{
    HUD hud(nullptr);
    // Only the frame becomes a plain image; the eight button layers become buttons.
    EXPECT_EQ(hud.mImages.size(), 1u);
    EXPECT_EQ(hud.mButtons.size(), 8u);
    ASSERT_EQ(hud.mSpellSlots.size(), 3u);
    EXPECT_EQ(hud.mSpellSlots[2]->mName, u"s2");
    EXPECT_EQ(hud.mSpellSlots[2]->mRect.x, 200);
    EXPECT_NE(hud.FindTextRect(u"text/coins"), nullptr);
    // Text rects are found only by their full layer name.
    EXPECT_EQ(hud.FindTextRect(u"coins"), nullptr);
    EXPECT_EQ(hud.FindButton(u"pause_btn_ac"), hud.mButtons[5].get());
    EXPECT_EQ(hud.FindButton(u"nothing"), nullptr);
}

TEST_F(HUDFixture, WindowStackJoinsOnUpdateClosesAtOnceAndDeletesDeadWindows)
{
    auto r = MakeRender();
    std::vector<std::string> log;
    HUD hud(nullptr);
    auto drawWindows = [&](int layer)
    {
        log.clear();
        DrawnTriangles(*r, [&](render::Graphics& g) { return hud.DrawWindows(g, layer); });
        return log;
    };

    hud.PushWindow(std::make_unique<ProbeWindow>(log, "a"));
    // A push starts the dimming at once, even though the window is still waiting.
    EXPECT_EQ(hud.mFadeState, 1);
    // Pushed but not stacked: not drawn, given no input, and the HUD still answers for the level.
    EXPECT_EQ(hud.TopWindow(), nullptr);
    EXPECT_TRUE(drawWindows(0).empty());
    hud.OnMouseDown(1, 1);
    EXPECT_TRUE(log.empty());
    // While pending, the window takes no input, and CommandAt falls back to the HUD, which has
    // nothing at (5000, 5000).
    EXPECT_EQ(hud.CommandAt(5000, 5000), u"");

    hud.Update(0.03f); // the dimming runs at twice the frame time
    ASSERT_NE(hud.TopWindow(), nullptr);
    EXPECT_EQ(hud.mFadeState, 1);
    // Once stacked, the window answers every point, even off-screen.
    EXPECT_EQ(hud.CommandAt(5000, 5000), u"probe");
    hud.Update(0.03f);
    EXPECT_EQ(hud.mFadeState, 2);

    // A second push leaves the dimming as it is.
    const float time = hud.mTime;
    // PushWindow returns the pushed window, and neither the fade state nor the time restarts.
    auto* b = static_cast<ProbeWindow*>(hud.PushWindow(std::make_unique<ProbeWindow>(log, "b")));
    EXPECT_EQ(hud.mFadeState, 2);
    EXPECT_EQ(hud.mTime, time);
    hud.Update(0.01f);
    // Set after the Update that stacks b. DrawWindows draws only the windows of the layer asked
    // for.
    b->mDrawLayer = 1;
    EXPECT_EQ(drawWindows(0), std::vector<std::string>({"a draw"}));
    EXPECT_EQ(drawWindows(1), std::vector<std::string>({"b draw"}));

    log.clear();
    hud.OnMouseDown(1, 1);
    hud.OnChar(u'x');
    // Mouse presses go to the top window alone, while characters go to every window, bottom first.
    EXPECT_EQ(log, std::vector<std::string>({"b down", "a char", "b char"}));

    log.clear();
    hud.CloseTop();
    // CloseTop deletes the window at once, without calling OnClosed.
    EXPECT_EQ(log, std::vector<std::string>({"b deleted"}));
    EXPECT_EQ(hud.Windows().size(), 1u);

    log.clear();
    hud.TopWindow()->mAlive = false;
    // A window that marks itself dead is closed and deleted on the next Update, with OnClosed
    // first.
    hud.Update(0.01f);
    EXPECT_EQ(log, std::vector<std::string>({"a closed", "a deleted"}));
    EXPECT_TRUE(hud.Windows().empty());

    log.clear();
    // On an empty stack this does nothing.
    hud.CloseTop(); // nothing to close
    // Closing takes the window pushed in this frame, not the stacked one beneath it.
    hud.PushWindow(std::make_unique<ProbeWindow>(log, "a"));
    hud.Update(0.01f);
    hud.PushWindow(std::make_unique<ProbeWindow>(log, "b"));
    log.clear();
    hud.CloseTop();
    // The pending b goes, so the following Update has nothing new to stack.
    EXPECT_EQ(log, std::vector<std::string>({"b deleted"}));
    hud.Update(0.01f);
    ASSERT_EQ(hud.Windows().size(), 1u);
    EXPECT_EQ(hud.PendingCount(), 0u);

    log.clear();
    hud.PushWindow(std::make_unique<ProbeWindow>(log, "c"));
    hud.CloseAllWindows(); // pending ones go too
    // Pending windows are deleted before stacked ones.
    EXPECT_EQ(log, std::vector<std::string>({"c deleted", "a deleted"}));
    EXPECT_EQ(hud.PendingCount(), 0u);
}

TEST_F(HUDFixture, SpeedButtonsFollowTheSpeed)
{
    HUD hud(nullptr);
    // Speed 0 highlights pause, 1 highlights play and 2 highlights speed; options keeps its plain
    // look.
    const std::vector<std::pair<float, std::set<std::u16string>>> cases = {
        {0.0f, {u"play_btn", u"speed_btn", u"pause_btn_ac", u"options_btn"}},
        {1.0f, {u"play_btn_ac", u"speed_btn", u"pause_btn", u"options_btn"}},
        {2.0f, {u"play_btn", u"speed_btn_ac", u"pause_btn", u"options_btn"}},
    };
    for (const auto& [speed, visible] : cases)
    {
        hud.ShowSpeed(speed);
        std::set<std::u16string> shown;
        for (const auto& button : hud.mButtons)
            if (button->mVisible)
                shown.insert(button->mName);
        EXPECT_EQ(shown, visible) << "speed " << speed;
    }
    // A click where a highlighted button is hidden reaches the plain one under it.
    hud.ShowSpeed(0.0f);
    // play_btn and play_btn_ac share (10, 10), so with the highlight hidden the plain button
    // answers.
    EXPECT_EQ(hud.CommandAt(20, 20), u"play_btn");
}

TEST(HUDSpellButtonTest, CooldownRunsWithTheGameSpeed)
{
    TDFrameEntry slot;
    slot.mName = u"s0";
    slot.mRect = {100, 700, 40, 40};
    HUDSpellButton button(nullptr, 0, Spell(3000, 10), slot, 0);
    struct Step
    {
        float dt, speed, remaining;
        bool cooling;
    };
    // Each Update takes dt times speed off the remaining time: 10 - 0 = 10, 10 - 2 = 8 and 8 - 4 =
    // 4. Then 4 - 10 stops at 0 and the cooling ends.
    button.StartCooldown();
    for (const Step& s :
         {Step{2, 0, 10, true}, Step{2, 1, 8, true}, Step{2, 2, 4, true}, Step{5, 2, 0, false}})
    {
        button.Update(s.dt, s.speed);
        EXPECT_FLOAT_EQ(button.mRemaining, s.remaining) << "speed " << s.speed;
        EXPECT_EQ(button.IsCooling(), s.cooling);
    }
}

TEST_F(HUDFixture, CoolingOrBlockedSpellAnswersMinusTwoAndGivesNoCommand)
{
    HUD hud(nullptr);
    ASSERT_NE(hud.AddSpellButton(0, Spell(3000, 10)), nullptr);
    ASSERT_NE(hud.AddSpellButton(1, Spell(3001, 10)), nullptr);
    ASSERT_NE(hud.AddSpellButton(4, Spell(3004, 10)), nullptr);
    // Slots follow the order buttons are added, not the number given: index 4 takes the third
    // slot, s2, and a fourth button finds no slot left.
    EXPECT_EQ(hud.AddSpellButton(2, Spell(3002, 10)), nullptr); // three slots only

    // Without its icon a button answers over its slot, edges included.
    EXPECT_EQ(hud.IndexAt(100, 700), 0);
    // (100, 700) is slot 0's corner and (170, 740) lies on slot 1's bottom edge; both count as
    // hits.
    EXPECT_EQ(hud.CommandAt(170, 740), u"s1");
    hud.SpellButton(0)->StartCooldown();
    // A cooling button answers -2 and gives no command, while -1 means there is no button under
    // the point.
    EXPECT_EQ(hud.IndexAt(120, 720), -2);
    EXPECT_EQ(hud.CommandAt(120, 720), u"");
    EXPECT_EQ(hud.IndexAt(170, 720), 1);
    EXPECT_EQ(hud.IndexAt(400, 400), -1);

    // The instant spell needs a tower.
    TDProgressMemory progress;
    TDMap map(progress, nullptr, TDArtLoader::Load());
    hud.SetMap(&map);
    hud.Update(0.0f);
    EXPECT_EQ(hud.IndexAt(220, 720), -2);

    // Resetting cooldowns makes slot 0 answer its index again.
    hud.ResetSpellCooldowns();
    EXPECT_EQ(hud.IndexAt(120, 720), 0);

    // With a window stacked the spells are out of reach.
    std::vector<std::string> log;
    hud.PushWindow(std::make_unique<ProbeWindow>(log, "w"));
    hud.Update(0.0f);
    // A stacked window puts the spells out of reach, so the answer is -1 rather than -2.
    EXPECT_EQ(hud.IndexAt(120, 720), -1);
    hud.CloseAllWindows(); // the window notes its deletion in `log`, which goes before the HUD
}

TEST_F(HUDFixture, SpellButtonsNeedTheSpellAndItsUnlockAndCooldownsFollowTheSessionSpeed)
{
    folder.Write("td/spells_sheet.csv", "Meteor;3000;td/data/spells/a.tga;td/data/spells/a_off.tga;10\n"
                                        "Storm;3001;td/data/spells/b.tga;td/data/spells/b_off.tga;20\n"
                                        "Hold;3002;td/data/spells/c.tga;td/data/spells/c_off.tga;30\n");
    folder.Write("td/unlocks.csv", "0;0;3000,3002\n");
    TDProgressMemory progress;
    TDMap map(progress, nullptr, TDArtLoader::Load());
    HUD hud(nullptr);
    hud.SetMap(&map);
    for (int id = 0; id < 5; ++id)
        hud.AddSpellButton(id);
    // Of ids 0 to 4, only the two with a sheet row and an unlock get buttons, and they take slots
    // s0 and s1 in order.
    ASSERT_EQ(hud.SpellButtonCount(), 2u);
    EXPECT_EQ(hud.SpellButton(0)->mSpellId, 0);
    EXPECT_EQ(hud.SpellButton(1)->mSpellId, 2);
    EXPECT_EQ(hud.SpellButton(1)->mIndex, 1);
    EXPECT_EQ(hud.SpellButton(1)->mName, u"s1");

    HUDSpellButton* button = hud.SpellButton(1);
    button->StartCooldown();
    map.SetSpeed(0.0f);
    hud.Update(5.0f);
    // At map speed 0, five seconds take nothing off the 30 from the sheet.
    EXPECT_FLOAT_EQ(button->mRemaining, 30.0f);
    map.SetSpeed(2.0f);
    hud.Update(5.0f);
    // At speed 2 they take 10 off: 30 - 5 x 2 = 20.
    EXPECT_FLOAT_EQ(button->mRemaining, 20.0f);
}

TEST_F(HUDFixture, CountersShowLivesMoneyGemsAndWaves)
{
    folder.WriteStrings("game_wave;Wave\n");
    TDProgressMemory progress;
    TDMap map(progress, nullptr, TDArtLoader::Load());
    HUD hud(nullptr);
    // Without a map there are no counters to show.
    EXPECT_TRUE(hud.CounterTexts().empty());
    hud.SetMap(&map);
    map.SetUpLives(12.5f, 20.0f);
    map.SetUpMoney(350);
    map.SetGems(7);
    map.SetUpWaves().SetUpAddWave();
    map.SetUpWaves().SetUpAddWave();
    map.SetUpWaves().SetUpAddWave().mLinked = 1; // runs with the wave before it: not counted
    using Texts = std::vector<std::pair<WString, WString>>;
    EXPECT_EQ(hud.CounterTexts(), (Texts{{u"text/mana", u"12.5/20"},
                                         {u"text/coins", u"350"},
                                         {u"text/crystals", u"7"},
                                         {u"text/waves", u"Wave 0/2"}})); // none has come yet
    map.SetUpWaves().SetUpFinishedGroups(1);
    // Finished groups count against the two counted waves, and a count above two still shows 2/2.
    EXPECT_EQ(hud.CounterTexts().back().second, u"Wave 1/2");
    map.SetUpWaves().SetUpFinishedGroups(3); // more than there are
    EXPECT_EQ(hud.CounterTexts().back().second, u"Wave 2/2");
}

TEST_F(HUDFixture, DrawsTheLevelPartOnlyOnLevelScreensAndDimsInEveryState)
{
    WriteTga(folder.Root() / "td/data/spells/a.tga", 32, 32);
    WriteTga(folder.Root() / "td/data/spells/a_off.tga", 32, 32);
    auto r = MakeRender();
    TDProgressMemory progress;
    TDMap map(progress, nullptr, TDArtLoader::Load());
    {
        HUD hud(r.get());
        hud.SetMap(&map);
        hud.ShowSpeed(1.0f);
        hud.AddSpellButton(0, Spell(3000, 10, "td/data/spells/a.tga"));
        hud.AddSpellButton(1, Spell(3001, 10)); // its icons are missing: drawn as nothing
        auto draw = [&] { return DrawnTriangles(*r, [&](render::Graphics& g) { return hud.Draw(g); }); };
        // The frame, four visible speed buttons and one spell icon.
        EXPECT_EQ(draw(), 12u);
        hud.SpellButton(0)->StartCooldown();
        hud.Update(5.0f); // half the cooldown left: the disabled icon covers the top half
        // Cooling adds one quad, the disabled icon over half the slot.
        EXPECT_EQ(draw(), 14u);
        for (ScreenState state : {ScreenState::EpisodeSelect, ScreenState::LevelSelect, ScreenState::MainMenu,
                                  ScreenState::Splash})
        {
            // Outside the level screens the HUD draws nothing at all.
            hud.SetScreenState(state);
            EXPECT_EQ(draw(), 0u) << "state " << static_cast<int>(state);
        }
        hud.PushWindow(std::make_unique<HUDWindow>(nullptr));
        // The last state set is Splash. The bare HUDWindow adds no triangles of its own, so both
        // triangles come from the dimming.
        EXPECT_EQ(draw(), 2u); // the dimming
    }
}

// Counter plates are narrow: "20/25" used to wrap, leaving "5" below the bar. Every value the game
// can reach stays on one line, no wider than its plate, and a value that fits keeps its size.
TEST(HUDCounterFitTest, EveryCounterValueFitsItsPlate)
{
    GameFolder folder;
    folder.WriteFont("td/data/fonts/main_42_3", "-.");
    folder.WriteStrings("game_wave;Wave\n");
    // The plates are 40, 40, 30 and 60 pixels wide, narrow enough that several values must shrink.
    folder.WriteLayout("td/ui",
                       {Layer("text/mana", 10, 10, 40, 20), Layer("text/coins", 60, 10, 40, 20),
                        Layer("text/crystals", 110, 10, 30, 20), Layer("text/waves", 150, 10, 60, 20)});
    auto r = MakeRender();
    TDProgressMemory progress;
    TDMap map(progress, nullptr, TDArtLoader::Load());
    HUD hud(r.get());
    hud.SetMap(&map);
    ASSERT_TRUE(hud.mFont);
    // Forty waves let the wave counter reach 39/40.
    for (int i = 0; i < 40; ++i)
        map.SetUpWaves().SetUpAddWave();
    struct Case
    {
        float lives, maxLives;
        int money, gems, wave;
    };
    // At 9 pixels a character, "20/20" takes 45 pixels against 40, so even the first case must
    // shrink the lives counter. "0" takes 9, so coins keep scale 1.
    const Case cases[] = {{20, 20, 0, 0, 0},
                          {20, 25, 250, 3, 5},
                          {12.5f, 20, 99999, -12, 39},
                          {0, 100, -50, 12345, 39},
                          {100, 100, 1234567, -999, 12}};
    for (const Case& c : cases)
    {
        map.SetUpLives(c.lives, c.maxLives);
        map.SetUpMoney(c.money);
        map.SetGems(c.gems);
        map.SetUpWaves().SetUpFinishedGroups(c.wave);
        for (const auto& [name, text] : hud.CounterTexts())
        {
            auto fit = hud.FitText(name, text);
            ASSERT_TRUE(fit);
            const float room = float(hud.FindTextRect(name)->mRect.width);
            const float natural = 9.0f * float(text.size()); // the test font's advance
            // The fitted width may not exceed the plate, with 0.01 of slack.
            EXPECT_LE(fit->width, room + 0.01f) << base::ToUtf8(text);
            // A text that fits unscaled must keep scale 1, and one that does not must shrink.
            if (natural <= room)
                EXPECT_FLOAT_EQ(fit->scale, 1.0f) << base::ToUtf8(text);
            else
                EXPECT_LT(fit->scale, 1.0f) << base::ToUtf8(text);
        }
    }
}
