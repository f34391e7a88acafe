// The roster's tap, gate, tease and coin-unlock rules.
#include "game/roles/RoleRoster.h"

#include "engine/base/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/guide/GuideManager.h"

#include <string>

namespace {

// Decides what a tap on a role card leads to. OnHitClick sends the tap either to Comfort, which
// pays for one tease, or to UnlockTap, which checks level and previous role and then teases or
// opens the hint. A girl's value carries the state between them: below 0 is locked, 0 is unlocked,
// and higher counts teases.
GameMgr& Mgr() {
    return GameMgr::instance();
}

} // namespace

void RoleRoster::OpenHint(int32_t roleId) const {
    if (openUnlockHint) {
        openUnlockHint(roleId);
    }
}

void RoleRoster::OnHitClick(int32_t roleId) {
    GameMgr& mgr = Mgr();
    girl* g = mgr.GetGirl(roleId);
    if (!g) {
        return;
    }
    // Role ids start at 101, so 101 gives index 0 and 111 gives index 10.
    const int32_t i = roleId % 100 - 1;
    if (g->value >= 1) {
        Comfort(roleId);
        return;
    }
    if (i == 0) {
        if (g->value >= 0) {
            Comfort(roleId);
        } else {
            UnlockTap(roleId);
        }
        return;
    }
    const girl* previous = mgr.GetGirl(roleId - 1);
    if (previous && previous->value >= kPreviousRoleTeases) {
        engine::Log::Info("点到了");
        if (i == 10) {
            g->value = 0; // role 111 unlocks by this tap, without an event
            UnlockTap(roleId);
        } else if (g->value == 0) {
            Comfort(roleId);
        } else {
            UnlockTap(roleId);
        }
        return;
    }
    UnlockTap(roleId);
}

void RoleRoster::UnlockTap(int32_t roleId) {
    GameMgr& mgr = Mgr();
    const Role* r = GameConfig::FindRole(roleId);
    const girl* g = mgr.GetGirl(roleId);
    if (!r || !g) {
        return;
    }
    // The level must lie behind the player: a role with unlockLevelId 5 opens from currentLevel 6.
    if (r->unlockLevelId >= mgr.levelVo()->currentLevel) {
        engine::Log::Info("未通关");
        OpenHint(roleId);
        return;
    }
    const girl* previous = mgr.GetGirl(roleId - 1);
    // The first role has no predecessor, so this condition is skipped for it.
    if (roleId % 100 != 1 && previous &&
        r->needLastRoleLikeCount > static_cast<float>(previous->value)) {
        engine::Log::Info("达到挑逗解锁条件,已经通关，不满足value");
        OpenHint(roleId);
        return;
    }
    if (g->value >= 0) {
        engine::Log::Info("通关了");
        Comfort(roleId);
        return;
    }
    OpenHint(roleId);
}

void RoleRoster::Comfort(int32_t roleId) {
    GameMgr& mgr = Mgr();
    const int64_t cost = mgr.ConsumeSon(roleId);
    // Having exactly the cost is enough. When short, nothing is spent and only the tip is shown.
    if (mgr.playerVo()->sonsCount < cost) {
        mgr.SonTips(roleId);
    } else {
        GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::TeaseGirl, 1);
        if (enableScroll) {
            enableScroll();
        }
        mgr.AddTeaseValue(roleId, 1);
        mgr.FirGureActions(roleId);
        mgr.SubSon(cost);
        mgr.events().ShowCostSonEvent.Raise(cost);
    }
    // The card is refreshed whether or not the tease was paid for.
    mgr.TipRefreshFigure(roleId % 100 - 1);
}

bool RoleRoster::CoinImmediately(int32_t roleId) {
    GameMgr& mgr = Mgr();
    const Role* r = GameConfig::FindRole(roleId);
    girl* g = mgr.GetGirl(roleId);
    PlayerVo& p = *mgr.playerVo();
    if (!r || !g) {
        return false;
    }
    const int32_t price = r->UnlockType;
    // A price of 0 or less is a money offer, never a coin one (a negative price would pay out).
    if (price <= 0 || p.coin < price) {
        return false;
    }
    // From -1 this gives 0, which the tap rules read as unlocked.
    g->value += 1; // no tease events
    mgr.RefreshFigure(roleId);
    mgr.SubCoin(price);
    engine::Log::Info("redId" + std::to_string(p.redDotId));
    const int32_t index = roleId % 100 - 1;
    // The red dot only moves forward: buying role 103 (index 2) raises 1 to 2 but leaves 5 alone.
    if (p.redDotId < index) {
        p.redDotId = index;
    }
    engine::Log::Info("支付成功");
    return true;
}
