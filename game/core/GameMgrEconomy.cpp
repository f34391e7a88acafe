// Coins and sons, the permanent bonuses, the production speed and the language switch.
#include "engine/base/Log.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/shop/Buffs.h"

#include <algorithm>
#include <limits>

void GameMgr::AddCoin(int32_t value, bool isFly) {
    // Kept inside the 32-bit range: a sum past either end stops there instead of wrapping.
    const int64_t sum = int64_t{_playerVo->coin} + value;
    _playerVo->coin = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    _events.CoinChangeEvent.Raise(isFly);
    _events.CheckShopItemStateChangeEvent.Raise();
}

void GameMgr::SubCoin(int32_t value) {
    if (_playerVo->coin < value) {
        engine::Log::Info("金币不足");
        return;
    }
    _playerVo->coin -= value;
    _events.CoinChangeEvent.Raise(false);
    _events.CheckShopItemStateChangeEvent.Raise();
}

void GameMgr::AddSon(int64_t value) {
    // A negative amount is not a gain; taking sons away is SubSon's, with its balance check.
    if (value <= 0) {
        return;
    }
    PlayerVo& p = *_playerVo;
    if (p.sonsCount == std::numeric_limits<int64_t>::max()) {
        return;
    }
    // Stops at the largest count instead of wrapping to a negative one.
    p.sonsCount = countmath::SaturatingAdd(p.sonsCount, value);
    p.accumuSonsCount = countmath::SaturatingAdd(p.accumuSonsCount, value);
    if (p.maxLiveSonCount < p.sonsCount) {
        p.maxLiveSonCount = p.sonsCount;
        _events.MaxLiveSonChangeEvent.Raise();
    }
    _events.SonChangeEvent.Raise();
    _events.CheckShopItemStateChangeEvent.Raise();
}

void GameMgr::SubSon(int64_t value) {
    if (_playerVo->sonsCount < value) {
        engine::Log::Info("小弟不足");
        return;
    }
    _playerVo->sonsCount -= value;
    _events.SonChangeEvent.Raise();
    _events.CheckShopItemStateChangeEvent.Raise();
}

void GameMgr::AddLeveRewardSpeed(int32_t value) {
    _playerVo->levelRewardSpeed += static_cast<float>(value);
    _events.SpeedChangeEvent.Raise();
}

void GameMgr::AddAchiveSpawnSpeedMul(float value) {
    _playerVo->achiveRewardSpeedMul += value;
    _events.SpeedChangeEvent.Raise();
}

void GameMgr::AddAttackMul(float value) {
    _playerVo->rewardAttackMul += value;
    _events.rewardAttackMulChangeEvent.Raise();
}

void GameMgr::AddCritDamageMul(float value) {
    _playerVo->rewardCritDamageMul += value;
    _events.rewardCritDamageMulChangeEvent.Raise();
}

double GameMgr::GetRoleSpeed(int32_t index) const {
    const auto& girls = _playerVo->girls;
    if (!girls || index < 0 || static_cast<size_t>(index) >= girls->size()) {
        return 0.0;
    }
    const girl* g = (*girls)[static_cast<size_t>(index)].get();
    if (!g || g->value < 0) {
        return 0.0;
    }
    const Role* r = GameConfig::FindRole(g->id + 100);
    if (!r) {
        return 0.0;
    }
    // In float and in this order, as the balance tables were tuned with.
    float product = g->speedMul * r->needSonSpeed * static_cast<float>(g->value);
    if (g->value2 >= 0) {
        product = product * 2.0f; // the double model doubles the role's production
    }
    return static_cast<double>(product);
}

double GameMgr::GetFloatRolesSpeed() const {
    const auto& girls = _playerVo->girls;
    if (!girls) {
        return 0.0;
    }
    double sum = 0.0;
    // The last role (index 10) does not produce.
    const size_t counted = std::min<size_t>(girls->size(), 10);
    for (size_t i = 0; i < counted; ++i) {
        const girl* g = (*girls)[i].get();
        if (g && g->value >= 1) {
            sum += GetRoleSpeed(static_cast<int32_t>(i));
        }
    }
    return sum;
}

double GameMgr::baseSpeed() const {
    const PlayerVo& p = *_playerVo;
    const float achieveFactor = p.achiveRewardSpeedMul + 1.0f; // formed in float
    return (static_cast<double>(p.levelRewardSpeed) +
            GetFloatRolesSpeed() * static_cast<double>(p.baseSpeedMul)) *
           static_cast<double>(achieveFactor);
}

double GameMgr::speed() const {
    // Two speed buffs add their factors; they do not multiply.
    float m = 0.0f;
    if (const SpawnSpeedBuff* skillBuff = FindBuff<SpawnSpeedBuff>()) {
        m = skillBuff->value1();
    }
    if (globalSpeedBuff) {
        m += globalSpeedBuff->value1();
    }
    const double base = baseSpeed();
    return m > 0.0f ? base * static_cast<double>(m) : base;
}

void GameMgr::SpeedChange() {
    _events.SpeedChangeEvent.Raise();
}

void GameMgr::SetLanguage(LanguageType language) {
    _playerVo->selectLanguage = language;
    _events.LanguageChangeEvent.Raise();
}
