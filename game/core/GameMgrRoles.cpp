// Role progression: tease costs and values, the unlock red dot, the alternate and double models,
// and the announcements the role card and roster react to.
#include "engine/base/Log.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

#include <cmath>
#include <string>

// Looks up a role's saved progress and moves it forward. The other methods reach a role through
// GetGirl and treat null as a role that can't progress. AddTeaseValue drives the main path: it
// raises the value, announces it together with the speed, and lets OpenRedDot react to the result.
// A negative value marks a locked role, and a negative value2 means the double model is not open.
girl* GameMgr::GetGirl(int32_t roleId) const {
    if (!_playerVo || !_playerVo->girls) {
        return nullptr;
    }
    auto& girls = *_playerVo->girls;
    const int32_t index = roleId % 100 - 1;
    // Role 101 maps to index 0. The range test also stops an id such as 201, which the remainder
    // alone would map to index 0 too.
    if (roleId < 101 || roleId > 100 + RoleCount || static_cast<size_t>(index) >= girls.size()) {
        return nullptr;
    }
    return girls[static_cast<size_t>(index)].get();
}

// Gives the price of the next tease without taking any sons. The price grows by a power of the
// value: with needSonCounts 10 and 2 and a value of 3 it is 10 * 8 = 80. Role 111 is free, and 0
// also comes back when the role or its prices are missing.
int64_t GameMgr::ConsumeSon(int32_t roleId) const {
    if (roleId == 111) {
        return 0;
    }
    const Role* r = GameConfig::FindRole(roleId);
    const girl* g = GetGirl(roleId);
    if (!r || !g || r->needSonCounts.size() < 2) {
        return 0;
    }
    // In single precision, as the balance tables were tuned with.
    const float cost =
        r->needSonCounts[0] * std::pow(r->needSonCounts[1], static_cast<float>(g->value));
    return countmath::TruncToInt64(cost);
}

void GameMgr::AddTeaseValue(int32_t girlId, int32_t amount) {
    girl* g = GetGirl(girlId);
    if (!g) {
        return;
    }
    g->value += amount;
    // The double model counts its own teases, starting from 0 when it is unlocked.
    if (g->value2 >= 0) {
        g->value2 += amount;
    }
    _events.TeaseValueChangeEvent.Raise(girlId, g->value);
    _events.SpeedChangeEvent.Raise();
    // Has to follow the change of value: a role going from -1 to 0 is what lights the dot.
    OpenRedDot(girlId % 100 - 1);
}

int32_t GameMgr::GetGirlCount(int32_t roleId) const {
    const girl* g = GetGirl(roleId);
    return g ? g->value : -1;
}

void GameMgr::UnlockSexModel(int32_t roleId) {
    const Role* r = GameConfig::FindRole(roleId);
    girl* g = GetGirl(roleId);
    if (!r || !g || r->hNeedLikeCount > static_cast<float>(g->value)) {
        engine::Log::Error("未达到解锁条件");
        return;
    }
    g->isSex = true;
    _events.UnlockSexModelCompleteEvent.Raise(roleId);
}

bool GameMgr::CheckIsDoubleModel(int32_t roleId) const {
    const girl* g = GetGirl(roleId);
    return g && g->value2 >= 0;
}

bool GameMgr::CheckCanDoubleModel(int32_t roleId) const {
    const Role* r = GameConfig::FindRole(roleId);
    const girl* g = GetGirl(roleId);
    return r && g && g->value >= r->doubleNeedlikeCount;
}

// The type must match the configured one: 2 pays with coins, 1 counts ads, and other types open
// the model at once. It does not test the tease threshold; CheckCanDoubleModel answers that.
void GameMgr::UnlockDoubleModel(int32_t roleId, int32_t type) {
    engine::Log::Info("roldId" + std::to_string(roleId));
    const Role* r = GameConfig::FindRole(roleId);
    girl* g = GetGirl(roleId);
    if (!r || !g || type != r->doubleUnlockType) {
        return;
    }
    if (type == 2) {
        if (r->doubleUnlockCount > static_cast<float>(_playerVo->coin)) {
            _events.TipContentEvent.Raise("coinNotEnough");
            return;
        }
        // Opened before the coins go, so listeners of the coin event already see the double model.
        g->value2 = 0;
        SubCoin(countmath::TruncToInt32(r->doubleUnlockCount));
    } else if (type == 1) {
        g->adTimes += 1;
        // With a doubleUnlockCount of 3, the first two ads only announce the count and the third
        // opens the model.
        if (static_cast<float>(g->adTimes) < r->doubleUnlockCount) {
            _events.UnlockDoubleModelAdCountEvent.Raise();
            return;
        }
        g->value2 = 0;
    } else {
        g->value2 = 0;
    }
    _events.UnlockDoubleModelCompleteEvent.Raise(roleId);
}

void GameMgr::OpenRedDot(int32_t index) {
    PlayerVo& p = *_playerVo;
    const std::string line = std::to_string(index) + "ss" + std::to_string(p.redDotId) + "通关";
    engine::Log::Info(line);
    const girl* g = (p.girls && index >= 0 && static_cast<size_t>(index) < p.girls->size())
                        ? (*p.girls)[static_cast<size_t>(index)].get()
                        : nullptr;
    // The dot goes to a role at exactly 0, just unlocked and not teased further, and never moves
    // back: with redDotId 2, index 1 is ignored and index 4 is taken.
    if (index < p.redDotId || !g || g->value != 0) {
        return;
    }
    p.redDotId = index;
    _events.RedDotEvent.Raise();
    engine::Log::Info(line + "2");
}

void GameMgr::RefreshFigure(int32_t roleId) {
    _events.BuyRoleSuccessful.Raise(roleId);
}

void GameMgr::SonTips(int32_t roleId) {
    _events.SonTipEvent.Raise(roleId);
}

void GameMgr::FirGureActions(int32_t roleId) {
    _events.FigureActionEvent.Raise(roleId);
}

void GameMgr::particlTransform(float x, float y, float z) {
    _events.ParticleEvent.Raise(engine::Vec3{x, y, z});
}

void GameMgr::Speed() {
    _events.SpeedEvent.Raise();
}

void GameMgr::OnRedDot() {
    _events.RedDotEvent.Raise();
}

void GameMgr::OnCloseRedDot() {
    _events.CloseRedDotEvent.Raise();
}

// Announces the next role once this one has a value of at least 10 and the next is at exactly 0;
// otherwise the event carries -1. For index 2 that means roles 103 and 104, and the event gives 3.
// An index above 8 raises nothing.
void GameMgr::TipRefreshFigure(int32_t index) {
    if (index > 8) {
        return;
    }
    int32_t next = index + 1;
    const girl* self = GetGirl(index + 101);
    const girl* following = GetGirl(next + 101);
    if (!self || !following || following->value != 0 || self->value <= 9) {
        engine::Log::Info(std::to_string(index) + "不满足");
        next = -1;
    }
    _events.TipRefreshFigureEvent.Raise(next);
}
