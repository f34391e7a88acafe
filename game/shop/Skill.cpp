// Skill cooldowns and casts.
#include "game/shop/Skill.h"

#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SkillVo.h"
#include "game/core/Utils.h"
#include "game/shop/Buffs.h"

Skill::Skill(int32_t id) : skillId(id) {
    const SkillVo* vo = GameMgr::instance().GetSkillVo(skillId);
    if (!vo || vo->level <= 0) {
        return;
    }
    skillConfig = GameConfig::FindSkill(skillId, vo->level);
    // Seconds of wall clock since the last cast (the stored instant's kind is ignored, as the
    // archive's date arithmetic does). A state never saved holds the earliest date: long over.
    const double since =
        static_cast<double>(engine::WallClock::Now().ticks - vo->lastApplyTime.ticks) /
        static_cast<double>(engine::DateTime::TicksPerSecond);
    _lastApplyTime = static_cast<float>(static_cast<double>(engine::Time::time()) - since);
}

float Skill::cd() const {
    return skillConfig ? static_cast<float>(skillConfig->cd) : 0.0f;
}

float Skill::castTime() const {
    return skillConfig ? skillConfig->duration : 0.0f;
}

float Skill::GetRemainCdTime() const {
    const float elapsed = engine::Time::time() - _lastApplyTime;
    return elapsed > cd() ? 0.0f : cd() - elapsed;
}

float Skill::GetRemainCastTime() const {
    const float elapsed = engine::Time::time() - _lastCastTime;
    return elapsed > castTime() ? 0.0f : castTime() - elapsed;
}

bool Skill::canCast() const {
    return GetRemainCdTime() <= 0.0f && !isCasting();
}

void Skill::Cast() {
    GameMgr& mgr = GameMgr::instance();
    const SkillVo* vo = mgr.GetSkillVo(skillId);
    if (!vo || vo->level <= 0) {
        return;
    }
    // A level bought since construction takes effect now.
    const SkillConfig* config = GameConfig::FindSkill(skillId, vo->level);
    if (!config) {
        return;
    }
    skillConfig = config;
    std::unique_ptr<BaseBuff> buff = Utils::GetBuffBySkilId(skillId);
    if (!buff) {
        return;
    }
    // Only the first doubling buff is looked at; a second one waits until the first is gone.
    if (DoubleSkillEffectBuff* doubling = mgr.FindBuff<DoubleSkillEffectBuff>();
        doubling && doubling->skillId <= 0) {
        doubling->skillId = skillId;
        doubling->duration = config->duration; // its own time keeps running
        mgr.UpdateDoubleSkill(true);
        buff->isDouble = true;
    }
    BaseBuff* added = mgr.AddBuff(std::move(buff));
    if (added) {
        added->Activate(config);
    }
    _lastCastTime = engine::Time::time();
    _lastApplyTime = _lastCastTime;
}

void Skill::SaveData() {
    SkillVo* vo = GameMgr::instance().GetSkillVo(skillId);
    if (!vo) {
        return;
    }
    const double offset =
        static_cast<double>(_lastApplyTime) - static_cast<double>(engine::Time::time());
    vo->lastApplyTime = engine::WallClock::Now().AddSeconds(offset);
}
