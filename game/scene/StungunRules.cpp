// Stun-charge prices and purchase.
#include "game/scene/StungunRules.h"

#include "game/core/CountMath.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

#include <cmath>

// Prices and sells stun charges one at a time. Topay checks for room first, then for enough sons,
// and changes the player's record only when both tests pass.
int64_t StungunRules::FlashPrice(int32_t flashCount) {
    return countmath::TruncToInt64(std::pow(10.0f, static_cast<float>(flashCount + 1)));
}

bool StungunRules::CanHoldMore() {
    const PlayerVo& p = *GameMgr::instance().playerVo();
    return p.flashCount < p.flashMaxCount;
}

StungunRules::BuyResult StungunRules::Topay(const std::function<void()>& close) {
    GameMgr& mgr = GameMgr::instance();
    const PlayerVo& p = *mgr.playerVo();
    if (!CanHoldMore()) {
        return BuyResult::AtMaximum;
    }
    const int64_t price = FlashPrice(p.flashCount);
    if (p.sonsCount < price) {
        return BuyResult::NotEnoughSons;
    }
    // The price was fixed before the count grows: with 2 charges held it is 1000, and the next one
    // costs 10000.
    mgr.SubSon(price);
    mgr.AddFlashCount(1, close);
    return BuyResult::Bought;
}
