#include "td/Screens/ContextMenu.h"
#include "Core/Render/Graphics.h"
#include "TDScreenFixture.h"
#include "Tests/Core/Render/RenderTestUtil.h"
#include "td/Screens/TDArtLibrary.h"
#include "td/Screens/TDGameSessionImages.h"

#include <cmath>
#include <cstdlib>

namespace
{
std::vector<int> Values(const ContextMenu& menu)
{
    std::vector<int> out;
    for (const auto& item : menu.mItems)
        out.push_back(item->mValue);
    return out;
}
std::vector<float> Angles(const ContextMenu& menu)
{
    std::vector<float> out;
    for (const auto& item : menu.mItems)
        out.push_back(item->mAngle);
    return out;
}
} // namespace

class ContextMenuTest : public TDScreenFixture
{
protected:
    void SetUp() override { StartMap(Level(Spot(500, 400) + Spot(600, 400, 30, 2), IdleWave())); }
    const TDSpot& SpotAt(size_t i) { return *map->LevelMap().Spots()[i]; }
    static void OpenFully(ContextMenu& menu) { menu.Update(ContextMenu::kFadeTime); }
};

TEST_F(ContextMenuTest, BuildMenuOffersUnlockedTowerKindsAndOpensInAFifthOfASecond)
{
    auto menu = ContextMenu::ForBuild(*map, SpotAt(0), {500, 400});
    EXPECT_TRUE(listener.Heard("context_in"));
    EXPECT_EQ(menu->mKind, ContextMenu::BuildMenu);
    EXPECT_EQ(Values(*menu), (std::vector<int>{10000, 20000})); // the level row 10001 is no kind
    EXPECT_EQ(menu->mItems[0]->mLabelText, u"$70");

    menu->Update(0.1f);
    EXPECT_EQ(menu->mState, ContextMenu::Opening);
    EXPECT_NEAR(menu->mItems[0]->mX, 500.0f - 40.0f, 0.1f); // half way out, type 10000 on the left
    EXPECT_EQ(menu->HitTest(menu->mItems[0]->mX, menu->mItems[0]->mY), -1); // not open yet
    menu->Update(0.1f);
    EXPECT_EQ(menu->mState, ContextMenu::Open);
    EXPECT_NEAR(menu->mItems[0]->mX, 420.0f, 0.1f);
    EXPECT_NEAR(menu->mItems[1]->mY, 400.0f - 80.0f, 0.1f); // type 20000 above

    menu->Close();
    EXPECT_TRUE(listener.Heard("context_out"));
    menu->Update(0.19f);
    EXPECT_TRUE(menu->mAlive);
    menu->Update(0.02f);
    EXPECT_FALSE(menu->mAlive);
}

TEST_F(ContextMenuTest, HitTestTakesTheFirstItemWithin32Pixels)
{
    auto menu = ContextMenu::ForBuild(*map, SpotAt(0), {500, 400});
    OpenFully(*menu);
    const ContextMenuItem& left = *menu->mItems[0];
    EXPECT_EQ(menu->HitTest(left.mX + 31.0f, left.mY), 10000);
    EXPECT_EQ(menu->mHovered, 0);
    EXPECT_EQ(menu->HitTest(left.mX, left.mY + 32.0f), -1);
    EXPECT_EQ(menu->mHovered, -1);
}

// A build menu keeps every tower kind on its own side wherever the spot is; near the screen's
// edges the items move inwards together, all on the screen and in the same order around.
TEST_F(ContextMenuTest, BuildItemsKeepTheirSidesAndStayOnTheScreen)
{
    const TDVec2 places[] = {{500, 400}, {100, 700}, {500, 100}, {500, 740}, {950, 400}, {10, 10}};
    for (const TDVec2 at : places)
    {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        auto menu = ContextMenu::ForBuild(*map, SpotAt(0), at);
        OpenFully(*menu);
        menu->Place(); // placing again changes nothing
        EXPECT_EQ(Values(*menu), (std::vector<int>{10000, 20000}));
        EXPECT_EQ(Angles(*menu), (std::vector<float>{270, 180}));
        const ContextMenuItem& dart = *menu->mItems[0];
        const ContextMenuItem& cannon = *menu->mItems[1];
        // The dart tower left of the cannon and the cannon above, as in the middle of the screen.
        auto rad = [](float degrees) { return degrees * 3.14f / 180.0f; };
        EXPECT_NEAR(cannon.mX - dart.mX, 80.0f * (std::sin(rad(180)) - std::sin(rad(270))), 0.01f);
        EXPECT_NEAR(cannon.mY - dart.mY, 80.0f * (std::cos(rad(180)) - std::cos(rad(270))), 0.01f);
        for (const auto& item : menu->mItems)
        {
            EXPECT_GE(item->mX, 32.0f);
            EXPECT_LE(item->mX, 1024.0f - 32.0f);
            EXPECT_GE(item->mY, 32.0f);
            EXPECT_LE(item->mY, 768.0f - 32.0f);
        }
    }
}

// Other menus turn their arc away from an edge (later rules winning) and spread their items to both
// of its ends; away from the edges the tier step keeps its tower kind's side.
TEST_F(ContextMenuTest, TowerMenusTurnAwayFromTheEdges)
{
    const TDTower* tower = map->BuildTower(10000, SpotAt(0));
    ASSERT_TRUE(tower);
    struct Case
    {
        float x, y;
        std::vector<float> angles;
        bool reversed;
    };
    const Case cases[] = {
        {100, 700, {0, 180}, false},   // bottom-left corner: the x rule wins
        {500, 100, {270, 450}, false}, // top
        {500, 700, {90, 270}, true},   // bottom: order reversed once
        {950, 400, {180, 360}, true},  // right
        {100, 100, {0, 180}, false},   // top-left corner
    };
    for (const Case& c : cases)
    {
        auto menu = ContextMenu::ForTower(*map, *tower);
        ASSERT_EQ(menu->mItems.size(), 2u); // sell and the upgrade
        menu->mCentreX = c.x;
        menu->mCentreY = c.y;
        OpenFully(*menu);
        menu->Place(); // placing again never reverses twice
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(Angles(*menu), c.angles);
        EXPECT_EQ(menu->mEdgeReversed, c.reversed);
        EXPECT_EQ(menu->mItems[0]->mValue, c.reversed ? 1 : 0);
    }
    // Angle 90 is to the right, 0 below, with 3.14 for pi.
    auto menu = ContextMenu::ForTower(*map, *tower);
    menu->mCentreX = 100;
    OpenFully(*menu);
    EXPECT_FLOAT_EQ(menu->mItems[0]->mX, 100.0f + 64.0f * std::sin(0.0f));
    EXPECT_FLOAT_EQ(menu->mItems[1]->mY, menu->mCentreY + 64.0f * std::cos(180.0f * 3.14f / 180.0f));
}

TEST_F(ContextMenuTest, BuildItemBuildsWhenAffordableAndStaysOpenOtherwise)
{
    auto menu = ContextMenu::ForBuild(*map, SpotAt(0), {500, 400});
    OpenFully(*menu);
    menu->Perform(20000); // 500 gold of 100
    EXPECT_EQ(menu->mState, ContextMenu::Open);
    EXPECT_TRUE(map->Towers().empty());
    menu->Perform(10000);
    EXPECT_EQ(menu->mState, ContextMenu::Closing);
    ASSERT_EQ(map->Towers().size(), 1u);
    EXPECT_EQ(map->Stats().mMoney, 30);
    EXPECT_TRUE(listener.Got("tower_built"));
}

TEST_F(ContextMenuTest, BuySpotLabelShowsBothPricesAndAnUnaffordableSpotStaysClosed)
{
    auto menu = ContextMenu::ForBuySpot(*map, SpotAt(1), {600, 400});
    ASSERT_EQ(menu->mItems.size(), 1u);
    EXPECT_EQ(menu->mItems[0]->mLabelText, u"$30; #2");
    OpenFully(*menu);
    menu->Perform(0); // no gems
    EXPECT_EQ(menu->mState, ContextMenu::Closing);
    EXPECT_FALSE(SpotAt(1).open);
    EXPECT_TRUE(progress.mBoughtSpots.empty());
    EXPECT_TRUE(listener.Heard("buySpot"));
}

TEST_F(ContextMenuTest, TowerMenuOffersSellAndTheNextLevelsThenCarriesThemOut)
{
    const TDTower* tower = map->BuildTower(10000, SpotAt(0));
    ASSERT_TRUE(tower);
    auto menu = ContextMenu::ForTower(*map, *tower);
    EXPECT_EQ(menu->mKind, ContextMenu::TowerMenu);
    EXPECT_EQ(Values(*menu), (std::vector<int>{0, 1}));
    EXPECT_EQ(menu->mItems[1]->mLabelText, u"$60");
    EXPECT_EQ(ContextMenu::TowerIcon(*menu->mItems[1]->mTowerType), "ui/lvl2"); // one star
    EXPECT_EQ(ContextMenu::TowerIcon(*map->FindRecord(10000)), "ui/tower_01");
    OpenFully(*menu);
    map->SetUpMoney(60);
    menu->Perform(1);
    EXPECT_EQ(tower->mLevelId, 1);
    EXPECT_EQ(map->Stats().mMoney, 0);
    EXPECT_EQ(menu->mState, ContextMenu::Closing);

    auto again = ContextMenu::ForTower(*map, *tower);
    EXPECT_EQ(Values(*again), (std::vector<int>{0})); // nothing follows level 1
    again->Perform(0);
    EXPECT_TRUE(map->Towers().empty());
    EXPECT_EQ(again->mTower, nullptr);
    EXPECT_EQ(map->Stats().mMoney, 65); // half of 70 + 60
}

TEST_F(ContextMenuTest, AbilityIconsKnowTheAddonsAndSkipOthers)
{
    EXPECT_EQ(ContextMenu::AbilityIcon("fsplash"), "ui/burn_01");
    EXPECT_EQ(ContextMenu::AbilityIcon("star2"), "ui/might_02");
    EXPECT_EQ(ContextMenu::AbilityIcon("laser"), "");
}

// Of the layout only "ui/radius" exists: the range circle of the hovered tower is drawn 2 x range
// across on the menu's centre, and every missing icon and the missing font are left out.
TEST_F(ContextMenuTest, RangeCircleFollowsTheHoveredTowerAndMissingArtIsSkipped)
{
    TDCurrentFolder here(folder.Root());
    folder.Write("td/ui/layers.xml",
                 "<Layers><Layer name=\"ui/radius\" width=\"336\" height=\"336\" "
                 "atlas=\"atlas.png\" tu1=\"0\" tv1=\"0\" tu2=\"1\" tv2=\"1\"/></Layers>");
    ASSERT_EQ(std::system("convert -size 336x336 xc:white td/ui/atlas.png 2>/dev/null"), 0);
    {
        auto r = render::test::MakeHeadless(1024, 768);
        TDArtLibrary library(*r);
        TDGameSessionImages images;
        images.SetRender(r.get());
        images.SetLibrary(&library);
        auto menu = ContextMenu::ForBuild(*map, SpotAt(0), {500, 400});
        OpenFully(*menu);
        ASSERT_EQ(menu->HitTest(menu->mItems[0]->mX, menu->mItems[0]->mY), 10000); // r 200: range 100
        ASSERT_EQ(r->BeginFrame(), VN_OK);
        {
            render::Graphics graphics(*r);
            menu->Draw(graphics, images);
        }
        auto* buffer = static_cast<render::VertexBufferHeadless*>(r->GetVertexCache2D()->Primary()->Impl());
        const auto* v = reinterpret_cast<const render::SVertex2D*>(buffer->Storage());
        float shift = r->PixelCentreShift();
        EXPECT_NEAR(v[0].x, 400.0f - shift, 0.01f);
        EXPECT_NEAR(v[0].y, 300.0f - shift, 0.01f);
        EXPECT_NEAR(v[2].x, 600.0f - shift, 0.01f);
        EXPECT_NEAR(v[2].y, 500.0f - shift, 0.01f);
        r->mCalls.clear();
        r->EndFrame();
        r->Playback();
        EXPECT_EQ(render::test::CountPrefix(r->mCalls, "Draw"), 1u);
        EXPECT_EQ(render::test::CountPrefix(r->mCalls, "DrawPrimitive 6 0 1"), 1u); // one quad
    }
}
