// What the purchase dispatch grants through: the game manager's role operations, the coin and
// gift packs and the player's red-dot index. The game-scene start supplies the implementation over
// GameMgr.
#pragma once

#include <string>

class PurchaseGrants {
public:
    virtual ~PurchaseGrants() = default;
    virtual void AddTeaseValue(int roleId, int amount) = 0;
    virtual void RefreshFigure(int roleId) = 0;
    virtual void UnlockDoubleModel(int roleId, int type) = 0;
    virtual void BuyGift(const std::string& productId) = 0;
    // A coin pack: its coins, twice them at the product's first purchase.
    virtual void BuyCoin(const std::string& productId) = 0;
    virtual int GetRedDotId() const = 0;
    virtual void SetRedDotId(int redDotId) = 0;
};
