/*
 * Checks unit behaviour on the fixture's straight level: lane offsets and speed, holds, death just
 * before the goal, kill gold from gold towers, carriers releasing units, and ice ignoring damage
 * over time. Units come straight from fixture records at the spawn point, outside any wave, while
 * the idle wave keeps the level running. A last test drives a unit in a stub world that records
 * what the unit reports, to check it reports its own death once.
 */
#include "TDSimFixture.h"
#include "td/TDModifiers.h"
#include "td/TDWorld.h"

class TDUnitTest : public TDSimFixture
{
};

TEST_F(TDUnitTest, LanesOffsetAlongTheNormalAndSpeedMovesAlongTheCurve)
{
    Sheets(SheetRow({{col::id, "1"}, {col::health, "10"}, {col::speed, "50"}, {col::parent, "-1"}}));
    Start(Level(IdleWave()));
    // Lane -65 is the path itself; lane 0 sits 20 pixels above it at y 80 and lane -130 20 pixels
    // below at y 120, offset along the path's normal.
    TDUnit* centre = Spawn(1, -65.0f);
    TDUnit* left = Spawn(1, 0.0f);
    TDUnit* right = Spawn(1, -130.0f);
    // Speed 50 over one second of 0.02-second steps should carry the centre unit about 50 pixels
    // along the first link.
    Run(1.0f);
    EXPECT_NEAR(centre->mDrawPos.y, 100.0f, 1e-3f);
    EXPECT_NEAR(left->mDrawPos.y, 80.0f, 1e-3f);
    EXPECT_NEAR(right->mDrawPos.y, 120.0f, 1e-3f);
    EXPECT_NEAR(centre->mPos.x, 50.0f, 3.0f); // each step may overshoot by one 0.0001 increment
    EXPECT_GT(centre->mPos.x, 49.9f);
}

TEST_F(TDUnitTest, HeldUnitNeitherMovesNorAnimatesAndDeathComesBeforeMovement)
{
    // Two walk frames and fps 1 give the unit an animation to advance, so an unchanged mAnimTime
    // shows the hold stopped it.
    folder.Write(
        "td/units/walker/layers.xml",
        "<Layers><Layer name=\"walk/1\" width=\"10\" height=\"10\"/><Layer name=\"walk/2\"/></Layers>");
    Sheets(SheetRow({{col::id, "1"},
                     {col::health, "10"},
                     {col::speed, "60"},
                     {col::parent, "-1"},
                     {col::psd, "units/walker"},
                     {col::fps, "1"},
                     {col::cost, "3"}}));
    Start(Level(IdleWave()));
    TDUnit* unit = Spawn(1);
    // The test expects position and animation time exactly unchanged after a second under this
    // hold.
    unit->AddModifier(std::make_unique<HoldModifier>(100.0f, nullptr));
    TDVec2 pos = unit->mPos;
    float anim = unit->mAnimTime;
    Run(1.0f);
    EXPECT_EQ(unit->mPos.x, pos.x);
    EXPECT_EQ(unit->mAnimTime, anim);

    // A unit about to step onto the goal with no health left dies instead of leaking.
    TDUnit* runner = Spawn(1);
    // Route index 1 is the link from (500, 100) to the goal; EnterLink follows the new index, and
    // progress is placed one ten-thousandth short of the link's end.
    runner->mRouteIndex = 1;
    runner->EnterLink();
    runner->mProgress = 0.9999f;
    runner->mHealth = 0.0f;
    map->Update(0.02f);
    EXPECT_TRUE(runner->IsDying());
    EXPECT_FALSE(runner->mLeaked);
    // Lives stay at 25, so no leak was counted.
    EXPECT_EQ(map->Lives(), 25.0f);
}

TEST_F(TDUnitTest, KillGoldCountsGoldTowersInRange)
{
    std::string mine = SheetRow({{col::id, "120"},
                                 {col::health, "10"},
                                 {col::strength, "-1"},
                                 {col::r, "400"},
                                 {col::cooldown, "100"},
                                 {col::goldIncome, "1"},
                                 {col::parent, "-1"}});
    Sheets(SheetRow({{col::id, "1"},
                     {col::health, "10"},
                     {col::speed, "50"},
                     {col::cost, "10"},
                     {col::parent, "-1"}}),
           mine);
    // The spots at (100, 100) and (150, 100) lie 100 and 150 pixels from the spawn point, inside
    // the mines' reach; the one at (900, 900) does not.
    Start(Level(IdleWave(), Spot(100, 100) + Spot(150, 100) + Spot(900, 900), 1000));
    TDUnit* unit = Spawn(1);
    // With health 0 the unit dies on the next update; with no towers yet the kill scores just its
    // cost of 10.
    unit->mHealth = 0.0f;
    map->Update(0.02f);
    EXPECT_EQ(map->Stats().mKillScore, 10);
    ASSERT_TRUE(map->BuildTower(120, *map->LevelMap().Spots()[0]));
    ASSERT_TRUE(map->BuildTower(120, *map->LevelMap().Spots()[1]));
    ASSERT_TRUE(map->BuildTower(120, *map->LevelMap().Spots()[2])); // out of range
    TDUnit* second = Spawn(1);
    second->mHealth = 0.0f;
    map->Update(0.02f);
    EXPECT_EQ(map->Stats().mKillScore, 10 + 12); // B = 0.1 + 0.1, rnd(10 * 0.2) = 2
}

TEST_F(TDUnitTest, CarrierReleasesThreeUnitsBehindItIntoItsWave)
{
    Sheets(SheetRow({{col::id, "1"}, {col::health, "10"}, {col::speed, "50"}, {col::parent, "-1"}}) + "\n" +
           SheetRow({{col::id, "5"},
                     {col::health, "10"},
                     {col::speed, "50"},
                     {col::carrier, "1"},
                     {col::parent, "-1"}}) +
           "\n" + SheetRow({{col::id, "11"}, {col::health, "3"}, {col::speed, "50"}, {col::parent, "-1"}}));
    Start(Level(IdleWave()));
    TDUnit* carrier = Spawn(5);
    Run(5.0f); // about halfway along the first link
    // Progress is read before the kill, since the released units' places are measured from it.
    float progress = carrier->mProgress;
    carrier->mHealth = 0.0f;
    map->Update(0.02f);
    // Units()[0] is the dying carrier, still listed, followed by the three released units at 1 to
    // 3.
    ASSERT_EQ(map->Units().size(), 4u);
    ASSERT_EQ(proto.mUnits.size(), 4u); // released records join the carrier's wave
    for (int i = 1; i <= 3; ++i)
    {
        const TDUnit* released = map->Units()[i];
        EXPECT_EQ(released->KindId(), 11);
        EXPECT_EQ(released->mRouteIndex, 0);
        // They have walked one step since; they started i tenths of a link behind the carrier.
        EXPECT_NEAR(released->mProgress, progress - 0.1f * float(i), 0.01f);
        EXPECT_TRUE(proto.mUnits[i]->mSpawned);
    }
}

TEST_F(TDUnitTest, IceIgnoresDotAndStunTowersEntirely)
{
    std::string units =
        SheetRow(
            {{col::id, "1"}, {col::health, "10"}, {col::speed, "50"}, {col::ice, "1"}, {col::parent, "-1"}}) +
        "\n" + SheetRow({{col::id, "2"}, {col::health, "10"}, {col::speed, "50"}, {col::parent, "-1"}});
    std::string towers = SheetRow({{col::id, "100"},
                                   {col::strength, "4"},
                                   {col::r, "400"},
                                   {col::speed, "-1"},
                                   {col::dot, "1"},
                                   {col::parent, "-1"}});
    Sheets(units, towers);
    Start(Level(IdleWave(), Spot(50, 100)));
    TDTower* tower = Build(100, 0);
    ASSERT_TRUE(tower);
    TDUnit* ice = Spawn(1);
    TDUnit* plain = Spawn(2);
    // One bullet, aimed at the ice unit, is reused to hit both units directly, so both meet the
    // same strength of 4 and damage over time.
    TDBullet shot(World(), tower, ice);
    ice->Hit(shot, true);
    plain->Hit(shot, true);
    // Strength 4 comes off the plain unit at once and its one modifier is the tower's damage over
    // time; the ice unit takes neither.
    EXPECT_EQ(ice->mHealth, 10.0f);
    EXPECT_TRUE(ice->mModifiers.empty());
    EXPECT_EQ(plain->mHealth, 6.0f);
    EXPECT_EQ(plain->mModifiers.size(), 1u);
}

namespace
{
// A level reduced to what a unit may ask of it, recording the unit's reports.
struct RecordingWorld : TDWorld
{
    // The only sheet record FindRecord knows; the test fills in its id, health and cost.
    SheetRecord record;
    // Returned by GoldBonus; with 0.5 the test expects a bounty of 15 from a cost of 10.
    float goldBonus = 0.0f;
    // One entry per OnUnitKilled call with the unit and its gold, so a repeated report would show
    // as a second entry.
    std::vector<std::pair<const TDUnit*, int>> kills;
    // Popup texts in call order.
    std::vector<std::string> popups;

    void PlaySound(const std::string&) override {}
    void Effect(const std::string&, TDVec2) override {}
    void Popup(int, const std::string& text, TDVec2) override { popups.push_back(text); }
    void Tutorial(const std::string&) override {}
    const SheetRecord* FindRecord(int id) const override { return id == record.id ? &record : nullptr; }
    // Returns the record unchanged, so the wave's upgrade level alters nothing.
    SheetRecord UpgradedRecord(const SheetRecord& r) const override { return r; }
    // Maximum health is the sheet health as it stands.
    float UnitMaxHealth(const SheetRecord& level) const override { return level.health; }
    float GoldBonus() const override { return goldBonus; }
    const TDLevelMap& LevelMap() const override { return map; }
    const std::vector<std::unique_ptr<TDUnit>>& Units() const override { return units; }
    std::vector<TDUnit*> UnitsInRadius(float, float, float) const override { return {}; }
    const std::vector<std::unique_ptr<TDTower>>& Towers() const override { return towers; }
    const TDUnit* Focus() const override { return nullptr; }
    float LastStep() const override { return 0.02f; }
    // Refuses every spawn by returning null.
    TDUnit* SpawnUnit(TDWaveUnit&, const TDPoint&) override { return nullptr; }
    void AddBullet(std::unique_ptr<TDBullet>) override {}
    void AddAreaModifier(std::unique_ptr<TDModifier>) override {}
    void OnUnitKilled(TDUnit& unit, int gold) override { kills.emplace_back(&unit, gold); }
    void OnUnitReachedGoal(TDUnit&) override {}
    void OnIncome(int) override {}

    TDLevelMap map;
    // Nothing fills these, so the unit sees no other units and no towers.
    std::vector<std::unique_ptr<TDUnit>> units;
    std::vector<std::unique_ptr<TDTower>> towers;
};
} // namespace

// A unit keeps no count of the level's kills: it reports its death, once, with its bounty.
TEST(TDUnitWorld, DeathIsReportedOnceWithTheBounty)
{
    RecordingWorld world;
    world.record.id = 1;
    world.record.health = 10.0f;
    world.record.cost = 10.0f;
    world.goldBonus = 0.5f;
    TDWaveUnit wave;
    wave.mId = 1;
    wave.mUpgrade = 1;
    TDPoint spawn;
    // Wave and spawn are declared before the unit, so they are destroyed after it.
    TDUnit unit(world, &wave, &spawn);
    unit.mHealth = 0.0f;
    // Two updates at health 0: the first reports the death, the second must not report it again.
    unit.Update(0.02f);
    unit.Update(0.02f);
    ASSERT_EQ(world.kills.size(), 1u);
    EXPECT_EQ(world.kills[0].first, &unit);
    EXPECT_EQ(world.kills[0].second, 15); // the cost and half of it from the shop's gold bonus
    // The popup shows the same bounty of 15.
    EXPECT_EQ(world.popups, std::vector<std::string>{"+ 15"});
}
