#include "TDSimFixture.h"
#include "td/TDArtLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tinyxml2.h>

namespace
{
const std::string kGrunt = SheetRow({{col::id, "1"},
                                     {col::health, "10"},
                                     {col::strength, "1"},
                                     {col::speed, "50"},
                                     {col::cost, "5"},
                                     {col::parent, "-1"}});
} // namespace

class TDWavesTest : public TDSimFixture
{
};

TEST_F(TDWavesTest, TimelineScaleAndGlobalTimeout)
{
    Sheets(kGrunt);
    Start(Level("<wave spawn=\"-1\" timeout=\"5\"><u id=\"1\" upgrade=\"1\" x=\"0\"/><u id=\"1\" "
                "upgrade=\"1\" x=\"90\"/>"
                "</wave><wave spawn=\"-1\" timeout=\"5\" scale=\"0.5\"><u id=\"1\" upgrade=\"1\" x=\"0\"/>"
                "<u id=\"1\" upgrade=\"1\" x=\"90\"/></wave>"));
    const auto& protos = map->Waves().Protos();
    ASSERT_EQ(protos.size(), 2u);
    EXPECT_FLOAT_EQ(protos[0]->SpawnTime(*protos[0]->mUnits[1]), 7.0f);
    EXPECT_FLOAT_EQ(protos[1]->SpawnTime(*protos[1]->mUnits[1]), 6.0f);
    map->Update(0.02f); // the first step starts the first group
    EXPECT_FLOAT_EQ(map->Waves().Hint().mTime, 5.0f);
    ASSERT_EQ(map->Waves().Hint().mMarkers.size(), 1u);
    Run(4.9f); // the group's clock runs one step behind the waves' timer
    EXPECT_EQ(map->Units().size(), 0u);
    Run(0.2f);
    EXPECT_EQ(map->Units().size(), 1u);
    EXPECT_TRUE(map->Waves().Hint().mMarkers.empty());
    Run(2.0f);
    EXPECT_EQ(map->Units().size(), 2u);

    TDWaves& waves = map->SetUpWaves();
    tinyxml2::XMLDocument doc;
    doc.Parse("<waves timeout=\"2.7\"><wave timeout=\"1\"><u/></wave><wave timeout=\"1\"/></waves>");
    waves.Load(doc.FirstChildElement());
    ASSERT_EQ(waves.Protos().size(), 1u); // a wave without units is dropped
    EXPECT_EQ(waves.Protos()[0]->mTimeout, 3);
    EXPECT_EQ(waves.Protos()[0]->mSpawn, 0);
    EXPECT_EQ(waves.Protos()[0]->mLinked, -1);
}

TEST_F(TDWavesTest, ForcingPaysTwoGoldPerSecondSkipped)
{
    Sheets(kGrunt);
    Start(Level("<wave spawn=\"-1\" timeout=\"10\"><u id=\"1\" upgrade=\"1\"/></wave>", "", 100));
    map->Update(0.02f);
    Run(2.38f); // timer at 2.4: 7.6 s early
    int before = map->Stats().mMoney;
    EXPECT_TRUE(map->ForceWave());
    EXPECT_EQ(map->Stats().mMoney - before, 15);
    EXPECT_FALSE(map->ForceWave()); // the markers are gone
    map->Update(0.02f);
    EXPECT_EQ(map->Units().size(), 1u);
}

// From the second level on, the first wave's countdown ran out under the unlock cards. In the game
// every level's first wave waits for the player's start; a hint that asks for an action holds the
// countdown to the next group.
TEST_F(TDWavesTest, FirstWaveWaitsForItsStartAndAHeldCountdownStands)
{
    struct Events : TDListener
    {
        void OnTutorialEvent(const std::string& event) override { heard.push_back(event); }
        bool Got(const std::string& event) const
        {
            return std::find(heard.begin(), heard.end(), event) != heard.end();
        }
        std::vector<std::string> heard;
    } events;
    Sheets(kGrunt);
    folder.Write(TDMap::LevelFileName(0, 0),
                 Level("<wave spawn=\"-1\" timeout=\"0\"><u id=\"1\" upgrade=\"1\"/></wave>"
                       "<wave spawn=\"-1\" timeout=\"5\"><u id=\"1\" upgrade=\"1\"/></wave>",
                       "", 100));
    map = std::make_unique<TDMap>(progress, &events, TDArtLoader::Load());
    map->SetFirstWaveWaits(true);
    ASSERT_TRUE(map->StartLevel(0, 0));
    Run(60.0f);
    EXPECT_EQ(map->Units().size(), 0u) << "the first wave came without its start (even one due at once)";
    ASSERT_EQ(map->Waves().Hint().mMarkers.size(), 1u);
    EXPECT_TRUE(map->Waves().AwaitingFirstCall());
    EXPECT_EQ(map->Waves().EarlyReward(), 0);

    const int before = map->Stats().mMoney;
    EXPECT_TRUE(map->ForceWave());
    EXPECT_EQ(map->Stats().mMoney, before) << "a start is not an early call: it pays nothing";
    EXPECT_TRUE(events.Got("wave_started"));
    EXPECT_FALSE(events.Got("wave_forced"));
    EXPECT_FALSE(map->Waves().AwaitingFirstCall());
    map->Update(0.02f);
    EXPECT_EQ(map->Units().size(), 1u) << "the started wave comes at once";

    // The first group ends while the countdown is held: the second group waits, then comes once let go.
    map->SetWavesHeld(true);
    for (const auto& unit : World().Units())
        unit->mHealth = 0.0f;
    Run(30.0f);
    EXPECT_EQ(map->Waves().FinishedGroups(), 1);
    EXPECT_EQ(map->Units().size(), 0u);
    EXPECT_FALSE(map->Waves().Hint().mMarkers.empty());
    EXPECT_GT(map->Waves().EarlyReward(), 0) << "a held countdown still pays for calling early";
    map->SetWavesHeld(false);
    Run(5.5f);
    EXPECT_EQ(map->Units().size(), 1u);

    // A restart waits for the start again and lets go of a hold.
    map->SetWavesHeld(true);
    ASSERT_TRUE(map->RestartLevel());
    EXPECT_TRUE(map->Waves().AwaitingFirstCall());
    EXPECT_FALSE(map->Waves().Held());
}

TEST_F(TDWavesTest, GroupsRunInOrderAndWipeAwardNeedsEveryKill)
{
    Sheets(kGrunt);
    Start(Level(
        "<wave spawn=\"-1\" wipeAward=\"9\"><u id=\"1\" upgrade=\"1\"/><u id=\"1\" upgrade=\"1\"/></wave>"
        "<wave spawn=\"-1\" linked=\"0\"><u id=\"1\" upgrade=\"1\"/></wave>"
        "<wave spawn=\"-1\" wipeAward=\"4\"><u id=\"1\" upgrade=\"1\"/><u id=\"1\" upgrade=\"1\"/></wave>",
        "", 0));
    EXPECT_EQ(map->Waves().WaveCount(), 2);
    map->Update(0.02f);
    EXPECT_EQ(map->Waves().Active().size(), 2u); // the linked wave starts with wave 0
    map->Update(0.02f);
    ASSERT_EQ(map->Units().size(), 3u);
    for (const auto& unit : World().Units())
        unit->mHealth = 0.0f;
    Run(0.1f);
    EXPECT_EQ(map->Stats().mMoney, 9 + 15); // the wipe award and three kills of 5
    EXPECT_EQ(map->Waves().FinishedGroups(), 1);
    Run(0.1f);
    ASSERT_EQ(map->Units().size(), 2u);
    World().Units()[0]->mHealth = 0.0f; // one dies, the other walks to the goal
    Run(30.0f);
    EXPECT_EQ(map->Outcome(), TDMap::Victory);
    EXPECT_EQ(map->Stats().mKillScore, 20);
    EXPECT_EQ(map->Stats().mComboBonus, 5);     // four kills less than a second apart: trunc(5.2 + 0.5)
    EXPECT_EQ(map->Stats().mMoney, 9 + 20 + 5); // no wipe award for the second group
    EXPECT_EQ(map->Lives(), 24.0f);
    EXPECT_EQ(map->Stars(), 2);
}

// A level that cannot be played must never end in a victory (nor reach the profile).
TEST_F(TDWavesTest, UnplayableLevelIsRefusedAndNeverWon)
{
    const std::string wave = "<wave spawn=\"-1\"><u id=\"1\" upgrade=\"1\"/></wave>";
    std::string noRoute = Level(wave);
    noRoute.replace(noRoute.find("<l sid=\"2\""), std::string("<l sid=\"2\"").size(), "<l sid=\"9\"");
    auto linkedTo = [](const std::string& head)
    { return "<wave spawn=\"-1\" linked=\"" + head + "\"><u id=\"1\" upgrade=\"1\"/></wave>"; };
    std::string noGoal = Level(wave);
    noGoal.replace(noGoal.find("\"goal\""), 6, "\"gaol\"");
    const struct
    {
        const char* name;
        std::string file; // empty: no level file at all
        const char* reason;
    } cases[] = {
        {"missing", "", "cannot be read"},
        {"empty", " ", "not well-formed"},
        {"not XML", "<map><budget>", "not well-formed"},
        {"no map", "<level/>", "no map element"},
        {"no waves", Level(""), "has no waves"},
        {"wave without units", Level("<wave spawn=\"-1\"/>"), "has no waves"},
        {"no goal", noGoal, "no goal point"},
        {"unknown spawn", Level("<wave spawn=\"77\"><u id=\"1\" upgrade=\"1\"/></wave>"), "point 77"},
        {"no route", noRoute, "no route"},
        {"unknown unit", Level("<wave spawn=\"-1\"><u id=\"99\" upgrade=\"1\"/></wave>"), "unit kind 99"},
        {"all linked", Level(linkedTo("1") + linkedTo("0")), "linked to wave 1"},
        {"linked to itself", Level(wave + linkedTo("1")), "linked to wave 1"},
        {"linked to a missing wave", Level(wave + linkedTo("5")), "linked to wave 5"},
        {"linked to a negative index", Level(wave + linkedTo("-2")), "linked to wave -2"},
        {"linked to a linked wave", Level(wave + linkedTo("0") + linkedTo("1")), "linked to wave 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sheets(kGrunt);
        std::filesystem::remove(folder.Root() + "/td/level_01_01.xml");
        if (!c.file.empty())
            folder.Write("td/level_01_01.xml", c.file);
        TDMap session(progress, nullptr, TDArtLoader::Load());
        EXPECT_FALSE(session.StartLevel(0, 0));
        EXPECT_NE(session.LoadError().find(c.reason), std::string::npos) << session.LoadError();
        for (int i = 0; i < 100; ++i)
            session.Update(0.1f);
        session.SetUpState(TDMap::Playing); // even a screen that resumes play must not make it a win
        session.Update(0.1f);
        EXPECT_EQ(session.Outcome(), TDMap::NoResult);
        EXPECT_TRUE(progress.mLevels.empty());
    }
    // A folder where the level file should be.
    std::filesystem::remove(folder.Root() + "/td/level_01_01.xml");
    std::filesystem::create_directories(folder.Root() + "/td/level_01_01.xml");
    TDMap session(progress, nullptr, TDArtLoader::Load());
    EXPECT_FALSE(session.StartLevel(0, 0));
    EXPECT_TRUE(progress.mLevels.empty());
}

// Values that make no sense are clamped before they reach the rules.
TEST_F(TDWavesTest, OutOfRangeValuesAreClampedOnLoad)
{
    Sheets(kGrunt, "", "", "10;1e308");
    Start(Level("<wave spawn=\"-1\" scale=\"1e39\" timeout=\"99999999\">"
                "<u id=\"1\" upgrade=\"1\" x=\"1e39\" y=\"-1e39\"/></wave>",
                Spot(500, 300, "<p name=\"cost_gold\" value=\"-500\"/><p name=\"cost_real\" value=\"-3\"/>"),
                -7));
    EXPECT_FLOAT_EQ(map->SellRatio(), 1.0f);
    EXPECT_EQ(map->Budget(), 0);
    const TDSpot& spot = *map->LevelMap().Spots()[0];
    EXPECT_EQ(spot.costGold, 0);
    EXPECT_EQ(spot.costReal, 0);
    const TDWaveProto& wave = *map->Waves().Protos()[0];
    const TDWaveUnit& unit = *wave.mUnits[0];
    EXPECT_TRUE(std::isfinite(wave.SpawnTime(unit)));
    EXPECT_LE(wave.SpawnTime(unit), TDWaveProto::kMaxScale * TDWaveProto::kMaxTimeline / 45.0f + 3600.0f);
    EXPECT_FLOAT_EQ(unit.mY, -1000.0f);
}

namespace
{
// Plays the level by killing every enemy the moment it appears and calling each group early, and
// checks at every step that the wave counter's query names the groups that have sent enemies so
// far, as counted here from the groups seen on the field. Returns the last count.
int PlayCountingGroups(TDMap& map, const std::string& level)
{
    SCOPED_TRACE(level);
    int seen = 0;
    std::vector<const TDWaveProto*> group;
    bool groupSent = false;
    for (int step = 0; step < 200000 && map.State() == TDMap::Playing; ++step)
    {
        for (const auto& unit : map.SetUpWorld().Units())
            unit->mHealth = 0.0f;
        map.ForceWave();
        map.Update(0.1f);
        const auto active = map.Waves().Active();
        if (!std::equal(active.begin(), active.end(), group.begin(), group.end()))
        {
            group.assign(active.begin(), active.end());
            groupSent = false;
        }
        const bool sent = std::any_of(group.begin(), group.end(),
                                      [](const TDWaveProto* wave) {
                                          return std::any_of(wave->mUnits.begin(), wave->mUnits.end(),
                                                             [](const auto& u) { return u->mSpawned; });
                                      });
        if (sent && !groupSent)
        {
            groupSent = true;
            ++seen;
        }
        if (map.Waves().GroupsUnderway() != seen)
        {
            ADD_FAILURE() << "step " << step << ": counter " << map.Waves().GroupsUnderway() << ", groups "
                          << seen;
            return seen;
        }
    }
    EXPECT_EQ(map.Outcome(), TDMap::Victory);
    return map.Waves().GroupsUnderway();
}
} // namespace

// The counter reads 0 until the first enemy comes, steps once per group (a linked wave comes with
// the wave it is linked to), and reaches the total only with the last group.
TEST_F(TDWavesTest, WaveCounterCountsGroupsAsTheyCome)
{
    Sheets(kGrunt);
    const std::string unit = "<u id=\"1\" upgrade=\"1\"/>";
    Start(Level("<wave spawn=\"-1\" timeout=\"5\">" + unit + "</wave>" +         // group 1
                "<wave spawn=\"-1\" linked=\"0\">" + unit + "</wave>" +          // with group 1
                "<wave spawn=\"-1\" timeout=\"5\">" + unit + "</wave>" +         // group 2
                "<wave spawn=\"-1\" linked=\"2\">" + unit + "</wave>" +          // with group 2
                "<wave spawn=\"-1\" linked=\"2\">" + unit + "</wave>" +          // with group 2
                "<wave spawn=\"-1\" timeout=\"5\">" + unit + unit + "</wave>")); // group 3
    ASSERT_EQ(map->Waves().WaveCount(), 3);
    EXPECT_EQ(map->Waves().GroupsUnderway(), 0);
    map->Update(0.1f); // group 1 is announced; its countdown runs
    EXPECT_EQ(map->Waves().GroupsUnderway(), 0);
    Run(5.2f);
    ASSERT_FALSE(map->Units().empty());
    EXPECT_EQ(map->Waves().GroupsUnderway(), 1);
    EXPECT_EQ(PlayCountingGroups(*map, "fixture"), 3);
}

// Every shipped level, played through: the counter never runs ahead of the groups that came.
TEST_F(TDWavesTest, WaveCounterFollowsEveryShippedLevel)
{
    const std::string bin = GEMHOLD_BIN_DIR;
    if (!std::filesystem::exists(bin + "/td/level_01_01.xml"))
        GTEST_SKIP() << "content not built";
    TDDataFiles::SetRoot(bin);
    TDResources::Instance().Clear();
    int levels = 0;
    for (int episode = 0; episode < 2; ++episode)
        for (int level = 0; level < 20; ++level)
        {
            if (!std::filesystem::exists(bin + "/" + TDMap::LevelFileName(episode, level)))
                continue;
            const std::string name = TDMap::LevelFileName(episode, level);
            TDProgressMemory fresh;
            Random01Reset(0);
            TDMap session(fresh, nullptr, TDArtLoader::Load());
            ASSERT_TRUE(session.StartLevel(episode, level)) << name << ": " << session.LoadError();
            EXPECT_EQ(PlayCountingGroups(session, name), session.Waves().WaveCount()) << name;
            ++levels;
        }
    TDResources::Instance().Clear();
    TDDataFiles::SetRoot("");
    EXPECT_EQ(levels, 40);
}
