// The purchase dispatch's grants over the game manager: role unlocks, double models, coin and
// gift packs and the role red dot. The game-scene start hands one to PurchaseDispatch.
#pragma once

#include "game/platform/PurchaseGrants.h"

class GameMgrPurchaseGrants : public PurchaseGrants {
public:
    void AddTeaseValue(int roleId, int amount) override;
    void RefreshFigure(int roleId) override;
    void UnlockDoubleModel(int roleId, int type) override;
    void BuyGift(const std::string& productId) override;
    void BuyCoin(const std::string& productId) override;
    int GetRedDotId() const override;
    void SetRedDotId(int redDotId) override;
};
