/*
 * Exercises whole level sessions: level file names, start events, pre-placed and bought spots,
 * sizes taken from handed-in art, combos, stars, game speed, defeat and progress records. It also
 * covers gem drops and their collection flight, shop upgrades and unlocks, the scripted simulation
 * runner, and counters that stop instead of overflowing. Most tests go through the fixture's
 * Sheets, Start, Spawn and Run, then read the map's Stats, Outcome and the progress object. A few
 * build their own TDMap with a Recorder or a hand-made TDLevelArt. The session is given the test's
 * progress object, so the test can read back what the session stored.
 */
#include "TDSimFixture.h"
#include "td/TDArtLoader.h"
#include "td/TDSimRunner.h"

namespace
{
// A plain enemy: 10 health, strength 1, 50 pixels a second, 5 gold per kill, and no gem drops.
const std::string kGrunt = SheetRow({{col::id, "1"},
                                     {col::health, "10"},
                                     {col::strength, "1"},
                                     {col::speed, "50"},
                                     {col::cost, "5"},
                                     {col::parent, "-1"},
                                     {col::dropChance, "0"}});

// The recorder keeps tutorial events and sound tags in one list in arrival order, with sound tags
// prefixed by sound:.
struct Recorder : TDListener
{
    std::vector<std::string> events;
    void OnTutorialEvent(const std::string& event) override { events.push_back(event); }
    void OnSound(const std::string& tag) override { events.push_back("sound:" + tag); }
};
} // namespace

class TDSessionTest : public TDSimFixture
{
protected:
    // One ogre that walks to the goal at once and takes 30 lives: the level is lost within 3 s.
    void StartLostLevel(int episode = 0, int level = 0)
    {
        Sheets(SheetRow({{col::id, "9"},
                         {col::health, "10"},
                         {col::strength, "30"},
                         {col::speed, "500"},
                         {col::parent, "-1"}}));
        // The third argument to Level is the starting gold, 0 here, as the 40 in the next test
        // shows.
        Start(Level("<wave spawn=\"-1\"><u id=\"9\" upgrade=\"1\"/></wave>", "", 0), episode, level);
    }
};

TEST_F(TDSessionTest, LevelNamesStartEventAndPreplacedTower)
{
    // Episode 0 and level 9 become 01 and 10: both are counted from one and padded to two digits.
    EXPECT_EQ(TDMap::LevelFileName(0, 9), "td/level_01_10.xml");
    std::string tower = SheetRow(
        {{col::id, "100"}, {col::strength, "1"}, {col::r, "100"}, {col::cost, "70"}, {col::parent, "-1"}});
    Sheets(kGrunt, tower);
    folder.Write("td/level_01_10.xml", Level(IdleWave(),
                                             Spot(10, 10, "<p name=\"tower_id\" value=\"100\"/>") +
                                                 Spot(20, 20, "<p name=\"cost_gold\" value=\"50\"/>"),
                                             40));
    // This marks spot #1 of episode 0, level 9 as bought, so that spot loads open even though the
    // XML gives it a price.
    progress.SetSpotBought("#1", 0, 9);
    Recorder recorder;
    TDMap session(progress, &recorder, TDArtLoader::Load());
    session.StartLevel(0, 9);
    // The start event uses the same one-based numbers as the file name.
    EXPECT_EQ(recorder.events.back(), "level_1_10_start");
    EXPECT_EQ(session.Towers().size(), 1u); // the pre-placed tower costs nothing
    EXPECT_EQ(session.Stats().mMoney, 40);
    EXPECT_EQ(session.Stats().mStartMoney, 40);
    EXPECT_TRUE(session.LevelMap().Spots()[1]->open); // bought in an earlier visit
    EXPECT_EQ(session.Lives(), 25.0f);
}

// Found by fuzzing: a spot type beyond an int's range was cast as it stood.
TEST_F(TDSessionTest, ASpotTypeBeyondAnIntIsClamped)
{
    Sheets(kGrunt);
    Start(Level(IdleWave(), Spot(10, 10, "<p name=\"type\" value=\"3.4e38\"/>"), 0));
    ASSERT_EQ(map->LevelMap().Spots().size(), 1u);
    // 3.4e38 lies far beyond an int, and the type stops at 1000000000.
    EXPECT_EQ(map->LevelMap().Spots()[0]->kind, 1000000000);
}

// The sizes the rules need come with the art handed in: the test folder holds no layout at all.
TEST_F(TDSessionTest, SpotCentresAndWaveMarkersTakeTheirSizesFromTheArtHandedIn)
{
    Sheets(kGrunt);
    folder.Write(TDMap::LevelFileName(0, 0), Level(IdleWave(), Spot(100.25f, 50.0f), 0));
    TDLevelArt art;
    // A spot picture 61 wide and 40 high has half-sizes of 30.5 and 20, so y becomes trunc(50 -
    // 20) + 20 = 50.
    art.spot = {0, 0, 61, 40};
    art.waveHint = {0, 0, 64, 32};
    TDMap session(progress, nullptr, art);
    ASSERT_TRUE(session.StartLevel(0, 0)) << session.LoadError();
    // The picture is placed at whole pixels and the tower stands at its centre.
    ASSERT_EQ(session.LevelMap().Spots().size(), 1u);
    EXPECT_EQ(session.LevelMap().Spots()[0]->centre.x, 99.5f); // trunc(100.25 - 30.5) + 30.5
    EXPECT_EQ(session.LevelMap().Spots()[0]->centre.y, 50.0f);
    session.Update(0.02f); // the first wave group starts and is marked
    ASSERT_EQ(session.Waves().Hint().mMarkers.size(), 1u);
    EXPECT_EQ(session.Waves().Hint().mMarkers[0].width, 64);
    EXPECT_EQ(session.Waves().Hint().mMarkers[0].height, 32);
}

TEST_F(TDSessionTest, ComboPaysWhenTheWindowRunsOut)
{
    Sheets(kGrunt);
    Start(Level(IdleWave(), "", 0));
    for (int i = 0; i < 3; ++i)
        Spawn(1)->mHealth = 0.0f;
    // One step registers all three deaths, and 3 kills of 5 make a score of 15.
    map->Update(0.02f);
    EXPECT_EQ(map->Stats().mKillScore, 15);
    EXPECT_EQ(map->Stats().mComboCount, 3);
    Run(0.9f);
    EXPECT_EQ(map->Stats().mComboBonus, 0); // the window is still open
    // The window is still open after 0.92 s and closed by 1.12 s, so it ends between the two.
    Run(0.2f);
    EXPECT_EQ(map->Stats().mComboBonus, 4); // trunc(3 * 1.3 + 0.5)
    // The money is the 15 kill gold plus the 4 bonus, from a start of 0.
    EXPECT_EQ(map->Stats().mMoney, 19);
}

TEST_F(TDSessionTest, StarsFromLivesLeft)
{
    Sheets(kGrunt);
    Start(Level(IdleWave(), "", 0));
    map->SetUpResult(TDMap::Victory);
    // With 25 lives at most, 13 left gives two stars and 12 gives one, so two stars need more than
    // half.
    for (auto [lives, stars] : {std::pair{25.0f, 3}, {13.0f, 2}, {12.0f, 1}, {0.0f, 0}})
    {
        map->SetUpLives(lives, 25.0f);
        EXPECT_EQ(map->Stars(), stars) << lives;
    }
    map->SetUpResult(TDMap::Defeat);
    map->SetUpLives(25.0f, 25.0f);
    // A defeat earns no stars even with every life kept.
    EXPECT_EQ(map->Stars(), 0);
}

TEST_F(TDSessionTest, PauseFreezesAndFastSpeedDoublesTheStep)
{
    Sheets(kGrunt);
    Start(Level(IdleWave(), "", 0));
    TDUnit* unit = Spawn(1);
    // Speed 0 stops both movement and the wave timer.
    map->SetSpeed(0.0f);
    Run(1.0f);
    EXPECT_EQ(unit->mPos.x, 0.0f);
    EXPECT_EQ(map->Waves().Timer(), 0.0f);
    map->SetSpeed(2.0f);
    Run(1.0f);
    EXPECT_NEAR(map->Waves().Timer(), 2.0f, 1e-3f);
    // At double speed, 1 s of real time counts as 2 s: the wave timer reads 2 and the walker has
    // gone about 100 pixels at 50 a second.
    EXPECT_NEAR(unit->mPos.x, 100.0f, 2.0f);
}

TEST_F(TDSessionTest, DefeatWhenLivesRunOut)
{
    StartLostLevel();
    Run(3.0f);
    EXPECT_EQ(map->Outcome(), TDMap::Defeat);
    // The ogre takes 30 lives from 25. Lives stop at 0, while the loss counter records the full
    // 30.
    EXPECT_EQ(map->Lives(), 0.0f);
    EXPECT_EQ(map->Stats().mLivesLost, 30);
    EXPECT_EQ(map->Score(), 0);
    // The simulation keeps the defeat itself, like a victory: tried, with no stars.
    ASSERT_EQ(progress.mLevels.count({0, 0, 1}), 1u);
    EXPECT_EQ(progress.mLevels.at({0, 0, 1}).stars, 0);
}

// Episode and level are both small ints: a store called with them swapped would keep the record of
// episode 2, level 4 as episode 4, level 2.
TEST_F(TDSessionTest, LevelRecordIsKeptUnderItsEpisodeAndLevel)
{
    StartLostLevel(1, 3);
    ASSERT_TRUE(progress.LevelRecord(1, 3)) << "starting records the level";
    EXPECT_FALSE(progress.LevelRecord(3, 1));
    // Starting the level is enough to make it the furthest one reached.
    EXPECT_EQ(progress.FurthestLevel(), std::make_pair(1, 3));
    Run(3.0f);
    ASSERT_EQ(map->Outcome(), TDMap::Defeat);
    EXPECT_EQ(progress.mLevels.size(), 1u) << "the result goes to the record the start made";
    EXPECT_TRUE(progress.LevelRecord(1, 3));
    EXPECT_FALSE(progress.LevelRecord(3, 1));
}

TEST_F(TDSessionTest, DropOverrideLiesAtTheCornerAndIsCollectedByTimeOrClick)
{
    Sheets(kGrunt);
    // The override forces a drop from a kind whose own chance is 0.
    progress.mTutorialParams["dropChanceOverride"] = 1;
    Start(Level(IdleWave(), "", 0));
    Spawn(1)->mHealth = 0.0f;
    Run(0.06f);
    ASSERT_EQ(map->Drops().size(), 1u);
    EXPECT_EQ(map->Drops()[0]->mState, TDCrystallSpecial::Lying);
    // The gem lies at x = 200 wherever the unit fell. A click 20 pixels away picks it up, while
    // one 25 pixels away does not.
    EXPECT_EQ(map->Drops()[0]->mPos.x, 200.0f);
    EXPECT_FALSE(map->CollectDropAt(225, 200)); // 25 pixels away
    EXPECT_TRUE(map->CollectDropAt(220, 200));
    EXPECT_EQ(map->Stats().mGemsCollected, 1);
    // The gem counts both in the level stats and in the stored progress.
    EXPECT_EQ(progress.Gems(), 1);

    Spawn(1)->mHealth = 0.0f;
    Run(2.0f);
    EXPECT_EQ(map->Stats().mGemsCollected, 1);
    // 4 s at 1.5 times the pace is 4 / 1.5 ≈ 2.67 s of game time, so the gem still lies there
    // after 2 s and is collected by 3 s.
    Run(1.0f); // 4 s of drop time after landing, at 1.5 times the game's pace
    EXPECT_EQ(map->Stats().mGemsCollected, 2);
}

// A collected gem flies to the middle of the HUD's gem counter, wherever the layout puts it; without
// a layout it keeps the old corner.
TEST_F(TDSessionTest, CollectedGemFliesToTheGemCounterOfTheLayout)
{
    const struct
    {
        const char* layers;
        TDVec2 counter;
    } cases[] = {
        {R"(<Layers><Layer name="text/crystals" x="348" y="5" width="88" height="44"/></Layers>)", {392, 27}},
        {"<Layers/>", TDCrystallSpecial::kDefaultCounter},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layers);
        folder.Write("td/ui/layers.xml", c.layers);
        // Clearing the resources singleton makes each case read the layers file it has just
        // written.
        TDResources::Instance().Clear();
        Sheets(kGrunt);
        progress.mTutorialParams["dropChanceOverride"] = 1;
        Start(Level(IdleWave(), "", 0));
        Spawn(1)->mHealth = 0.0f;
        Run(0.06f);
        ASSERT_EQ(map->Drops().size(), 1u);
        ASSERT_TRUE(map->CollectDropAt(200, 200));
        const TDCrystallSpecial& gem = *map->Drops()[0];
        EXPECT_EQ(gem.mTo.x, c.counter.x);
        EXPECT_EQ(gem.mTo.y, c.counter.y);
        TDVec2 last = gem.mPos;
        // 2000 steps of 0.002 s allow a flight of up to 4 s. The small steps keep the last
        // recorded position close to where the gem ends.
        for (int i = 0; i < 2000 && !map->Drops().empty(); ++i)
        {
            last = map->Drops()[0]->mPos;
            map->Update(0.002f);
        }
        EXPECT_TRUE(map->Drops().empty());
        EXPECT_LT(TDDistance(last, c.counter), 12.0f); // it ends its flight on the counter
    }
}

TEST_F(TDSessionTest, DropChanceAndLyingGemsCountAtTheEnd)
{
    std::string rich = SheetRow({{col::id, "2"},
                                 {col::health, "10"},
                                 {col::speed, "500"},
                                 {col::parent, "-1"},
                                 {col::dropChance, "100"}});
    Sheets(kGrunt + "\n" + rich);
    // Kind 2 moves at 500 pixels a second and always drops; kind 1 never drops.
    Start(Level("<wave spawn=\"-1\"><u id=\"2\" upgrade=\"1\"/><u id=\"1\" upgrade=\"1\"/></wave>", "", 0));
    Run(0.1f);
    ASSERT_EQ(map->Units().size(), 2u);
    for (const auto& unit : World().Units())
        unit->mHealth = 0.0f;
    Run(0.2f);
    EXPECT_EQ(map->Outcome(), TDMap::Victory);
    EXPECT_EQ(map->Stats().mGemsCollected, 1); // only the 100 % kind dropped; it was still hopping out
    EXPECT_TRUE(map->Drops().empty());
    // The victory is stored with three stars.
    EXPECT_EQ(progress.mLevels.at({0, 0, 1}).stars, 3);
}

TEST_F(TDSessionTest, ShopUpgradesChangePricesLivesAndBudget)
{
    std::string tower = SheetRow(
        {{col::id, "20000"}, {col::strength, "10"}, {col::r, "100"}, {col::cost, "75"}, {col::parent, "-1"}});
    Sheets(kGrunt, tower);
    // Each row gives episode, level and a comma-separated id list; NewUnlocks(0, 1) below returns
    // the second row's list.
    folder.Write("td/unlocks.csv", "0;0;30000\n0;1;10000,-1\n");
    folder.Write("td/upgrades.xml", R"(<upgrades>
        <upgrade id="1"><targets><target id="30000"/><target id="20000"/></targets><steps>
          <step cost_r="1"><attributes><a name="strength" value="25"/><a name="cost" value="10"/></attributes></step>
        </steps></upgrade>
        <upgrade id="2"><targets><target id="-1"/></targets><steps>
          <step><attributes><a name="maxHP" value="5.7"/><a name="startBudget" value="50"/></attributes></step>
        </steps></upgrade></upgrades>)");
    progress.mUpgrades = {{1, 0}, {2, 0}};
    Start(Level(IdleWave(), Spot(10, 10), 100));
    SheetRecord upgraded = map->UpgradedRecord(*map->FindRecord(20000));
    // Upgrade 1 adds 25 % of strength 10, which is 2.5, rounded up to 3.
    EXPECT_EQ(upgraded.strength, 13.0f); // ceil(2.5)
    // It also adds 10 % of cost 75, which is 7.5, rounded down to 7.
    EXPECT_EQ(upgraded.cost, 82.0f);     // floor(7.5)
    // maxHP 5.7 adds 5 lives to 25, and startBudget adds 50 to the level's 100.
    EXPECT_EQ(map->Lives(), 30.0f);
    EXPECT_EQ(map->Stats().mMoney, 150);
    const TDTower* built = map->BuildTower(20000, *map->LevelMap().Spots()[0]);
    ASSERT_TRUE(built);
    // Building charges the upgraded price of 82.
    EXPECT_EQ(map->Stats().mMoney, 150 - 82);
    map->Update(0.02f);
    // The strength upgrade shows on the built tower as a bonus of 3 after one update.
    EXPECT_EQ(built->mBonus.strength, 3.0f);

    EXPECT_TRUE(map->Unlocks().IsUnlockedAt(12345, 0, 1)); // -1 opens everything
    // Tower 20000 is missing from the row for episode 0, level 0, which lists only 30000.
    EXPECT_FALSE(map->Unlocks().IsUnlockedAt(20000, 0, 0));
    EXPECT_EQ(map->Unlocks().NewUnlocks(0, 1), (std::vector<int>{10000, -1}));
}

TEST_F(TDSessionTest, RunnerAppliesScriptAndRejectsWhatChangesNothing)
{
    std::string tower = SheetRow({{col::id, "100"},
                                  {col::strength, "20"},
                                  {col::r, "300"},
                                  {col::speed, "-1"},
                                  {col::cooldown, "0.5"},
                                  {col::cost, "50"},
                                  {col::parent, "-1"}});
    Sheets(kGrunt, tower);
    folder.Write(
        "td/level_01_01.xml",
        Level("<wave spawn=\"-1\"><u id=\"1\" upgrade=\"1\"/><u id=\"1\" upgrade=\"1\" x=\"45\"/></wave>",
              Spot(300, 150), 60));
    std::vector<TDSimCommand> script;
    std::string error;
    // Each line reads a time, a command and its arguments; a # starts a comment and blank lines
    // are skipped.
    ASSERT_TRUE(TDSimScript::Parse("0 build 0 100 # first\n0 build 0 100\n\n0 speed 2\n", script, error));
    // The build command needs both a spot and a tower id, and the error names the failing line.
    EXPECT_FALSE(TDSimScript::Parse("0 build 0\n", script, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(TDSimScript::Parse("0 build 0 1\nx speed 1\n", script, error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    // Parsing again puts the valid script into script before the run.
    ASSERT_TRUE(TDSimScript::Parse("0 build 0 100 # first\n0 build 0 100\n\n0 speed 2\n", script, error));

    TDSimOptions options;
    options.data = folder.Root();
    options.script = script;
    TDProgressMemory fresh;
    TDSimRunner runner;
    std::string json;
    ASSERT_TRUE(runner.Run(options, fresh, json, error)) << error;
    EXPECT_NE(json.find("\"result\": \"victory\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"units_killed\": 2"), std::string::npos) << json;
    // The second build on spot 0 changes nothing and is the one rejected command.
    EXPECT_NE(json.find("\"rejected\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"money\": 20"), std::string::npos) << json; // 60 - 50 + 2 kills of 5
    std::string again;
    ASSERT_TRUE(runner.Run(options, fresh, again, error));
    EXPECT_EQ(json, again); // the same inputs give the same outcome

    // No level_01_02.xml was written, so the run fails and the error names that file.
    options.level = 2;
    EXPECT_FALSE(runner.Run(options, fresh, json, error));
    EXPECT_NE(error.find("level_01_02.xml"), std::string::npos);
}

// Gold, kill score and combo bonus stop at the top of their range instead of wrapping negative.
TEST(TDLevelStatsTest, CountersStopAtTheTopInsteadOfWrapping)
{
    const int top = std::numeric_limits<int>::max();
    TDLevelStats stats;
    stats.mMoney = top - 5;
    stats.mKillScore = top - 5;
    // Each kill adds 10 to both gold and kill score from top - 5, and both stop at the top.
    stats.AddKillGold(10, 0.0f, 0.0f);
    stats.AddKillGold(10, 0.0f, 0.0f);
    EXPECT_EQ(stats.mMoney, top);
    EXPECT_EQ(stats.mKillScore, top);
    stats.mComboBonus = top - 1;
    stats.UpdateCombo(TDLevelStats::kComboWindow + 0.1f); // pays the combo of two kills
    // The combo bonus stops at the top as well.
    EXPECT_EQ(stats.mComboBonus, top);
    stats.AddMoney(top);
    EXPECT_EQ(stats.mMoney, top);
    stats.AddMoney(-10);
    // Spending still lowers the money from the top.
    EXPECT_EQ(stats.mMoney, top - 10);
}
