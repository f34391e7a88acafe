// Coin packs bought with money: the first purchase of each pack pays twice its coins, every
// later one its coins. A product id enters the player's alreadyOwnerProducts at its first
// purchase and never leaves, which ends the doubling.
#pragma once

#include <string>

struct CoinConfig;

class CoinPacks {
public:
    // The money pack sold as `productId`, or nullptr (the ad record is no pack).
    static const CoinConfig* FindPack(const std::string& productId);
    // Whether the next purchase of the product pays double.
    static bool IsFirstPurchase(const std::string& productId);
    // Grants a completed purchase of the pack (coins with the flying-coin effect); false, with
    // an error logged, when no money pack is sold under that id.
    static bool Grant(const std::string& productId);
};
