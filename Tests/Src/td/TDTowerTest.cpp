/*
 * Checks tower behaviour on the fixture's straight level: range from the spot radius, the order in
 * which targets are chosen, the refund on selling after an upgrade, gold income stopped by a
 * blocking unit, the doubled pause countdown, and boosting. Each test writes its sheets from
 * Walker and Tower rows and starts a level whose idle wave keeps the session running. It then
 * builds towers and sets unit positions, health and state by hand between updates.
 */
#include "TDSimFixture.h"
#include "td/TDModifiers.h"

namespace
{
// Unit row with 10 health, speed 50 and no parent; `air` goes into the air cell as given, and the
// target test passes "1" for a flyer.
std::string Walker(int id, const std::string& air = "0")
{
    return SheetRow({{col::id, std::to_string(id)},
                     {col::health, "10"},
                     {col::speed, "50"},
                     {col::air, air},
                     {col::parent, "-1"}});
}
// Tower row with strength 1, cooldown 1 and speed -1. Each pair in `more` overwrites its cell
// after the row is built, so it can also replace a cell set here, as the gold mine does with
// strength.
std::string Tower(int id, const std::string& r, std::initializer_list<std::pair<int, std::string>> more = {})
{
    std::string row = SheetRow({{col::id, std::to_string(id)},
                                {col::strength, "1"},
                                {col::r, r},
                                {col::speed, "-1"},
                                {col::cooldown, "1"},
                                {col::parent, "-1"}});
    for (const auto& [index, value] : more)
    {
        // Replace cell `index` of the row.
        size_t start = 0;
        // Cell 0 is the label, so skipping `index` semicolons leaves start on the first character
        // of cell `index`; for the last cell, 47, find gives npos for end and replace runs to the
        // end of the row.
        for (int i = 0; i < index; ++i)
            start = row.find(';', start) + 1;
        size_t end = row.find(';', start);
        row.replace(start, end - start, value);
    }
    return row;
}
} // namespace

class TDTowerTest : public TDSimFixture
{
};

TEST_F(TDTowerTest, RangeFollowsTheSpotRadius)
{
    Sheets(Walker(1), Tower(100, "200"));
    Start(Level(IdleWave(), Spot(100, 300) + Spot(300, 300, "<p name=\"radius_mult\" value=\"1.5\"/>")));
    // A sheet radius of 200 gives 100 on a spot without radius_mult and 150 with radius_mult 1.5,
    // that is half the sheet value times the spot's multiplier.
    EXPECT_EQ(map->BuildTower(100, *map->LevelMap().Spots()[0])->Range(), 100.0f);
    EXPECT_EQ(map->BuildTower(100, *map->LevelMap().Spots()[1])->Range(), 150.0f);
}

TEST_F(TDTowerTest, TargetChoice)
{
    Sheets(Walker(1) + "\n" + Walker(2, "1"), Tower(100, "400"));
    Start(Level(IdleWave(), Spot(200, 150)));
    TDTower* tower = Build(100, 0);
    TDUnit* flyer = Spawn(2);
    // The tower stands at (200, 150), so the flyer is 30 pixels away and well in reach; it is
    // skipped only because the tower lacks air.
    flyer->mPos = flyer->mDrawPos = {200, 120};
    EXPECT_EQ(tower->FindTarget(nullptr, 0), nullptr); // no air on the tower: the flyer is ignored
    TDUnit* far = Spawn(1);
    TDUnit* near = Spawn(1);
    // Far is about 112 pixels from the tower and near about 51, so both are in range.
    far->mPos = far->mDrawPos = {100, 100};
    near->mPos = near->mDrawPos = {190, 100};
    EXPECT_EQ(tower->FindTarget(nullptr, 0), near); // both undamaged: the nearer
    // One point of damage outranks distance.
    far->mHealth = 9.0f;
    EXPECT_EQ(tower->FindTarget(nullptr, 0), far); // the damaged one, however far
    map->SetFocus(near);
    EXPECT_EQ(tower->FindTarget(nullptr, 0), near); // the player's focus first
    // With the focused unit dying and passed as the first argument, no target at all is expected,
    // although the damaged far unit is still in range.
    near->mState = TDUnit::Dying;
    EXPECT_EQ(tower->FindTarget(near, 0), nullptr);
}

TEST_F(TDTowerTest, SellRefundsTheShareOfBothLevels)
{
    std::string towers = Tower(100, "200", {{col::cost, "80"}}) + "\n" +
                         Tower(101, "200", {{col::cost, "120"}, {col::parent, "100"}, {col::levelid, "1"}});
    Sheets(Walker(1), towers, "", "0;0.6");
    // Budget 200 pays 80 to build and 120 to upgrade, leaving 0; the 120 refunded is 0.6 of the
    // 200 spent on both levels, the share in this setup row.
    Start(Level(IdleWave(), Spot(100, 300), 200));
    TDTower* tower = Build(100, 0);
    ASSERT_TRUE(tower);
    EXPECT_FALSE(map->UpgradeTower(*tower, 7)); // no such level
    ASSERT_TRUE(map->UpgradeTower(*tower, 1));
    EXPECT_EQ(map->Stats().mMoney, 0);
    EXPECT_EQ(map->Stats().mSpent, 200);
    map->SellTower(*tower);
    EXPECT_EQ(map->Stats().mMoney, 120);
    EXPECT_TRUE(map->Towers().empty());
    EXPECT_EQ(map->LevelMap().Spots()[0]->tower, nullptr);
}

TEST_F(TDTowerTest, BlockedGoldTowerPaysNothingAndPauseCountsDownTwice)
{
    std::string units = Walker(1) + "\n" +
                        SheetRow({{col::id, "7"},
                                  {col::health, "10"},
                                  {col::speed, "0"},
                                  {col::r, "100"},
                                  {col::blocktower, "1"},
                                  {col::parent, "-1"}});
    std::string mine =
        Tower(120, "200", {{col::strength, "-1"}, {col::goldIncome, "10"}, {col::cooldown, "1"}});
    Sheets(units, mine + "\n" + Tower(100, "200"));
    Start(Level(IdleWave(), Spot(20, 120, "<p name=\"income_mult\" value=\"1\"/>") + Spot(600, 600), 100));
    TDTower* tower = Build(120, 0);
    ASSERT_TRUE(tower);
    // Two one-second cooldowns pass, so the mine pays its 10 twice.
    Run(2.05f);
    EXPECT_EQ(map->Stats().mMoney, 100 + 20);
    TDUnit* blocker = Spawn(7); // stands at the spawn point, 28 pixels from the tower
    // While the blocker stands within its radius of 100 the tower is blocked, and three seconds
    // pay nothing.
    Run(3.0f);
    EXPECT_EQ(map->Stats().mMoney, 120);
    EXPECT_TRUE(tower->mBlocked);
    blocker->mAlive = false;
    // With the blocker gone, 1.1 seconds clear the block and bring one more payment of 10.
    Run(1.1f);
    EXPECT_FALSE(tower->mBlocked);
    EXPECT_EQ(map->Stats().mMoney, 130);

    TDTower* plain = Build(100, 1);
    ASSERT_TRUE(plain);
    map->Update(0.02f);
    plain->mState = TDTower::Pausing;
    plain->mCooldown = 3.0f;
    // Counting down twice as fast, the 3-second pause ends after about 1.5 seconds, so it still
    // holds at 1.4 and is over by 1.6.
    Run(1.4f);
    EXPECT_EQ(plain->mState, TDTower::Pausing);
    Run(0.2f);
    EXPECT_EQ(plain->mState, TDTower::Idle);
}

TEST_F(TDTowerTest, BoosterNeedsRadiusOnItsSpot)
{
    std::string towers =
        Tower(100, "200") + "\n" +
        Tower(130, "400", {{col::strength, "-1"}, {col::towerBoost, "1"}, {col::speed, "50"}});
    Sheets(Walker(1), towers);
    Start(Level(IdleWave(),
                Spot(100, 300) + Spot(150, 300) + Spot(200, 300, "<p name=\"radius_mult\" value=\"1\"/>")));
    TDTower* plain = Build(100, 0);
    map->BuildTower(130, *map->LevelMap().Spots()[1]); // no radius_mult: reach 0
    map->Update(0.02f);
    // A booster without reach gives nothing.
    EXPECT_FALSE(plain->mBoosted);
    EXPECT_EQ(plain->mBonus.strength, 0.0f);
    map->BuildTower(130, *map->LevelMap().Spots()[2]);
    // The towers are sorted again after the second booster joins; the plain tower then stands
    // last.
    map->SetUpSortTowers();
    map->Update(0.02f);
    EXPECT_EQ(map->Towers().back(), plain); // boosters first
    EXPECT_EQ(plain->mBonus.strength, 0.5f);
    // The expected range adds 100 to the sheet radius of 200 before the same halving seen in the
    // range test.
    EXPECT_EQ(plain->Range(), (200.0f + 100.0f) * 0.5f);
}
