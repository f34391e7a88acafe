// The campaign: attacks on the current level, critical hits, passing a level, level rewards and
// the per-second attack records.
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/core/CountMath.h"
#include "game/core/EventReporter.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/shop/Buffs.h"

#include <string>

namespace {

int64_t NowUnixSeconds() {
    return Utils::GetCurrentTimepByDateTime(engine::WallClock::UtcNow());
}

} // namespace

void GameMgr::SelectLevel(int32_t level) {
    if (level > static_cast<int32_t>(GameConfig::levelTable.size())) {
        return;
    }
    _events.SelectLevelEvent.Raise(level);
}

int64_t GameMgr::GetDamage() const {
    // In float, as the balance tables were tuned with, truncated toward zero.
    return countmath::TruncToInt64(GameConfig::globalConfig.killSonPercent *
                                   static_cast<float>(_playerVo->sonsCount));
}

void GameMgr::AttackMap() {
    PlayerVo& p = *_playerVo;
    LevelVo& lv = *_levelVo;
    if (p.sonsCount < 1) {
        return;
    }
    if (lv.currentLevel > kMaxLevel) {
        return;
    }
    // A locked campaign (level 0) has no level to attack: nothing may be spent on it. The same
    // holds for a level the configuration lacks.
    const LevelConfig* level = GameConfig::FindLevel(lv.currentLevel);
    if (lv.currentLevel < 1 || !level) {
        engine::Log::Info("no level to attack");
        return;
    }
    const int64_t cost = GetDamage();
    if (cost <= 0) {
        _events.TipContentEvent.Raise("sonNotEnough");
        return;
    }
    if (p.sonsCount < cost) {
        return;
    }
    SubSon(cost);
    lv.currentLevelKillSonCount = countmath::SaturatingAdd(lv.currentLevelKillSonCount, cost);

    const GlobalConfig& global = GameConfig::globalConfig;
    const CritUpBuff* critUp = FindBuff<CritUpBuff>();
    const AttackUpBuff* attackUp = FindBuff<AttackUpBuff>();
    const float chance = global.critRate + (critUp ? critUp->value1() : 0.0f);
    const float critFactor =
        global.critDamage + p.rewardCritDamageMul + (critUp ? critUp->value2() : 0.0f);
    float multiplier = (attackUp ? attackUp->value1() : 0.0f) + p.rewardAttackMul + 1.0f;
    const bool critical = Utils::GetBoolByFloatRate(chance);
    if (critical) {
        multiplier = critFactor * multiplier;
    }
    const int64_t damage = countmath::TruncToInt64(multiplier * static_cast<float>(cost));

    if (lv.currentLevelBeginKillTime == 0) {
        lv.currentLevelBeginKillTime = NowUnixSeconds();
    }
    lv.lastAttackCount = damage;
    lv.currentLevelDamage = countmath::SaturatingAdd(lv.currentLevelDamage, damage);
    CheckSecAttMaxTimes();
    if (critical) {
        CheckSecCritMaxTimes();
    }
    const bool attackUpActive = attackUp != nullptr;
    if (lv.currentLevelDamage < level->needSonCount) {
        _events.AttackMapCompleteEvent.Raise(damage, critical, attackUpActive);
        return;
    }

    int64_t elapsed = NowUnixSeconds() - lv.currentLevelBeginKillTime;
    if (elapsed == 0) {
        elapsed = 1;
    }
    if (!lv.levelDatas) {
        lv.levelDatas.emplace();
    }
    lv.levelDatas->push_back(LevelData{lv.currentLevelKillSonCount, false, false, elapsed});
    const int32_t passed = lv.currentLevel;
    _events.AttackMapCompleteEvent.Raise(damage, critical, attackUpActive);
    _events.PassLevelEvent.Raise();
    EventReporter::Report("PassLevel" + std::to_string(passed));
    BeginNextLevel();
}

void GameMgr::BeginNextLevel() {
    LevelVo& lv = *_levelVo;
    lv.currentLevel += 1;
    lv.currentLevelBeginKillTime = 0;
    lv.currentLevelKillSonCount = 0;
    lv.currentLevelDamage = 0;
    if (CheckBuff<AutoAttackBuff>() >= 0) {
        _events.AutoNextLevelEvent.Raise();
    }
    engine::Log::Info("next level" + std::to_string(lv.currentLevel));
}

int32_t GameMgr::GetSecMaxTimes(std::vector<int64_t>& times) {
    const int64_t now = Utils::GetCurrentMilliTimepByDateTime(engine::WallClock::UtcNow());
    size_t drop = 0;
    while (drop < times.size() && now - times[drop] > 1000) {
        ++drop;
    }
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(drop));
    times.push_back(now);
    return static_cast<int32_t>(times.size());
}

void GameMgr::CheckSecAttMaxTimes() {
    const int32_t n = GetSecMaxTimes(secAttTimes);
    if (_playerVo->secAttMaxTimes < n) {
        _playerVo->secAttMaxTimes = n;
        _events.SecMaxAttTimeUpdateEvent.Raise();
        // Built only when the log is on: a new record can come on any attack of a battle.
        if (engine::Log::IsEnabled()) {
            engine::Log::Info("max att times" + std::to_string(n));
        }
    }
}

void GameMgr::CheckSecCritMaxTimes() {
    const int32_t n = GetSecMaxTimes(secCritTimes);
    if (_playerVo->secCritMaxTimes < n) {
        _playerVo->secCritMaxTimes = n;
        _events.SecMaxCritTimeUpdateEvent.Raise();
        // Built only when the log is on: a new record can come on any attack of a battle.
        if (engine::Log::IsEnabled()) {
            engine::Log::Info("max crit times" + std::to_string(n));
        }
    }
}

namespace {

// The record of a passed level and its configuration; null when the level is not passed yet or
// the archive or the configuration lack it.
LevelData* PassedLevel(LevelVo& lv, int32_t level) {
    if (level < 1 || level >= lv.currentLevel || !lv.levelDatas ||
        static_cast<size_t>(level) > lv.levelDatas->size() || !GameConfig::FindLevel(level)) {
        return nullptr;
    }
    return &(*lv.levelDatas)[static_cast<size_t>(level - 1)];
}

} // namespace

void GameMgr::GiveNormalLevelReward(int32_t level) {
    const LevelConfig& cfg = *GameConfig::FindLevel(level);
    const LevelData& d = (*_levelVo->levelDatas)[static_cast<size_t>(level - 1)];
    AddCoin(cfg.coinReward, true);
    AddSon(countmath::TruncToInt64(GameConfig::globalConfig.levelRewardDeadSonCountRate *
                                   static_cast<float>(d.deadSonCount)));
    AddLeveRewardSpeed(cfg.speedReward);
    if (cfg.roleReward > 0 && _playerVo->girls) {
        const int32_t index = cfg.roleReward % 100 - 1;
        auto& girls = *_playerVo->girls;
        if (index >= 0 && static_cast<size_t>(index) < girls.size() && girls[index] &&
            girls[index]->value < 0) {
            AddTeaseValue(cfg.roleReward, 1); // unlocks the role
        }
    }
}

void GameMgr::GetRewardByLevel(int32_t level) {
    LevelData* d = PassedLevel(*_levelVo, level);
    if (!d || d->isRewarded) {
        return;
    }
    GiveNormalLevelReward(level);
    // The reward's events may have grown the list; look the entry up again.
    PassedLevel(*_levelVo, level)->isRewarded = true;
    _events.GetLevelRewardCompleteEvent.Raise(level, 0);
}

void GameMgr::GetLevelAdReward(int32_t level) {
    LevelData* d = PassedLevel(*_levelVo, level);
    if (!d || d->isAdRewrad) {
        return;
    }
    AddCoin(GameConfig::FindLevel(level)->coinReward, true);
    int32_t kind = 1;
    if (!PassedLevel(*_levelVo, level)->isRewarded) {
        GiveNormalLevelReward(level);
        PassedLevel(*_levelVo, level)->isRewarded = true;
        kind = 2;
    }
    PassedLevel(*_levelVo, level)->isAdRewrad = true;
    _events.GetLevelRewardCompleteEvent.Raise(level, kind);
}

void GameMgr::ExitBattle() {
    _events.SureExitBattleEvent.Raise();
}
