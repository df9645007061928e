#include "TDShop.h"

#include "TDLog.h"
#include "TDProgress.h"
#include "TDUnlocks.h"

std::vector<const TDUpgrade*> TDShop::Offered(int section) const
{
    std::vector<const TDUpgrade*> offered;
    for (const TDUpgrade* upgrade : mUpgrades.UpgradesInSection(section))
        if (mUpgrades.IsOffered(*upgrade, mUnlocks, mProgress))
            offered.push_back(upgrade);
    return offered;
}

int TDShop::Gems() const
{
    return mProgress.Gems();
}

TDShop::Offer TDShop::OfferFor(const TDUpgrade& upgrade) const
{
    Offer offer;
    offer.bought = mProgress.UpgradeLevel(upgrade.mId);
    offer.next = offer.bought < 0 ? 0 : offer.bought + 1;
    // Only five steps count: a sixth one in the table would take gems and store nothing, so it is
    // never offered.
    if (offer.next >= MAX_STEPS || offer.next >= static_cast<int>(upgrade.mSteps.size()))
    {
        offer.soldOut = true;
        return offer;
    }
    offer.price = upgrade.mSteps[static_cast<size_t>(offer.next)].mCostR;
    offer.affordable = mProgress.Gems() >= offer.price;
    return offer;
}

TDShop::BuyResult TDShop::Buy(int upgradeId)
{
    const TDUpgrade* upgrade = mUpgrades.FindUpgrade(upgradeId);
    if (!upgrade)
        return BuyResult::UnknownUpgrade;
    if (!mUpgrades.IsOffered(*upgrade, mUnlocks, mProgress))
        return BuyResult::NotOffered;
    const Offer offer = OfferFor(*upgrade);
    if (offer.soldOut)
        return BuyResult::SoldOut;
    if (!offer.affordable)
        return BuyResult::NotEnoughGems;
    const int gems = mProgress.Gems();
    // The step is stored before the gems are taken: were the program to stop in between, the
    // player keeps the step rather than losing the gems.
    mProgress.SetUpgradeLevel(upgradeId, offer.next);
    mProgress.SetGems(gems - offer.price);
    TDLog("td shop: bought step " + std::to_string(offer.next) + " of upgrade " + std::to_string(upgradeId) +
          " for " + std::to_string(offer.price) + " gems");
    return BuyResult::Bought;
}

const char* TDShop::Describe(BuyResult result)
{
    switch (result)
    {
    case BuyResult::Bought:
        return "bought";
    case BuyResult::SoldOut:
        return "every step is bought";
    case BuyResult::NotEnoughGems:
        return "not enough gems";
    case BuyResult::NotOffered:
        return "not offered yet";
    case BuyResult::UnknownUpgrade:
        return "no such upgrade";
    }
    return "";
}
