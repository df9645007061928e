/*
 * Drives modifiers, towers, bullets and spells through the shared simulation fixture. Each test
 * declares sheet rows and calls Start before it spawns or builds. It then steps time with Run, or
 * calls one method directly, and checks health, state, positions and counters. Covered are damage
 * over time, stun refusal per source tower, healing, holding and teleporting beams, and dying only
 * once during a death animation. The rest covers the fall-off of area bullets, homing shots that
 * lose their target, and spells that hit once or land after a flight.
 */
#include "TDSimFixture.h"
#include "td/TDModifiers.h"
#include "td/TDSpell.h"

namespace
{
// This builds a walker row with the given health and speed and no parent. The defaults give a
// 10-health unit walking 50 pixels a second.
std::string Walker(int id, const std::string& health = "10", const std::string& speed = "50")
{
    return SheetRow(
        {{col::id, std::to_string(id)}, {col::health, health}, {col::speed, speed}, {col::parent, "-1"}});
}
} // namespace

class TDModifierTest : public TDSimFixture
{
};

TEST_F(TDModifierTest, DotTicksTwiceAndEnds)
{
    Sheets(Walker(1));
    Start(Level(IdleWave()));
    TDUnit* unit = Spawn(1);
    // The expectations below fix what the arguments do: 0.5 health is taken per tick, a tick comes
    // each time 0.9 s pass, and the modifier ends once the elapsed time passes 2 s.
    DotModifier dot(World(), "health", 0.5f, 2.0f, nullptr, 0.9f);
    std::vector<std::pair<float, float>> ticks;
    // 110 steps of 0.02 s cover 2.2 s, more than the 2 s life, and the loop stops as soon as the
    // modifier turns inactive.
    for (int i = 1; i <= 110 && dot.mActive; ++i)
    {
        float before = unit->mHealth;
        dot.Update(unit, 0.02f);
        if (unit->mHealth != before)
            ticks.emplace_back(float(i) * 0.02f, before - unit->mHealth);
    }
    ASSERT_EQ(ticks.size(), 2u);
    // 45 steps make 0.9 s, which does not pass the period, so the first tick lands on step 46 and
    // the second on step 92.
    EXPECT_NEAR(ticks[0].first, 0.92f, 1e-4f); // the first step past 0.9 s
    EXPECT_NEAR(ticks[1].first, 1.84f, 1e-4f);
    EXPECT_EQ(ticks[0].second, 0.5f);
    EXPECT_FALSE(dot.mActive);
    // The elapsed time is 101 steps of 0.02 s, the first step past 2 s.
    EXPECT_NEAR(dot.mElapsed, 2.02f, 1e-4f);
}

TEST_F(TDModifierTest, SameTowerStunIsRefusedAnotherTowersAccepted)
{
    std::string tower =
        SheetRow({{col::id, "100"}, {col::strength, "1"}, {col::r, "200"}, {col::parent, "-1"}});
    Sheets(Walker(1), tower);
    Start(Level(IdleWave(), Spot(10, 10) + Spot(20, 20)));
    // Two towers of the same kind, on spots 0 and 1, give two distinct sources.
    TDTower* a = Build(100, 0);
    TDTower* b = Build(100, 1);
    TDUnit* unit = Spawn(1);
    EXPECT_TRUE(unit->AddModifier(std::make_unique<StunModifier>(3.0f, a)));
    // A second stun from tower a is refused, while one from tower b counts as a different source.
    EXPECT_FALSE(unit->AddModifier(std::make_unique<StunModifier>(3.0f, a)));
    EXPECT_TRUE(unit->AddModifier(std::make_unique<StunModifier>(3.0f, b)));
    EXPECT_TRUE(
        unit->AddModifier(std::make_unique<HealerModifier>(World(), 1.0f))); // abilities are not checked
}

TEST_F(TDModifierTest, HealerHealsATenthButNotWhileStunned)
{
    std::string healer = SheetRow({{col::id, "4"},
                                   {col::health, "10"},
                                   {col::speed, "50"},
                                   {col::healer, "1"},
                                   {col::r, "100"},
                                   {col::cooldown, "1"},
                                   {col::parent, "-1"}});
    Sheets(Walker(1, "20") + "\n" + healer);
    Start(Level(IdleWave()));
    TDUnit* hurt = Spawn(1);
    TDUnit* medic = Spawn(4);
    // The healer ability is already in place as a modifier from the spawn on.
    ASSERT_EQ(medic->mModifiers.size(), 1u);
    // Max health is 20, so a tenth is 2 and one heal takes 10 to 12.
    hurt->mHealth = 10.0f;
    // The hold lasts 1.5 s against a 1 s period: there is no heal by 1.2 s and exactly one heal of
    // 2 by 2.2 s.
    medic->AddModifier(std::make_unique<HoldModifier>(1.5f, nullptr));
    Run(1.2f); // the period passed while held: nothing
    EXPECT_EQ(hurt->mHealth, 10.0f);
    Run(1.0f);
    EXPECT_EQ(hurt->mHealth, 12.0f);
    EXPECT_GT(hurt->mHitTimer, 0.0f); // healing shows the bar too
}

TEST_F(TDModifierTest, HoldAndTeleportRestartsTheRoute)
{
    std::string beam = SheetRow({{col::id, "100"},
                                 {col::strength, "0"},
                                 {col::r, "2000"},
                                 {col::speed, "-1"},
                                 {col::teleport, "1"},
                                 {col::cooldown, "100"},
                                 {col::parent, "-1"}});
    // The walker has 1000 health. The beam has strength 0, range 2000 and teleport set.
    Sheets(Walker(1, "1000"), beam);
    Start(Level(IdleWave(), Spot(500, 150)));
    TDUnit* unit = Spawn(1);
    // At 50 pixels a second, 12 s of walking puts the unit 600 pixels along the route, which the
    // check expects to be on the second link.
    Run(12.0f); // on the second link
    ASSERT_EQ(unit->mRouteIndex, 1);
    // The tower is built only now, so the beam catches a unit already past its first link.
    TDTower* tower = Build(100, 0);
    ASSERT_TRUE(tower);
    Run(1.0f);
    ASSERT_EQ(unit->mState, TDUnit::Held);
    float x = unit->mPos.x;
    Run(1.5f);
    EXPECT_EQ(unit->mPos.x, x); // it stands while held
    // After the hold the unit is back on the first link near the start: the teleport sends it back
    // rather than letting it resume.
    Run(2.0f);
    EXPECT_EQ(unit->mRouteIndex, 0);
    EXPECT_LT(unit->mPos.x, 100.0f);
}

// A unit whose abilities fire, or whose beam lets go, while it plays its death must still die once:
// counted once and paid once.
TEST_F(TDModifierTest, AUnitDiesOnceWhateverItsAbilitiesOrABeamDo)
{
    // The unit art gets a walk frame and two death frames, so dying plays an animation that lasts
    // while the abilities keep firing.
    folder.Write("td/units/walker/layers.xml",
                 "<Layers><Layer name=\"walk/1\" width=\"10\" height=\"10\"/><Layer name=\"death/1\"/>"
                 "<Layer name=\"death/2\"/></Layers>");
    // This builds a row with the given ability column set to 1. The 0.1 s cooldown makes the
    // ability fire often during the death, and the cost of 7 is what the kill adds to the score.
    auto kind = [](int id, int ability)
    {
        return SheetRow({{col::id, std::to_string(id)},
                         {col::health, "10"},
                         {col::speed, "50"},
                         {ability, "1"},
                         {col::r, "300"},
                         {col::cooldown, "0.1"},
                         {col::cost, "7"},
                         {col::psd, "units/walker"},
                         {col::fps, "1"}, // a death of two seconds
                         {col::parent, "-1"}});
    };
    std::string beam = SheetRow({{col::id, "100"},
                                 {col::strength, "0"},
                                 {col::r, "2000"},
                                 {col::speed, "-1"},
                                 {col::teleport, "1"},
                                 {col::cooldown, "100"},
                                 {col::parent, "-1"}});
    const struct
    {
        const char* name;
        int id;
        bool beamed;
    } cases[] = {
        {"healer beside a hurt unit", 4, false}, {"summoner", 6, false}, {"held in a beam", 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Kind 2 stands still at speed 0 with 1000 health, a hurt target once its health is set to
        // 1.
        Sheets(kind(1, col::stars) + "\n" + kind(4, col::healer) + "\n" + kind(6, col::summon) + "\n" +
                   Walker(2, "1000", "0"),
               beam);
        Start(Level(IdleWave(), Spot(500, 150)));
        TDUnit* unit = Spawn(c.id);
        if (c.beamed)
        {
            ASSERT_TRUE(Build(100, 0));
            Run(1.0f);
            ASSERT_EQ(unit->mState, TDUnit::Held);
        }
        else
            Spawn(2)->mHealth = 1.0f; // someone to heal

        // The counters are read before the kill, so the checks measure only this death.
        int killed = map->UnitsKilled();
        int score = map->Stats().mKillScore;
        unit->mHealth = 0.0f;
        Run(3.0f);
        EXPECT_EQ(map->UnitsKilled() - killed, 1);
        EXPECT_EQ(map->Stats().mKillScore - score, 7);
        // Kills plus leaks never exceed spawns, so no unit is counted twice or both dead and
        // leaked.
        EXPECT_LE(map->UnitsKilled() + map->Stats().mLeaked, map->UnitsSpawned());
    }
}

TEST_F(TDModifierTest, BulletsAreaFallOffAndSellingDeletesThem)
{
    std::string cannon = SheetRow({{col::id, "110"},
                                   {col::strength, "8"},
                                   {col::r, "400"},
                                   {col::speed, "100"},
                                   {col::ammoid, "2010"},
                                   {col::cooldown, "5"},
                                   {col::parent, "-1"}});
    std::string ball = SheetRow({{col::id, "2010"}, {col::r, "60"}, {col::parent, "-1"}});
    Sheets(Walker(1, "100", "0"), cannon, ball);
    Start(Level(IdleWave(), Spot(0, 150)));
    TDTower* tower = Build(110, 0);
    TDUnit* target = Spawn(1);
    // The offset places the second unit 30 pixels off the path, as the y of 130 checks.
    TDUnit* side = Spawn(1, -65.0f - 97.5f); // lane +30 pixels below the path
    Run(0.04f);
    ASSERT_NEAR(side->mDrawPos.y, 130.0f, 1e-3f);
    // A probe bullet at the target's position measures the splash on the side unit, 30 pixels away
    // inside the ball's 60-pixel radius.
    TDBullet probe(World(), tower, target);
    probe.mPos = target->mDrawPos;
    side->Hit(probe, false);
    EXPECT_FLOAT_EQ(side->mHealth, 96.0f); // 8 * (60 - 30) / 60

    // A bullet in flight from this tower goes with the tower when it is sold.
    World().AddBullet(std::make_unique<TDBullet>(World(), tower, target));
    EXPECT_EQ(map->Bullets().Size(), 1u);
    map->SellTower(*tower);
    EXPECT_EQ(map->Bullets().Size(), 0u);
}

TEST_F(TDModifierTest, HomingShotWithoutTargetBlastsWhereItIs)
{
    std::string dart = SheetRow({{col::id, "105"},
                                 {col::strength, "3"},
                                 {col::r, "400"},
                                 {col::speed, "10"},
                                 {col::aimed, "1"},
                                 {col::ammoid, "2005"},
                                 {col::cooldown, "50"},
                                 {col::parent, "-1"}});
    std::string ammo = SheetRow({{col::id, "2005"}, {col::r, "300"}, {col::parent, "-1"}});
    Sheets(Walker(1, "100", "0"), dart, ammo);
    Start(Level(IdleWave(), Spot(0, 150)));
    TDTower* tower = Build(105, 0);
    TDUnit* a = Spawn(1);
    TDUnit* b = Spawn(1);
    World().AddBullet(std::make_unique<TDBullet>(World(), tower, a));
    // The target leaves the level while the dart is in flight, so on the next bullet step the dart
    // blasts where it is.
    map->SetUpUnitRemoved(*a); // the target is gone
    a->mHealth = 50.0f;
    map->SetUpStepBullets(0.02f);
    EXPECT_EQ(map->Bullets().Size(), 0u);
    // Unit b stands where a did, inside the 300 radius, and loses the dart's strength of 3: 100 to
    // 97.
    EXPECT_EQ(b->mHealth, 97.0f); // the level's strength, no bonus
}

TEST_F(TDModifierTest, SpellHitsEachUnitOnceEvenWhenItWalksInLater)
{
    std::string fire = SheetRow(
        {{col::id, "3000"}, {col::strength, "4"}, {col::r, "200"}, {col::speed, "2"}, {col::parent, "-1"}});
    Sheets(Walker(1, "100"), "", fire);
    // The spells sheet gives spell 3000 a cooldown of 10 in its last column, which SpellCooldown
    // reports.
    folder.Write("td/spells_sheet.csv", "#;id;a;b;cd\ns;3000;i;j;10\n");
    Start(Level(IdleWave()));
    TDUnit* unit = Spawn(1); // walks 50 px/s from x = 0
    // The cast lands ahead of the walker, so the unit is not in range at first.
    ASSERT_TRUE(map->CastSpell(0, 160, 100));
    EXPECT_FALSE(map->CastSpell(0, 160, 100)); // cooling down
    EXPECT_EQ(map->SpellCooldown(0), 10.0f);
    Run(1.0f);
    EXPECT_EQ(unit->mHealth, 100.0f);
    Run(0.98f); // inside the 100-pixel radius after 1 s of walking
    EXPECT_EQ(unit->mHealth, 96.0f);
    // A further second inside the area does no more damage: each unit is hit only once per cast.
    Run(1.0f);
    EXPECT_EQ(unit->mHealth, 96.0f);
    EXPECT_EQ(map->Bullets().Size(), 0u);
}

// A spell with a flight (the meteor) lands when it arrives: no damage, stun or effect before, and
// its splash once on landing; a spell without one lands at the cast.
TEST_F(TDModifierTest, SpellWithAFlightLandsWhenItArrives)
{
    const struct
    {
        const char* timeout;
        float landsAfter;
    } cases[] = {{"0", 0.0f}, {"0.5", 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.timeout);
        std::string meteor = SheetRow({{col::id, "3000"},
                                       {col::strength, "30"},
                                       {col::r, "200"},
                                       {col::speed, "1"},
                                       {col::splash, "1"},
                                       {col::timeout, c.timeout},
                                       {col::parent, "-1"}});
        // A walker speed of 10 keeps the unit near the aim point during the flight.
        Sheets(Walker(1, "100", "10"), "", meteor);
        folder.Write("td/spells_sheet.csv", "#;id;a;b;cd\ns;3000;i;j;10\n");
        Start(Level(IdleWave()));
        TDUnit* unit = Spawn(1);
        const float full = unit->mHealth;
        // The spell is aimed at the unit's own position, so the splash is sure to reach it.
        ASSERT_TRUE(map->CastSpell(0, unit->mPos.x, unit->mPos.y));
        if (c.landsAfter > 0.0f)
        {
            EXPECT_EQ(unit->mHealth, full);
            // Stopping 0.06 s before arrival and then running 0.1 s straddles the landing.
            Run(c.landsAfter - 0.06f);
            EXPECT_EQ(unit->mHealth, full) << "hit before it arrived";
            Run(0.1f);
        }
        EXPECT_FLOAT_EQ(full - unit->mHealth, 30.0f);
        // The extra 1.5 s gives any repeated splash time to show.
        Run(1.5f);
        EXPECT_FLOAT_EQ(full - unit->mHealth, 30.0f); // the splash, once
        EXPECT_EQ(map->Bullets().Size(), 0u);
    }
}
