#include "td/TDShop.h"
#include "td/TDProgressMemory.h"
#include "td/TDUnlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Steps(const std::vector<int>& prices)
{
    std::string s = "<steps>";
    for (int p : prices)
        s += "<step cost_g=\"1\" cost_r=\"" + std::to_string(p) +
             "\"><attributes><a name=\"strength\" value=\"10\"/></attributes></step>";
    return s + "</steps>";
}

// Section 0: a dart upgrade (open at once) and a mortar upgrade (open from level 3); section 1: a
// level-wide upgrade with six steps in the table; section 2: nothing.
class TDShopFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        upgrades.Parse(
            "<upgrades>"
            "<upgrade id=\"1\" section=\"0\" icon=\"a\"><targets><target id=\"10000\"/></targets>" +
            Steps({3, 6, 10, 15, 22}) +
            "</upgrade>"
            "<upgrade id=\"2\" section=\"0\" icon=\"b\"><targets><target id=\"30000\"/></targets>" +
            Steps({4}) +
            "</upgrade>"
            "<upgrade id=\"3\" section=\"1\" icon=\"c\"><targets><target id=\"-1\"/></targets>" +
            Steps({1, 1, 1, 1, 1, 1}) + "</upgrade></upgrades>");
        unlocks.Parse("0;0;10000\n0;1;\n0;2;30000\n");
    }
    TDShop::Offer OfferFor(int id) const { return shop.OfferFor(*upgrades.FindUpgrade(id)); }

    TDUpgrades upgrades;
    TDUnlocks unlocks;
    TDProgressMemory progress;
    TDShop shop{upgrades, unlocks, progress};
};
} // namespace

TEST_F(TDShopFixture, EachBuyPaysTheNextStepUntilAllFiveAreBought)
{
    progress.mGems = 60;
    const int prices[] = {3, 6, 10, 15, 22};
    int gems = 60;
    for (int step = 0; step < 5; ++step)
    {
        const TDShop::Offer before = OfferFor(1);
        EXPECT_EQ(before.next, step);
        EXPECT_EQ(before.price, prices[step]);
        EXPECT_EQ(before.Stars(), step);
        ASSERT_EQ(shop.Buy(1), TDShop::BuyResult::Bought) << "step " << step;
        gems -= prices[step];
        EXPECT_EQ(progress.UpgradeLevel(1), step);
        EXPECT_EQ(progress.Gems(), gems);
    }
    const TDShop::Offer done = OfferFor(1);
    EXPECT_TRUE(done.soldOut);
    EXPECT_EQ(done.Stars(), 5);
    EXPECT_EQ(shop.Buy(1), TDShop::BuyResult::SoldOut);
    EXPECT_EQ(progress.Gems(), gems);
    EXPECT_EQ(progress.UpgradeLevel(1), 4);
}

TEST_F(TDShopFixture, NotEnoughGemsChangesNothingAndExactlyEnoughBuys)
{
    progress.mGems = 2;
    EXPECT_FALSE(OfferFor(1).affordable);
    EXPECT_EQ(shop.Buy(1), TDShop::BuyResult::NotEnoughGems);
    EXPECT_EQ(progress.Gems(), 2);
    EXPECT_EQ(progress.UpgradeLevel(1), -1);

    progress.mGems = 3;
    EXPECT_TRUE(OfferFor(1).affordable);
    EXPECT_EQ(shop.Buy(1), TDShop::BuyResult::Bought);
    EXPECT_EQ(progress.Gems(), 0);
    EXPECT_EQ(progress.UpgradeLevel(1), 0);
    EXPECT_EQ(shop.Buy(1), TDShop::BuyResult::NotEnoughGems);
    EXPECT_EQ(progress.UpgradeLevel(1), 0);
}

TEST_F(TDShopFixture, StepsBeyondTheFifthOrTheTableAreSoldOutAndFree)
{
    progress.mGems = 50;
    // A sixth step in the table is never sold: it would take the gems and store nothing new.
    progress.mUpgrades[3] = 4;
    EXPECT_TRUE(OfferFor(3).soldOut);
    EXPECT_EQ(shop.Buy(3), TDShop::BuyResult::SoldOut);
    // A one-step upgrade is sold out after its only step; a stored index past the table (a hand-edited
    // profile) is sold out too.
    progress.mUpgrades[2] = 0;
    EXPECT_TRUE(OfferFor(2).soldOut);
    progress.mUpgrades[1] = 9;
    EXPECT_TRUE(OfferFor(1).soldOut);
    EXPECT_EQ(OfferFor(1).Stars(), 5);
    EXPECT_EQ(shop.Buy(1), TDShop::BuyResult::SoldOut);
    EXPECT_EQ(shop.Buy(77), TDShop::BuyResult::UnknownUpgrade);
    EXPECT_EQ(progress.Gems(), 50);
    // An id the profile does not know (-2) counts as not bought.
    progress.mUpgrades[2] = -2;
    EXPECT_EQ(OfferFor(2).next, 0);
}

TEST_F(TDShopFixture, SectionsOfferOnlyUpgradesWithAnOpenTarget)
{
    ASSERT_EQ(shop.Offered(0).size(), 1u);
    EXPECT_EQ(shop.Offered(0)[0]->mId, 1);
    EXPECT_TRUE(shop.HasOffers(1)) << "level-wide upgrades are always offered";
    EXPECT_FALSE(shop.HasOffers(2));
    // Reaching level 3 opens the mortar, and its upgrade joins in file order.
    progress.StartLevel(0, 2);
    ASSERT_EQ(shop.Offered(0).size(), 2u);
    EXPECT_EQ(shop.Offered(0)[1]->mId, 2);
    // A closed upgrade cannot be bought through its id either.
    TDProgressMemory fresh;
    fresh.mGems = 10;
    TDShop freshShop(upgrades, unlocks, fresh);
    EXPECT_EQ(freshShop.Buy(2), TDShop::BuyResult::NotOffered);
    EXPECT_EQ(fresh.Gems(), 10);
    EXPECT_EQ(fresh.UpgradeLevel(2), -1);
}
