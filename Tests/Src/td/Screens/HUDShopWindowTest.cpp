/*
 * Checks the shop window over a small game folder written in SetUp. That folder holds a layout
 * with one plate's places, strings for the first upgrade, and eleven upgrades in three sections
 * (six, four and one), with 20 gems. Open builds the window without a renderer. Its hooks append
 * tutorial events to events and copy each new gem count to mirroredGems. blockShop is passed by
 * address, so a test can hold the shop after the window is built. Press sends a down and an up at
 * one point.
 */
#include "td/Screens/HUDShopWindow.h"
#include "HUDTestSupport.h"
#include "td/TDProgressMemory.h"
#include "td/TDUnlocks.h"
#include "td/TDUpgrades.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace
{
// The shop layout's places: the first plate's buy button is centred on (746, 241), the exit buttons
// share one place, the slider's centre starts on row 228.
constexpr float kBuyX = 746, kBuyY = 241, kExitX = 800, kExitY = 690;

// Builds one upgrade element: the icon is "i" plus the id, there is a single target, and each
// price becomes one step. For example, Upgrade(2, 0, 10000, {50}) has icon i2 and one step costing
// 50.
std::string Upgrade(int id, int section, int target, const std::vector<int>& prices)
{
    std::string s = "<upgrade id=\"" + std::to_string(id) + "\" section=\"" + std::to_string(section) +
                    "\" icon=\"i" + std::to_string(id) + "\"><targets><target id=\"" +
                    std::to_string(target) + "\"/></targets><steps>";
    for (int p : prices)
        s += "<step cost_r=\"" + std::to_string(p) + "\"/>";
    return s + "</steps></upgrade>";
}

class HUDShopFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only icons/i1 is written. The up arrow spans x 800 to 840 and y 174 to 210; the down
        // arrow spans the same x range and y 490 to 526.
        folder.WriteLayout("td/shop", {Layer("back", 142, 14, 740, 740, 0),
                                       Layer("back_header", 142, 14, 740, 156, 1),
                                       Layer("back_footer", 142, 580, 740, 174, 2),
                                       Layer("item_plate/Layer_1", 172, 178, 616, 95),
                                       Layer("item_plate/name", 268, 182, 333, 32),
                                       Layer("item_plate/description", 268, 214, 333, 56),
                                       Layer("item_plate/price", 640, 224, 70, 38),
                                       Layer("item_plate/stars/clear_star", 612, 186, 148, 28),
                                       Layer("item_plate/stars/star_01", 612, 186, 28, 28),
                                       Layer("item_plate/stars/star_02", 642, 186, 28, 28),
                                       Layer("item_plate/stars/star_03", 672, 186, 28, 28),
                                       Layer("item_plate/stars/star_04", 702, 186, 28, 28),
                                       Layer("item_plate/stars/star_05", 732, 186, 28, 28),
                                       Layer("item_plate/buy_in", 712, 216, 68, 50),
                                       Layer("item_plate/buy_ac", 712, 216, 68, 50),
                                       Layer("item_plate/grem", 612, 228, 30, 30),
                                       Layer("icons/i1", 182, 187, 78, 78),
                                       Layer("scroll/bar", 806, 214, 28, 272),
                                       Layer("scroll/slider_in", 801, 209, 38, 38),
                                       Layer("tabs/up_button_ac", 246, 110, 180, 60),
                                       Layer("tabs/up_button_in", 246, 116, 180, 54),
                                       Layer("button/return_ac", 758, 648, 84, 84),
                                       Layer("button/back_ac", 758, 648, 84, 84),
                                       Layer("button/up_in", 800, 174, 40, 36),
                                       Layer("button/down_in", 800, 490, 40, 36),
                                       Layer("text/caption", 297, 26, 429, 82),
                                       Layer("text/gems", 412, 612, 200, 52)});
        folder.WriteStrings("shop;Gem Shop\nshop_tab_0;Towers\nshop_tab_1;Tactics\nshop_tab_2;Keep\n"
                            "upgrade_1_name;Bolts\nupgrade_1_step0;+8 %\nupgrade_1_step1;+16 %\n"
                            "upgrade_1_step4;+40 %\nupgrade_1_complete;+40 % - all bought\n");
        // Tab 0: six dart upgrades (the first one costs 3, 6, 10, 15, 22); tab 1: four level-wide
        // ones; tab 2: one for a tower nobody has yet.
        std::string xml = "<upgrades>" + Upgrade(1, 0, 10000, {3, 6, 10, 15, 22});
        for (int id = 2; id <= 6; ++id)
            xml += Upgrade(id, 0, 10000, {50});
        for (int id = 11; id <= 14; ++id)
            xml += Upgrade(id, 1, -1, {1});
        xml += Upgrade(21, 2, 30000, {1}) + "</upgrades>";
        upgrades.Parse(xml);
        unlocks.Parse("0;0;10000\n0;1;30000\n");
        // Twenty gems pay for the first dart step (3) but not for the other dart upgrades (50
        // each).
        progress.mGems = 20;
    }
    // Origin picks the exit button: 0 shows back_ac and 1 shows return_ac. The hooks capture this
    // fixture, which outlives the returned window in each test.
    std::unique_ptr<HUDShopWindow> Open(int origin = 1)
    {
        HUDShopHooks hooks;
        hooks.tutorial = [this](const std::string& e) { events.push_back(e); };
        hooks.gemsChanged = [this](int gems) { mirroredGems = gems; };
        return std::make_unique<HUDShopWindow>(nullptr, origin, upgrades, unlocks, progress, &blockShop,
                                               hooks);
    }
    static void Press(HUDShopWindow& w, float x, float y)
    {
        // Sends the down and up a click is made of; tests that need a held press call OnMouseDown
        // alone.
        w.OnMouseDown(x, y);
        w.OnMouseUp(x, y);
    }

    GameFolder folder;
    TDUpgrades upgrades;
    TDUnlocks unlocks;
    TDProgressMemory progress;
    // The window reads it through its pointer after construction, so setting it mid-test holds the
    // shop at once.
    int blockShop = 0;
    std::vector<std::string> events;
    // -1 means the gemsChanged hook was never called, and a failed buy must leave it that way.
    int mirroredGems = -1;
};
} // namespace

TEST_F(HUDShopFixture, OpensOnTheFirstTabWithItsRouteAndTheGems)
{
    for (int origin : {0, 1})
    {
        auto w = Open(origin);
        // Both origins put their exit button at the same place, so only the command name tells
        // them apart.
        EXPECT_EQ(w->CommandAt(kExitX, kExitY), origin == 0 ? u"back_ac" : u"return_ac") << origin;
    }
    auto w = Open();
    // The constructor reports shop_open through the tutorial hook.
    EXPECT_EQ(events.back(), "shop_open");
    EXPECT_EQ(*w->GetText(u"caption"), u"Gem Shop");
    EXPECT_EQ(*w->GetText(u"gems"), u"20");
    EXPECT_EQ(w->CurrentTab(), 0);
    // Tab 0 lists the six section-0 upgrades, with upgrade 1 first.
    ASSERT_EQ(w->Items().size(), 6u);
    EXPECT_EQ(w->Items()[0].mName, u"Bolts");
    EXPECT_EQ(w->Items()[1].mTop, 99.0f);
    // Only sections with something on offer can be chosen.
    EXPECT_TRUE(w->Tabs().Tab(0).mEnabled && w->Tabs().Tab(1).mEnabled);
    EXPECT_FALSE(w->Tabs().Tab(2).mEnabled);
}

TEST_F(HUDShopFixture, TabsSwitchTheListUnlessTheTutorialHoldsTheShop)
{
    auto w = Open();
    // Tab anchors are 190 apart starting at 336 (336, 526, 716). The third tab has nothing on
    // offer, so pressing it keeps tab 0.
    Press(*w, 716, 150); // tab 2: nothing on offer
    EXPECT_EQ(w->CurrentTab(), 0);
    Press(*w, 526, 150);
    EXPECT_EQ(w->CurrentTab(), 1);
    EXPECT_EQ(w->Items().size(), 4u);
    // A successful switch reports shop_state_changed.
    EXPECT_EQ(events.back(), "shop_state_changed");

    blockShop = 1;
    // While the shop is held, pressing tab 0 changes nothing and CommandAt offers no exit.
    Press(*w, 336, 150);
    EXPECT_EQ(w->CurrentTab(), 1);
    EXPECT_EQ(w->CommandAt(kExitX, kExitY), u"") << "no way out while the tutorial holds the shop";
    // Buying still works.
    Press(*w, kBuyX, kBuyY);
    // Tab 1's first plate is upgrade 11, which costs 1; buying it moves its level from -1 to 0
    // even while the shop is held.
    EXPECT_EQ(progress.UpgradeLevel(11), 0);
    blockShop = 0;
    // Clearing the flag brings the exit back without reopening the window.
    EXPECT_EQ(w->CommandAt(kExitX, kExitY), u"return_ac");
}

TEST_F(HUDShopFixture, BuyingStepsUntilTheUpgradeIsComplete)
{
    // Sixty gems pay for all five steps of upgrade 1: 3 + 6 + 10 + 15 + 22 = 56, which leaves 4.
    progress.mGems = 60;
    auto w = Open();
    const ShopItem& item = w->Items()[0];
    EXPECT_EQ(item.mStars, 0);
    EXPECT_EQ(item.mPrice, u"3");
    EXPECT_EQ(item.mDescription, u"+8 %");

    Press(*w, kBuyX, kBuyY);
    // The first step bought is level 0, and -1 means none.
    EXPECT_EQ(progress.UpgradeLevel(1), 0);
    EXPECT_EQ(progress.Gems(), 57);
    EXPECT_EQ(mirroredGems, 57);
    EXPECT_EQ(events.back(), "shop_upgrade_bought");
    // Each step bought adds one star, and the price and text move on to the next step.
    EXPECT_EQ(w->Items()[0].mStars, 1);
    EXPECT_EQ(w->Items()[0].mPrice, u"6");
    EXPECT_EQ(w->Items()[0].mDescription, u"+16 %");
    EXPECT_EQ(*w->GetText(u"gems"), u"57");

    for (int i = 0; i < 4; ++i)
        Press(*w, kBuyX, kBuyY);
    // Four more buys reach level 4, the index of the last step.
    EXPECT_EQ(progress.UpgradeLevel(1), 4);
    EXPECT_EQ(progress.Gems(), 60 - 3 - 6 - 10 - 15 - 22);
    EXPECT_EQ(w->Items()[0].mStars, 5);
    // Once sold out, the complete text replaces the step text and the price is empty.
    EXPECT_TRUE(w->Items()[0].mSoldOut);
    EXPECT_EQ(w->Items()[0].mDescription, u"+40 % - all bought");
    EXPECT_EQ(w->Items()[0].mPrice, u"");
    // A further press spends nothing.
    Press(*w, kBuyX, kBuyY);
    EXPECT_EQ(progress.UpgradeLevel(1), 4);
    EXPECT_EQ(progress.Gems(), 4);
}

TEST_F(HUDShopFixture, APlateTheGemsDoNotCoverNeitherLightsUpNorBuys)
{
    // Two gems is one short of the first step's price of 3.
    progress.mGems = 2;
    auto w = Open();
    EXPECT_FALSE(w->Items()[0].mAffordable);
    w->OnMouseMove(kBuyX, kBuyY);
    // A plate the gems do not cover does not light up under the pointer.
    EXPECT_FALSE(w->Items()[0].mHover);
    Press(*w, kBuyX, kBuyY);
    EXPECT_EQ(progress.UpgradeLevel(1), -1);
    EXPECT_EQ(progress.Gems(), 2);
    // No gem change was reported through the hook.
    EXPECT_EQ(mirroredGems, -1);

    progress.mGems = 3;
    // Gems changed from outside need Refresh before the plate counts as affordable.
    w->Refresh();
    w->OnMouseMove(kBuyX, kBuyY);
    EXPECT_TRUE(w->Items()[0].mHover);
    // The button counts only within the list's visible rows: a plate scrolled above them cannot be
    // bought through the header.
    w->OnWheel(-1024);
    // -1024 wheel units scroll to the end, so the first plate's button spans y 216 - 315 = -99 to
    // -49, above the list's rows.
    ASSERT_LT(w->BuyRect(0).y + w->BuyRect(0).height, 170);
    // Pressing 10 pixels below that button's top, over the header, buys nothing.
    Press(*w, kBuyX, float(w->BuyRect(0).y + 10));
    EXPECT_EQ(progress.UpgradeLevel(1), -1);
}

TEST_F(HUDShopFixture, WheelSliderAndArrowsScrollTheList)
{
    auto w = Open();
    ASSERT_TRUE(w->ScrollShown());
    // 1024 wheel units span the whole list, so -256 moves a quarter.
    w->OnWheel(-256);
    EXPECT_FLOAT_EQ(w->Position(), 0.25f);
    // Six plates scroll over three rows of 105 pixels (four plates over one, below), so a quarter
    // is 78.75 pixels.
    EXPECT_FLOAT_EQ(w->ListOffset(), -(0.25f * 105.0f * 3.0f));
    // The slider's centre runs 242 pixels down from 228, so a quarter puts it at 288.5.
    EXPECT_FLOAT_EQ(w->SliderY(), 228.0f + 0.25f * 242.0f);
    w->OnWheel(-4096);
    // Wheeling past the end clamps the position at 1.
    EXPECT_FLOAT_EQ(w->Position(), 1.0f);
    // The second plate's buy button moved with the list.
    EXPECT_EQ(w->BuyRect(1).y, 216 + 99 - 315);

    // The slider follows the pointer while held, clamped to its track.
    const TDFrameRect slider = w->SliderRect();
    // Pressing on the slider's centre starts a drag.
    w->OnMouseDown(slider.CentreX(), slider.CentreY());
    EXPECT_TRUE(w->Dragging());
    // Dragging to y 349 gives (349 - 228) / 242 = 0.5.
    w->OnMouseMove(slider.CentreX(), 349.0f);
    EXPECT_FLOAT_EQ(w->Position(), 0.5f);
    // A point above the track clamps the position at 0.
    w->OnMouseMove(slider.CentreX(), 10.0f);
    EXPECT_FLOAT_EQ(w->Position(), 0.0f);
    w->OnMouseUp(slider.CentreX(), 10.0f);
    // After release, moving the pointer no longer moves the slider.
    w->OnMouseMove(slider.CentreX(), 400.0f);
    EXPECT_FLOAT_EQ(w->Position(), 0.0f);

    // CommandAt over the down arrow scrolls by 0.25 and returns no command.
    EXPECT_EQ(w->CommandAt(820, 500), u"") << "down_in scrolls";
    EXPECT_FLOAT_EQ(w->Position(), 0.25f);
    EXPECT_EQ(w->CommandAt(820, 190), u"");
    // The second press on the up arrow finds the list at 0, and it stays there.
    EXPECT_EQ(w->CommandAt(820, 190), u"");
    EXPECT_FLOAT_EQ(w->Position(), 0.0f);
}

TEST_F(HUDShopFixture, FourPlatesHideTheBarButTheArrowsStillMove)
{
    auto w = Open();
    Press(*w, 526, 150);
    ASSERT_EQ(w->Items().size(), 4u);
    // With four plates the bar is hidden, and the wheel and the slider's place do nothing, yet the
    // arrows still step by 0.25.
    EXPECT_FALSE(w->ScrollShown());
    w->OnWheel(-512);
    EXPECT_FLOAT_EQ(w->Position(), 0.0f);
    w->OnMouseDown(820, 228); // where the slider would be
    EXPECT_FALSE(w->Dragging());
    EXPECT_EQ(w->CommandAt(820, 500), u"");
    EXPECT_FLOAT_EQ(w->Position(), 0.25f);
    // Only one row of 105 pixels is left to scroll, so a quarter is 26.25.
    EXPECT_FLOAT_EQ(w->ListOffset(), -(0.25f * 105.0f));
}

TEST_F(HUDShopFixture, DrawsWithARenderer)
{
    for (const char* font : {"main_32_1", "main_32_2", "main_42_1", "main_42_2", "main_42_3", "main_80"})
        folder.WriteFont(std::string("td/data/fonts/") + font);
    auto render = MakeRender();
    HUDShopWindow w(render.get(), 1, upgrades, unlocks, progress, &blockShop);
    // Draws the back, the visible plates, the panel's ends, the bar, the tabs and the buttons.
    EXPECT_GT(DrawnTriangles(*render, [&](render::Graphics& g) { return w.Draw(g); }), 2u * 20);
}
