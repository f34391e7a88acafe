// Purchase grants routed to the game manager's operations.
#include "game/shop/GameMgrPurchaseGrants.h"

#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/shop/CoinPacks.h"

// Forwards the grants of a purchase to the game manager, and coin packs to CoinPacks. It keeps no
// state of its own; the red dot is read from and written to the player record, which must exist by
// then.
void GameMgrPurchaseGrants::AddTeaseValue(int roleId, int amount) {
    GameMgr::instance().AddTeaseValue(roleId, amount);
}

void GameMgrPurchaseGrants::RefreshFigure(int roleId) {
    GameMgr::instance().RefreshFigure(roleId);
}

void GameMgrPurchaseGrants::UnlockDoubleModel(int roleId, int type) {
    GameMgr::instance().UnlockDoubleModel(roleId, type);
}

void GameMgrPurchaseGrants::BuyGift(const std::string& productId) {
    GameMgr::instance().BuyGift(productId);
}

// The result is not passed on; an unknown product leaves only the error Grant logs.
void GameMgrPurchaseGrants::BuyCoin(const std::string& productId) {
    CoinPacks::Grant(productId);
}

int GameMgrPurchaseGrants::GetRedDotId() const {
    return GameMgr::instance().playerVo()->redDotId;
}

void GameMgrPurchaseGrants::SetRedDotId(int redDotId) {
    GameMgr::instance().playerVo()->redDotId = redDotId;
}
