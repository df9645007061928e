#pragma once
// The shop's rules: which upgrades a section offers, what the next step of an upgrade costs and
// buying it with the player's gems. Everything is read from and written to the player's progress at
// once, so nothing needs saving when the shop closes.

#include "TDUpgrades.h"

#include <string>
#include <vector>

class TDProgress;
class TDUnlocks;

class TDShop
{
public:
    // At most this many steps of one upgrade can be bought.
    static constexpr int MAX_STEPS = 5;

    // What one plate shows.
    struct Offer
    {
        int bought = -1; // the stored step index (below 0: none)
        int next = 0;    // the step a purchase would store
        int price = 0;   // of the next step; 0 when sold out
        bool soldOut = false;
        bool affordable = false;
        int Stars() const { return bought < 0 ? 0 : (bought + 1 > MAX_STEPS ? MAX_STEPS : bought + 1); }
    };
    enum class BuyResult
    {
        Bought,
        SoldOut,
        NotEnoughGems,
        NotOffered,
        UnknownUpgrade,
    };

    TDShop(const TDUpgrades& upgrades, const TDUnlocks& unlocks, TDProgress& progress)
        : mUpgrades(upgrades), mUnlocks(unlocks), mProgress(progress)
    {
    }

    // The upgrades of a section that the player's progress offers, in file order.
    std::vector<const TDUpgrade*> Offered(int section) const;
    bool HasOffers(int section) const { return !Offered(section).empty(); }
    Offer OfferFor(const TDUpgrade& upgrade) const;
    // Pays the next step's price from the gems and stores the step, for an offered upgrade only;
    // anything else changes nothing.
    BuyResult Buy(int upgradeId);
    int Gems() const;
    const TDUpgrades& Upgrades() const { return mUpgrades; }

    static const char* Describe(BuyResult result);

private:
    const TDUpgrades& mUpgrades;
    const TDUnlocks& mUnlocks;
    TDProgress& mProgress;
};
