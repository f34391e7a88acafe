// Bosses of the town scene (creation within the level band's limit, strikes on the population,
// taps and flashes, the coin reward) and the stun charges.
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/guide/GuideManager.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t NowUnixSeconds() {
    return Utils::GetCurrentTimepByDateTime(engine::WallClock::UtcNow());
}

// The level whose strength a new boss takes: the level before the current one, at least 1.
int32_t BossLevel(int32_t currentLevel) {
    return currentLevel < 2 ? 1 : currentLevel - 1;
}

// Index of the record a new boss pushes out of a full list: the dead record that died first
// (among deaths stamped in the past), else the first dead record. A living record is never
// pushed out, since its actor still holds it; -1 when every record lives.
int32_t RecordToDrop(const std::vector<std::unique_ptr<Boss>>& bosses, int64_t now) {
    int32_t best = -1;
    for (size_t i = 0; i < bosses.size(); ++i) {
        const Boss* b = bosses[i].get();
        if (!b) {
            return static_cast<int32_t>(i); // a hole in a damaged archive goes first
        }
        if (b->time > 0 && b->time < now &&
            (best < 0 || b->time < bosses[static_cast<size_t>(best)]->time)) {
            best = static_cast<int32_t>(i);
        }
    }
    if (best >= 0) {
        return best;
    }
    for (size_t i = 0; i < bosses.size(); ++i) {
        if (!bosses[i]->IsLiving()) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace

void GameMgr::CreateBoss() {
    const BossConfig& cfg = GameConfig::bossConfig;
    PlayerVo& p = *_playerVo;
    const int32_t level = BossLevel(_levelVo->currentLevel);
    const auto band = static_cast<size_t>((level + 9) / 10);
    const auto& limits = cfg.perTenLevelAppearMaxBossCounts;
    if (limits.empty()) {
        engine::Log::Error("no boss limits configured; no boss");
        return;
    }
    // Bands past the table's end keep the last band's limit.
    const int32_t limit = limits[std::min(band, limits.size() - 1)];
    if (liveBossCount >= limit) {
        return;
    }
    auto boss = std::make_unique<Boss>();
    const int kinds = static_cast<int>(cfg.bossTypeDamages.size());
    boss->id = engine::Random::Range(0, kinds) + 1;
    boss->hp = boss->maxHp = static_cast<float>(level) * static_cast<float>(cfg.baseHp);
    boss->time = 0;
    boss->dieWay = -1;
    boss->count = 0;
    boss->attTimes = 0;
    p.bossCount += 1;
    liveBossCount += 1;
    if (!p.recentBoss) {
        p.recentBoss.emplace();
    }
    auto& recent = *p.recentBoss;
    if (recent.size() > 7) {
        const int32_t drop = RecordToDrop(recent, NowUnixSeconds());
        if (drop >= 0) {
            recent.erase(recent.begin() + drop);
        }
    }
    engine::Log::Info("Add");
    recent.push_back(std::move(boss));
    _events.SpawnBossEvent.Raise(*recent.back());
}

int64_t GameMgr::BossAttackSon(Boss& boss) {
    const int64_t killed = countmath::TruncToInt64(static_cast<float>(_playerVo->sonsCount) *
                                                   GameConfig::bossConfig.bossAttFactor);
    SubSon(killed);
    boss.attTimes += 1;
    boss.count = countmath::SaturatingAdd(boss.count, killed);
    twoSecDeadSonCount = countmath::SaturatingAdd(twoSecDeadSonCount, killed);
    _events.BossKillSonEvent.Raise();
    return killed;
}

void GameMgr::AttackBoss(BossAttackType attWay, Boss& boss) {
    if (boss.hp <= 0.0f) {
        return;
    }
    const BossConfig& cfg = GameConfig::bossConfig;
    boss.hp -=
        static_cast<float>(attWay == BossAttackType::ClickAtt ? cfg.normalAtt : cfg.electricAtt);
    if (boss.hp > 0.0f) {
        _events.BossHurtEvent.Raise(attWay, boss);
        return;
    }
    boss.hp = 0.0f;
    _events.BossHurtEvent.Raise(attWay, boss);
    engine::Log::Info("Remove");
    liveBossCount -= 1;
    // Counted here so the boss-kill achievement, which reads this count, can progress.
    _playerVo->killBossCount += 1;
    GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::BossDie, 1);
    boss.time = NowUnixSeconds();
    _events.BossDieEvent.Raise(boss);
}

int32_t GameMgr::GetMinHpBoss() const {
    const auto& recent = _playerVo->recentBoss;
    int32_t best = -1;
    if (recent) {
        for (size_t i = 0; i < recent->size(); ++i) {
            const Boss* b = (*recent)[i].get();
            if (b && b->IsLiving() &&
                (best < 0 || b->hp < (*recent)[static_cast<size_t>(best)]->hp)) {
                best = static_cast<int32_t>(i);
            }
        }
    }
    return best < 0 ? 0 : best;
}

void GameMgr::UseFlashKillBoss() {
    PlayerVo& p = *_playerVo;
    if (p.flashCount <= 0 || !p.recentBoss) {
        return;
    }
    const auto index = static_cast<size_t>(GetMinHpBoss());
    Boss* target = index < p.recentBoss->size() ? (*p.recentBoss)[index].get() : nullptr;
    // A flash with no living boss to strike is kept.
    if (!target || !target->IsLiving()) {
        return;
    }
    AttackBoss(BossAttackType::ElectricAtt, *target);
    p.flashCount -= 1;
    _events.FlashCountChangeEvent.Raise();
}

void GameMgr::CreateBossReward(engine::Vec3 pos) {
    const int32_t current = _levelVo->currentLevel;
    const int32_t level = current == 1 ? 1 : current - 1;
    const double a = std::ceil(static_cast<double>(level) / 10.0);
    const auto& range = GameConfig::bossConfig.rewardFactorRange;
    double r = 0.0;
    if (range.size() >= 2) {
        r = static_cast<double>(engine::Random::Range(range[0], range[1]));
    } else if (range.size() == 1) {
        r = static_cast<double>(range[0]);
    }
    const auto reward =
        static_cast<int32_t>(countmath::TruncToInt32(static_cast<float>(std::ceil(a * r))));
    _events.BossRewardItemSpawnEvent.Raise(reward, pos);
}

void GameMgr::AddFlashCount(int32_t count, const std::function<void()>& callBack) {
    _playerVo->flashCount += count;
    if (callBack) {
        callBack();
    }
    _events.FlashCountChangeEvent.Raise();
}
