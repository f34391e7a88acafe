// Coin packs.
#include "game/shop/CoinPacks.h"

#include "engine/base/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PayType.h"
#include "game/core/PlayerVo.h"

#include <algorithm>

// Pays out coin packs bought with money. Grant looks up the pack with FindPack, asks
// IsFirstPurchase whether to double it, records the product and adds the coins. The player's list
// of owned products is the only memory of earlier purchases.
const CoinConfig* CoinPacks::FindPack(const std::string& productId) {
    for (const auto& [key, coin] : GameConfig::coinTable) {
        if (coin.payType == static_cast<int32_t>(PayType::Money) && coin.productName == productId) {
            return &coin;
        }
    }
    return nullptr;
}

bool CoinPacks::IsFirstPurchase(const std::string& productId) {
    const PlayerVo* p = GameMgr::instance().playerVo();
    // With no list yet, nothing has been bought, so the purchase counts as the first.
    if (p == nullptr || !p->alreadyOwnerProducts) {
        return true;
    }
    const auto& owned = *p->alreadyOwnerProducts;
    return std::find(owned.begin(), owned.end(), productId) == owned.end();
}

bool CoinPacks::Grant(const std::string& productId) {
    const CoinConfig* pack = FindPack(productId);
    PlayerVo* p = GameMgr::instance().playerVo();
    if (pack == nullptr || p == nullptr) {
        engine::Log::Error("purchase " + productId + " is no coin pack");
        return false;
    }
    int32_t coins = pack->count;
    // The check must come before the id is added, or no purchase would ever be doubled. A pack of
    // 100 pays 200 the first time and 100 afterwards, and the id is stored once.
    if (IsFirstPurchase(productId)) {
        if (!p->alreadyOwnerProducts) {
            p->alreadyOwnerProducts.emplace();
        }
        p->alreadyOwnerProducts->emplace_back(productId);
        coins = pack->count * 2;
    }
    GameMgr::instance().AddCoin(coins, true);
    return true;
}
