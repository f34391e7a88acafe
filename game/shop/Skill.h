// One of the six active skills at run time: its cooldown and cast state, measured on the game
// clock, and the cast that creates its buff. The cooldown survives restarts through the wall
// clock instant that SaveData writes into the skill's stored state.
#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>

struct SkillConfig;

class Skill {
public:
    // Reads the stored level and, for a bought skill, restores the cooldown from the wall clock.
    explicit Skill(int32_t skillId);

    // The record of the level at construction or at the last cast; null while not bought.
    const SkillConfig* skillConfig = nullptr;
    int32_t skillId = 0;
    float _lastCastTime = -999.0f;  // game clock of the last cast
    float _lastApplyTime = -999.0f; // game clock from which the cooldown runs

    float cd() const;
    float castTime() const;
    float GetRemainCdTime() const;
    float GetRemainCastTime() const;
    bool canCast() const;

    // Creates the skill's buff and registers it (doubled by a waiting doubling buff); a skill
    // that is not bought does nothing.
    void Cast();
    // Writes the wall-clock instant of the last cast into the stored state.
    void SaveData();
    void ResetCd() { _lastApplyTime = -99999.0f; }
    // Ends the casting state; the buff is not touched.
    void CancelCast() { _lastCastTime = -99999.0f; }

    // Seconds of cooldown already run at the stored wall-clock stamp, within [0, cooldown + 1]:
    // a never-written or out-of-range stamp is over, a stamp in the future leaves the whole
    // cooldown.
    static double SecondsSinceStamp(engine::DateTime stamp, float cooldown);

private:
    bool isCasting() const { return GetRemainCastTime() > 0.0f; }
};
