// The production clock's frame.
#include "game/core/ProductionClock.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/Boss.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/platform/AudioManager.h"
#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"

#include <algorithm>
#include <cmath>

void ProductionClock::SplitSpeed(double speed, int64_t& whole, double& fraction) {
    if (!std::isfinite(speed)) {
        // An infinite speed is as many sons as a count can hold; NaN is no production.
        whole = speed > 0.0 ? std::numeric_limits<int64_t>::max() : 0;
        fraction = 0.0;
        return;
    }
    fraction = std::fmod(speed, 1.0);
    whole = std::max<int64_t>(countmath::TruncToInt64(speed), 0);
}

void ProductionClock::Frame() {
    ProductionTick();
    AdSpeedBuffStep();
    BossTimerStep();
}

void ProductionClock::ProductionTick() {
    timer += engine::Time::deltaTime();
    if (timer < 1.0f) {
        return;
    }
    // One tick per frame at most: a long frame loses the excess over one second.
    timer -= 1.0f;
    GameMgr& mgr = GameMgr::instance();
    int64_t whole = 0;
    double fraction = 0.0;
    SplitSpeed(mgr.speed(), whole, fraction);
    count += fraction;
    if (count > 1.0) {
        count -= 1.0;
        mgr.AddSon(1);
    }
    mgr.AddSon(whole);
}

void ProductionClock::AdSpeedBuffStep() {
    GameMgr& mgr = GameMgr::instance();
    if (!mgr.globalSpeedBuff) {
        return;
    }
    mgr.globalSpeedBuff->Tick(engine::Time::deltaTime());
    if (mgr.globalSpeedBuff->isFinished) {
        // Cleared first, so the speed announced by End no longer counts it.
        std::unique_ptr<AdSpawnSpeedBuff> finished = std::move(mgr.globalSpeedBuff);
        finished->End();
    }
}

void ProductionClock::BossTimerStep() {
    GameMgr& mgr = GameMgr::instance();
    const auto& guides = mgr.playerVo()->finishGuideIds;
    if (!guides || std::find(guides->begin(), guides->end(), 1) == guides->end()) {
        return;
    }
    const float now = engine::Time::time();
    if (!(now - lastSpawnBossTime >
          static_cast<float>(GameConfig::bossConfig.bossAppearInterval))) {
        return;
    }
    // Without sons the timer does not restart and this point is reached again every frame: the
    // save is then repeated once a second, not on every frame.
    if (!timerSaved_ || now - lastTimerSaveTime_ >= MinTimerSaveInterval) {
        timerSaved_ = true;
        lastTimerSaveTime_ = now;
        OnSaveGame();
    }
    if (mgr.playerVo()->sonsCount < 1) {
        return;
    }
    // The first run-out after start only starts the timer.
    if (lastSpawnBossTime != 0.0f && createBoss) {
        createBoss();
    }
    lastSpawnBossTime = now;
}

void ProductionClock::OnSaveGame() {
    GameMgr& mgr = GameMgr::instance();
    for (int32_t n = 1; n <= 6; ++n) {
        if (Skill* skill = mgr.GetSkill(n)) {
            skill->SaveData();
        }
    }
    mgr.StampQuitTime();
    if (saveGame) {
        saveGame();
    }
}

void ProductionClock::ReportSave(bool saved) {
    if (saved) {
        saveFailing_ = false;
        return;
    }
    if (!saveFailing_) {
        saveFailing_ = true;
        GameMgr::instance().TipContent("saveFailedTip");
    }
}

void ProductionClock::OnBossHurt(BossAttackType type, Boss& boss) {
    if (type == BossAttackType::ElectricAtt) {
        // The stun strike's sound replaces whatever effect is playing.
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->StopSound();
            audio->DataPlay(3);
        }
        engine::Log::Info("电死");
    }
    if (boss.time > 0) {
        lastSpawnBossTime = engine::Time::time();
    }
}
