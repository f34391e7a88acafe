// Purchase grants routed to the game manager's operations.
#include "game/shop/GameMgrPurchaseGrants.h"

#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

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

int GameMgrPurchaseGrants::GetRedDotId() const {
    return GameMgr::instance().playerVo()->redDotId;
}

void GameMgrPurchaseGrants::SetRedDotId(int redDotId) {
    GameMgr::instance().playerVo()->redDotId = redDotId;
}
