// Skill cooldowns and casts.
#include "game/shop/Skill.h"

#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SkillVo.h"
#include "game/core/Utils.h"
#include "game/shop/Buffs.h"

#include <algorithm>

Skill::Skill(int32_t id) : skillId(id) {
    const SkillVo* vo = GameMgr::instance().GetSkillVo(skillId);
    if (!vo || vo->level <= 0) {
        return;
    }
    skillConfig = GameConfig::FindSkill(skillId, vo->level);
    _lastApplyTime = static_cast<float>(static_cast<double>(engine::Time::time()) -
                                        SecondsSinceStamp(vo->lastApplyTime, cd()));
}

double Skill::SecondsSinceStamp(engine::DateTime stamp, float cooldown) {
    // One second past the cooldown: over, without depending on float rounding at the boundary.
    const double over = static_cast<double>(std::max(cooldown, 0.0f)) + 1.0;
    // A state never saved holds the earliest date, and a damaged one any tick count: both mean
    // the cooldown is over.
    if (stamp.ticks <= 0 || stamp.ticks > engine::DateTime::MaxTicks) {
        return over;
    }
    // The stored instant's kind is ignored, as the archive's date arithmetic does. A stamp ahead
    // of the clock (the clock was set back) leaves at most the whole cooldown.
    const double since = static_cast<double>(engine::WallClock::Now().ticks - stamp.ticks) /
                         static_cast<double>(engine::DateTime::TicksPerSecond);
    return std::clamp(since, 0.0, over);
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
    // The cooldown of the level owned now (a level bought since construction counts).
    const SkillConfig* config =
        skillConfig ? skillConfig
                    : (vo->level > 0 ? GameConfig::FindSkill(skillId, vo->level) : nullptr);
    const float cooldown = config ? static_cast<float>(config->cd) : 0.0f;
    // The stamp stays within one second past the cooldown of now, so it is always a date the
    // archive can hold and reads back as the same remaining cooldown (ResetCd's far past and the
    // never-cast -999 both become "over").
    const double over = static_cast<double>(std::max(cooldown, 0.0f)) + 1.0;
    const double offset =
        std::clamp(static_cast<double>(_lastApplyTime) - static_cast<double>(engine::Time::time()),
                   -over, 0.0);
    vo->lastApplyTime = engine::WallClock::Now().AddSeconds(offset);
}
