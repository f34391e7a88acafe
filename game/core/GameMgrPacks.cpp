// Paid packs: gift packs granted once per product, and the doubled-sons offer for coins.
#include "engine/base/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/shop/DoublePeopleOffer.h"

#include <algorithm>

// Grants gift packs and sells sons for coins. BuyGift pays sons, coins and flashes from the
// matching gift row and records the product id, which makes a later call return early.
// BuyDoubleSonCount takes its price from the offer's tiers and settles through SubCoin and AddSon.
void GameMgr::BuyGift(const std::string& productId) {
    PlayerVo& p = *_playerVo;
    if (!p.alreadyOwnerProducts) {
        p.alreadyOwnerProducts.emplace();
    }
    const auto owned = [&p, &productId] {
        return std::find(p.alreadyOwnerProducts->begin(), p.alreadyOwnerProducts->end(),
                         productId) != p.alreadyOwnerProducts->end();
    };
    if (owned()) {
        return; // a gift pays once
    }
    for (const auto& [key, gift] : GameConfig::giftTable) {
        if (gift.productName != productId) {
            continue;
        }
        if (gift.people > 0) {
            AddSon(gift.people);
        }
        if (gift.coin > 0) {
            AddCoin(gift.coin, true);
        }
        if (gift.flash > 0) {
            p.flashCount += gift.flash;
            _events.FlashCountChangeEvent.Raise();
        }
        // Recorded after the goods are added, so listeners of their events still find the gift
        // unowned.
        p.alreadyOwnerProducts->emplace_back(productId);
        _events.GiftStateUpdateEvent.Raise();
    }
}

bool GameMgr::BuyDoubleSonCount(int64_t count) {
    const std::optional<int32_t> price = DoublePeopleOffer::TierPrice(count);
    if (!price) {
        engine::Log::Error("doubled-sons tiers are not configured");
        return false;
    }
    // SubCoin only logs and returns when coins are short, so this test must come first: with 299
    // coins and a price of 300, AddSon would otherwise still run.
    if (_playerVo->coin < *price) {
        _events.TipContentEvent.Raise("coinNotEnough");
        return false;
    }
    SubCoin(*price);
    AddSon(count);
    return true;
}
