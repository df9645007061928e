/*
 * Checks HUDTabStrip against a probe layout holding only the two tab images, with three labels
 * ("1", "22", "333"). It covers where tabs stand, which points hit them, how hovering grows a tab,
 * how selection moves the taller look, failures on missing layers, and how much gets drawn. Build
 * passes the three label keys with an optional enabled list and renderer, and asserts success, so
 * later checks run on a built strip.
 */
#include "td/Screens/HUDTabStrip.h"
#include "HUDTestSupport.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace
{
// The selected image is a little taller than the normal one, as tabs in front stand higher.
constexpr int kW = 180, kSelectedH = 60, kNormalH = 50, kEdge = 160;

class HUDTabStripFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.WriteLayout("td/tabs_probe",
                           {Layer("tabs/up_button_ac", 246, kEdge - kSelectedH, kW, kSelectedH),
                            Layer("tabs/up_button_in", 600, 0, kW, kNormalH)});
        folder.WriteStrings("tab_a;1\ntab_b;22\ntab_c;333\n");
    }
    void Build(HUDTabStrip& strip, std::vector<bool> enabled = {}, render::Render* render = nullptr)
    {
        ASSERT_EQ(strip.Build(render, u"td/tabs_probe", {u"tab_a", u"tab_b", u"tab_c"}, enabled), VN_OK);
    }

    GameFolder folder;
};
} // namespace

TEST_F(HUDTabStripFixture, TabsStandOnTheEdgeCentredOnTheirAnchors)
{
    HUDTabStrip strip;
    Build(strip);
    ASSERT_EQ(strip.Count(), 3u);
    EXPECT_EQ(strip.Selected(), 0);
    EXPECT_FLOAT_EQ(strip.EdgeY(), float(kEdge));
    EXPECT_EQ(strip.Tab(1).mLabel, u"22");
    // Tab 0 is selected (the taller image); the others show the normal one.
    const TDFrameRect r0 = strip.TabRect(0), r2 = strip.TabRect(2);
    // Anchors start at the selected layer's centre, 246 + 90 = 336, and step by 190. So tab 0
    // spans x 246 to 426 and tab 2 spans x 626 to 806.
    EXPECT_EQ(r0.x, 336 - kW / 2);
    EXPECT_EQ(r0.y, kEdge - kSelectedH);
    EXPECT_EQ(r2.x, 336 + 2 * 190 - kW / 2);
    EXPECT_EQ(r2.y, kEdge - kNormalH);
    EXPECT_EQ(r2.height, kNormalH);
}

TEST_F(HUDTabStripFixture, HitOnlyStrictlyInsideAnEnabledTab)
{
    HUDTabStrip strip;
    Build(strip, {true, true, false});
    // Selected tab 0 covers x 246 to 426 and y 100 to 160, and tab 1 covers x 436 to 616 and y 110
    // to 160. A point on any edge misses.
    const struct
    {
        float x, y;
        int tab;
    } cases[] = {
        {336, kEdge - 1, 0},               // just above the edge
        {336, kEdge, -1},                  // on the bottom edge
        {336 - 90, 130, -1},               // on the left edge
        {336 - 89, 130, 0},                // just inside it
        {336, kEdge - kSelectedH + 1, 0},  // the selected tab is taller
        {526, kEdge - kSelectedH + 1, -1}, // the unselected one is not
        {526, kEdge - kNormalH + 1, 1},
        {716, 130, -1},        // disabled
        {431, 130, -1},        // between the tabs (anchors 190 apart, tabs 180 wide)
        {526, kEdge + 10, -1}, // below the strip
    };
    for (const auto& c : cases)
        EXPECT_EQ(strip.HitTest(c.x, c.y), c.tab) << c.x << "," << c.y;
    // Enabling a tab after Build makes it answer at once.
    strip.SetEnabled(2, true);
    EXPECT_EQ(strip.HitTest(716, 130), 2);
}

TEST_F(HUDTabStripFixture, HoveredUnselectedTabLightsUpGrowsAndShrinksBack)
{
    HUDTabStrip strip;
    Build(strip, {true, true, false});
    // Hovering an unselected tab swaps it to the selected image, so its rect becomes 60 tall.
    strip.OnMouseMove(526, 140);
    EXPECT_TRUE(strip.Tab(1).mHover);
    EXPECT_EQ(strip.TabRect(1).height, kSelectedH) << "a hovered tab shows the selected image";
    strip.Update(0.1f);
    // The scale grows by 0.5 per second: 0.1 s gives 1.05, and a long step stops at 1.1.
    EXPECT_FLOAT_EQ(strip.Tab(1).mScale, 1.05f);
    strip.Update(1.0f);
    EXPECT_FLOAT_EQ(strip.Tab(1).mScale, 1.1f);

    // The selected tab and a disabled one never hover.
    strip.OnMouseMove(336, 140);
    EXPECT_FALSE(strip.Tab(0).mHover);
    EXPECT_FALSE(strip.Tab(1).mHover);
    EXPECT_EQ(strip.TabRect(1).height, kNormalH);
    strip.OnMouseMove(716, 140);
    EXPECT_FALSE(strip.Tab(2).mHover);
    strip.Update(0.05f);
    // Shrinking runs twice as fast, at 1.0 per second: 0.05 s takes 1.1 to 1.05, and a long step
    // stops at 1.0.
    EXPECT_FLOAT_EQ(strip.Tab(1).mScale, 1.05f);
    strip.Update(1.0f);
    EXPECT_FLOAT_EQ(strip.Tab(1).mScale, 1.0f);
}

TEST_F(HUDTabStripFixture, SelectingMovesTheSelectedLookAndIgnoresBadIndexes)
{
    HUDTabStrip strip;
    Build(strip);
    strip.OnMouseMove(526, 140);
    strip.Update(0.1f);
    // Selecting a hovered, grown tab clears its hover and resets its scale to 1.
    strip.Select(1);
    EXPECT_EQ(strip.Selected(), 1);
    EXPECT_FALSE(strip.Tab(1).mHover);
    EXPECT_FLOAT_EQ(strip.Tab(1).mScale, 1.0f);
    EXPECT_EQ(strip.TabRect(0).height, kNormalH);
    EXPECT_EQ(strip.TabRect(1).height, kSelectedH);
    // Selecting the current tab again, or an index outside 0 to 2, leaves the selection as it is.
    strip.Select(1);
    EXPECT_EQ(strip.Selected(), 1);
    strip.Select(3);
    strip.Select(-1);
    EXPECT_EQ(strip.Selected(), 1);
}

TEST_F(HUDTabStripFixture, MissingTabLayersFailAndHitNothing)
{
    folder.WriteLayout("td/no_tabs", {Layer("back", 0, 0, 10, 10)});
    HUDTabStrip strip;
    // A layout without the tab layers fails the build and leaves no tab to hit.
    EXPECT_EQ(strip.Build(nullptr, u"td/no_tabs", {u"tab_a", u"tab_b"}), VN_FAIL);
    EXPECT_EQ(strip.HitTest(336, 10), -1);
    // A missing layout fails too and leaves the strip empty.
    EXPECT_EQ(strip.Build(nullptr, u"td/not_there", {u"tab_a"}), VN_FAIL);
    EXPECT_EQ(strip.Count(), 0u);
}

TEST_F(HUDTabStripFixture, DrawsEveryTabAndItsLabel)
{
    folder.WriteFont("td/data/fonts/main_42_1");
    folder.WriteFont("td/data/fonts/main_42_2");
    auto render = MakeRender();
    HUDTabStrip strip;
    // Tab 1 is disabled but is still drawn with its label, as the count below shows.
    Build(strip, {true, false, true}, render.get());
    // Three tab images and six glyphs ("1", "22", "333"), two triangles each.
    EXPECT_EQ(DrawnTriangles(*render, [&](render::Graphics& g) { return strip.Draw(g); }), 2u * (3 + 6));
}
