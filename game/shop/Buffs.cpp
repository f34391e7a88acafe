// Buff lifetimes and effects.
#include "game/shop/Buffs.h"

#include "engine/base/Log.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/Utils.h"

#include <memory>

// Runs the timed effects of skills and of the speed ad. Activate stores the record and its
// duration, and Tick adds up time and sets isFinished, but it doesn't call End; that is left to
// whoever drives the buff. The values are computed on each call from the record and isDouble, so
// {1.5, 2} becomes 3 and 4 when doubled.
float BaseBuff::value1() const {
    if (!skillConfig || skillConfig->multiple.empty()) {
        return 0.0f;
    }
    const float v = skillConfig->multiple[0];
    return isDouble ? v * 2.0f : v;
}

float BaseBuff::value2() const {
    if (!skillConfig || skillConfig->multiple.size() < 2) {
        return 0.0f;
    }
    const float v = skillConfig->multiple[1];
    return isDouble ? v * 2.0f : v;
}

void BaseBuff::Activate(const SkillConfig* config) {
    skillConfig = config;
    duration = config ? config->duration : 0.0f;
    engine::Log::Info(Utils::SetStringBuilderNumber(value1()));
}

void BaseBuff::Tick(float deltaTime) {
    // The exact value -1 marks a buff without a time limit, so its curTimer doesn't advance
    // either.
    if (isFinished || duration == -1.0f) {
        return;
    }
    curTimer += deltaTime;
    if (curTimer >= duration) {
        isFinished = true;
    }
}

void AutoAttackBuff::Activate(const SkillConfig* config) {
    BaseBuff::Activate(config);
    // The period is fixed here, so isDouble must be set before Activate to count: value1 4 gives
    // 0.25 seconds, doubled 0.125.
    _perAttackTime = 1.0f / value1();
}

void AutoAttackBuff::Tick(float deltaTime) {
    BaseBuff::Tick(deltaTime);
    timer += deltaTime;
    if (timer > _perAttackTime) {
        // One period at most is taken off per tick. After long frames the surplus stays in the
        // timer for later ticks or for End.
        timer -= _perAttackTime;
        GameMgr::instance().AttackMap();
    }
}

void AutoAttackBuff::End() {
    if (!(_perAttackTime > 0.0f)) {
        return; // a period of zero (or none) has no whole periods to count
    }
    // A timer of 0.7 with a period of 0.25 gives two more attacks; the rest is dropped.
    const int64_t left = countmath::TruncToInt64(timer / _perAttackTime);
    for (int64_t i = 0; i < left; ++i) {
        GameMgr::instance().AttackMap();
    }
}

void SpawnSpeedBuff::Activate(const SkillConfig* config) {
    BaseBuff::Activate(config);
    GameMgr::instance().UseSpeedUpSkill(true);
    GameMgr::instance().SpeedChange();
}

void SpawnSpeedBuff::End() {
    GameMgr::instance().SpeedChange();
    GameMgr::instance().UseSpeedUpSkill(false);
}

void DoubleSkillEffectBuff::End() {
    GameMgr::instance().UpdateDoubleSkill(false);
}

void LastSkillCdFinishBuff::Activate(const SkillConfig* config) {
    BaseBuff::Activate(config);
    // Overrides the record's duration, so the first tick finishes the buff.
    duration = 0.0f;
    GameMgr& mgr = GameMgr::instance();
    if (mgr.lastSkillId != 0) {
        mgr.CastResetSkill(mgr.lastSkillId);
    }
}

float AdSpawnSpeedBuff::value1() const {
    return static_cast<float>(GameConfig::globalConfig.adAddSpawnSpeedMul);
}

void AdSpawnSpeedBuff::Activate(const SkillConfig* /*config*/) {
    // The base Activate is not called: with no record it would set the duration to 0.
    duration = 60.0f;
    GameMgr::instance().SpeedChange();
}

void AdSpawnSpeedBuff::End() {
    GameMgr::instance().SpeedChange();
}

std::unique_ptr<BaseBuff> Utils::GetBuffBySkilId(int32_t skillId) {
    switch (skillId) {
    case 1:
        return std::make_unique<AutoAttackBuff>();
    case 2:
        return std::make_unique<AttackUpBuff>();
    case 3:
        return std::make_unique<CritUpBuff>();
    case 4:
        return std::make_unique<SpawnSpeedBuff>();
    case 5:
        return std::make_unique<DoubleSkillEffectBuff>();
    case 6:
        return std::make_unique<LastSkillCdFinishBuff>();
    // Callers must expect null for ids outside 1 to 6.
    default:
        return nullptr;
    }
}
