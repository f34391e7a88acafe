// The buff of each skill and the ad speed buff.
#pragma once

#include "game/shop/BaseBuff.h"

#include <cstdint>

// Skill 1: attacks the current level value1 times a second, at most once a frame.
class AutoAttackBuff : public BaseBuff {
public:
    float _perAttackTime = 0.0f;
    float timer = 0.0f;

    void Activate(const SkillConfig* config) override;
    void Tick(float deltaTime) override;
    // Fires the whole attack periods left in the timer.
    void End() override;
};

// Skill 2: each attack's multiplier gains value1.
class AttackUpBuff : public BaseBuff {
public:
    void End() override {}
};

// Skill 3: each attack's critical chance gains value1 and its critical factor value2.
class CritUpBuff : public BaseBuff {
public:
    void End() override {}
};

// Skill 4: value1 multiplies the production speed while it lives.
class SpawnSpeedBuff : public BaseBuff {
public:
    void Activate(const SkillConfig* config) override;
    void End() override;
};

// Skill 5: doubles the next skill cast, then lives for that skill's cast time.
class DoubleSkillEffectBuff : public BaseBuff {
public:
    int32_t skillId = 0; // the skill being doubled; 0 until used

    void End() override;
};

// Skill 6: ends the cooldown of the skill cast before it; finishes on its next tick.
class LastSkillCdFinishBuff : public BaseBuff {
public:
    void Activate(const SkillConfig* config) override;
    void End() override {}
};

// The rewarded action's speed buff: 60 seconds of the configured production factor.
class AdSpawnSpeedBuff : public BaseBuff {
public:
    float value1() const override;
    float remainTime() const { return duration - curTimer; }
    void Activate(const SkillConfig* config) override;
    void End() override;
};
