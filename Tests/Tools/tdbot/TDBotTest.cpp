#include "TDBot.h"

#include "td/TDArtLoader.h"
#include "td/TDDataFiles.h"
#include "td/TDLog.h"
#include "td/TDMap.h"
#include "td/TDRandom.h"
#include "td/TDResources.h"
#include "td/TDUpgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace
{
// The campaign data the build generates; these tests read the real levels and tables.
bool UseBuiltData()
{
    if (!std::filesystem::exists(std::string(GEMHOLD_BIN_DIR) + "/td/level_01_01.xml"))
        return false;
    TDDataFiles::SetRoot(GEMHOLD_BIN_DIR);
    TDSetLogEnabled(false);
    return true;
}

TDBotLevelResult Level(int d, int e, int l, int lives, double meanLife)
{
    TDBotLevelResult r;
    r.difficulty = d, r.episode = e, r.level = l, r.played = true, r.won = true;
    r.maxLives = 25, r.lives = lives, r.meanLife = meanLife;
    return r;
}
} // namespace

TEST(TDBotCurve, FlagsLossesIdleWinsSpikesAndFlatDifficulty)
{
    struct Case
    {
        const char* what;
        std::vector<TDBotLevelResult> results;
        size_t problems;
    };
    std::vector<TDBotLevelResult> smooth;
    for (int l = 1; l <= 4; ++l)
    {
        smooth.push_back(Level(0, 1, l, 25, 20.0));
        smooth.push_back(Level(1, 1, l, 25 - l, 21.0));
        smooth.push_back(Level(2, 1, l, 25, 22.0)); // no life lost, but enemies live longer than on easy
    }
    auto lost = smooth;
    lost[4].won = false; // normal 1-2
    lost[4].lives = 0;
    auto idle = smooth;
    idle[0].idleWon = true;
    auto spike = smooth;
    spike[1].lives = 15, spike[4].lives = 25, spike[7].lives = 15; // normal: 10 lost, none, 10 lost
    auto flat = smooth;
    flat[5].meanLife = 20.2; // hard 1-2 plays as easy 1-2
    for (const Case& c : {Case{"smooth", smooth, 0}, Case{"lost", lost, 1}, Case{"idle", idle, 1},
                          Case{"spike", spike, 1}, Case{"flat", flat, 1}})
        EXPECT_EQ(TDCheckCurve(c.results).size(), c.problems) << c.what;
}

TEST(TDBotCurve, EachTargetIsJudgedFromTheResultsItNeeds)
{
    struct Case
    {
        const char* what;
        std::vector<TDBotLevelResult> results;
        std::vector<int> checked; // per target
        std::vector<bool> met;
    };
    // Normal only, across the episodes' seam: 1-20 costs 10, 2-1 nothing, 2-2 costs 8.
    std::vector<TDBotLevelResult> seam = {Level(1, 1, 20, 15, 10.0), Level(1, 2, 1, 25, 10.0),
                                          Level(1, 2, 2, 17, 10.0)};
    auto seamSmooth = seam;
    seamSmooth[1].lives = 22;
    std::vector<TDBotLevelResult> both = {Level(0, 1, 1, 25, 10.0), Level(2, 1, 1, 20, 10.0),
                                          Level(0, 1, 2, 20, 10.0), Level(2, 1, 2, 20, 10.0)};
    std::vector<TDBotLevelResult> none;
    for (const Case& c : {Case{"spike at the seam", seam, {3, 3, 1, 0}, {true, true, false, false}},
                          Case{"rising at the seam", seamSmooth, {3, 3, 1, 0}, {true, true, true, false}},
                          Case{"easy and hard", both, {4, 4, 0, 2}, {true, true, false, false}},
                          Case{"nothing played", none, {0, 0, 0, 0}, {false, false, false, false}}})
    {
        std::vector<TDTarget> targets = TDCheckTargets(c.results);
        ASSERT_EQ(targets.size(), 4u);
        for (size_t i = 0; i < targets.size(); ++i)
        {
            EXPECT_EQ(targets[i].checked, c.checked[i]) << c.what << ", target " << i;
            EXPECT_EQ(targets[i].Met(), c.met[i]) << c.what << ", target " << i;
        }
    }
}

TEST(TDBotShop, SpendsOnlyOnOfferedStepsInOrderAndChargesTheirPrice)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDUpgrades upgrades;
    upgrades.Load();
    for (int gems : {0, 2, 10, 60, 500})
    {
        TDProgressMemory progress;
        progress.mGems = gems;
        progress.StartLevel(0, 0);
        auto bought = TDCampaign::Shop(progress, 1, 1);
        int spent = 0;
        std::map<int, int> last;
        for (const auto& p : bought)
        {
            const TDUpgrade* u = upgrades.FindUpgrade(p.upgradeId);
            ASSERT_NE(u, nullptr);
            // Only what the first level offers: nothing unlocked later.
            EXPECT_EQ(u->mUnlockEpisode, 0) << p.upgradeId;
            EXPECT_EQ(u->mUnlockLevel, 0) << p.upgradeId;
            EXPECT_EQ(p.step, last.count(p.upgradeId) ? last[p.upgradeId] + 1 : 0) << p.upgradeId;
            EXPECT_EQ(p.gems, u->mSteps[p.step].mCostR);
            last[p.upgradeId] = p.step;
            spent += p.gems;
        }
        EXPECT_EQ(progress.Gems(), gems - spent) << gems;
        EXPECT_GE(progress.Gems(), 0);
        for (const auto& [id, step] : last)
            EXPECT_EQ(progress.UpgradeLevel(id), step);
        if (gems == 0)
        {
            EXPECT_TRUE(bought.empty());
        }
        if (gems >= 60)
        {
            EXPECT_GE(last.size(), 4u) << "cheap first steps of several upgrades come before dear later ones";
        }
    }
}

TEST(TDBotPlay, WinsTheFirstLevelWhileDoingNothingLosesIt)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDProgressMemory progress;
    TDBotLevelResult idle = TDCampaign::PlayLevel(progress, 1, 1, true, 0.02, 3600.0);
    EXPECT_TRUE(idle.played);
    EXPECT_FALSE(idle.won);
    EXPECT_EQ(idle.spent, 0);
    TDBotLevelResult bot = TDCampaign::PlayLevel(progress, 1, 1, false, 0.02, 3600.0);
    EXPECT_TRUE(bot.won);
    EXPECT_GT(bot.built, 0);
    EXPECT_GT(bot.lives, 0);
    EXPECT_EQ(bot.gemsAfter, progress.Gems());
    // The same run again gives the same outcome: the report is reproducible.
    TDProgressMemory again;
    (void)TDCampaign::PlayLevel(again, 1, 1, true, 0.02, 3600.0);
    TDBotLevelResult repeat = TDCampaign::PlayLevel(again, 1, 1, false, 0.02, 3600.0);
    EXPECT_EQ(repeat.score, bot.score);
    EXPECT_EQ(repeat.goldLeft, bot.goldLeft);
}

TEST(TDBotPlay, ValuesSpotsByTheRoadTheyReach)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    TDProgressMemory progress;
    Random01Reset(0);
    TDResources::Instance().Clear();
    TDMap map(progress, nullptr, TDArtLoader::Load());
    map.StartLevel(0, 0);
    TDBot bot(map);
    bot.Think(); // surveys the road
    TDSpot far;
    far.centre = {-2000.0f, -2000.0f};
    EXPECT_EQ(bot.Cover(far, 150.0f), 0.0f);
    const TDSpot& spot = *map.LevelMap().Spots().front();
    EXPECT_GT(bot.Cover(spot, 150.0f), 0.0f);
    EXPECT_LE(bot.Cover(spot, 100.0f), bot.Cover(spot, 150.0f));
    const SheetRecord* dart = map.FindRecord(10000);
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(bot.Worth(*dart, far), 0.0f);
    EXPECT_GT(bot.Worth(*dart, spot), 0.0f);
}

TEST(TDBotPlay, PlansAnObeliskOnlyAmidThreeFightingTowersAndPricesItsChainEvenly)
{
    if (!UseBuiltData())
        GTEST_SKIP() << "no generated data in " << GEMHOLD_BIN_DIR;
    // Level 1-8, where the obelisk is unlocked, played in order up to there.
    TDProgressMemory progress;
    for (int l = 0; l < 8; ++l)
        progress.StartLevel(0, l);
    Random01Reset(0);
    TDResources::Instance().Clear();
    TDMap map(progress, nullptr, TDArtLoader::Load());
    ASSERT_TRUE(map.StartLevel(0, 7));
    TDBot bot(map);
    bot.Think(); // surveys the road (and may build: the towers are cleared below)
    while (!map.Towers().empty())
        map.SellTower(*map.Towers().front());
    const SheetRecord* beam = map.FindRecord(40000);
    ASSERT_NE(beam, nullptr);
    auto level = [beam](int id) -> const SheetRecord&
    {
        for (const auto& child : beam->children)
            if (child.id == id)
                return child;
        return *beam;
    };
    const SheetRecord &beam2 = level(40001), &mine = level(40100), &obelisk = level(40200);
    ASSERT_TRUE(obelisk.towerBoost);
    ASSERT_GT(mine.goldIncome, 0);

    // The spot with the most others within the obelisk's reach.
    const auto spots = map.LevelMap().Spots();
    const float reach = map.UpgradedRecord(obelisk).r * 0.5f;
    auto near = [&](const TDSpot& a)
    {
        std::vector<const TDSpot*> out;
        for (const TDSpot* b : spots)
            if (b != &a && std::hypot(a.centre.x - b->centre.x, a.centre.y - b->centre.y) <= reach)
                out.push_back(b);
        return out;
    };
    const TDSpot* centre = nullptr;
    for (const TDSpot* s : spots)
        if (s->params.Get("radius_mult") == 1.0f && (!centre || near(*s).size() > near(*centre).size()))
            centre = s;
    ASSERT_NE(centre, nullptr);
    std::vector<const TDSpot*> around = near(*centre);
    ASSERT_GE(around.size(), 3u) << "level 1-8 has no group of spots for an obelisk";

    map.SetUpMoney(100000);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(bot.Worth(obelisk, *centre), 0.0f) << i << " towers around";
        EXPECT_EQ(bot.Worth(*beam, *centre), 0.0f) << i << " towers around";
        map.SetUpOpenSpot(*around[i]);
        ASSERT_NE(map.BuildTower(10000, *around[i]), nullptr);
    }
    const float whole = bot.Worth(obelisk, *centre);
    EXPECT_GT(whole, 0.0f);
    EXPECT_EQ(bot.Worth(mine, *centre), 0.0f); // income is left to the player
    // Every step of the chain weighs the same per gold as the obelisk at its end.
    const float w0 = bot.Worth(*beam, *centre), w1 = bot.Worth(beam2, *centre);
    const float c0 = map.UpgradedRecord(*beam).cost, c1 = map.UpgradedRecord(beam2).cost;
    EXPECT_GT(w0, 0.0f);
    EXPECT_NEAR(w0 / c0, (w1 - w0) / c1, 1e-3f * w0 / c0);
    EXPECT_LT(w1, whole);
    // A spot far from the towers gains nothing.
    TDSpot far;
    far.centre = {-2000.0f, -2000.0f};
    far.params.Set("radius_mult", 1.0f);
    EXPECT_EQ(bot.Worth(*beam, far), 0.0f);
}
