// A timed effect of a skill (or of the ad reward). A buff lives from Activate until its time has
// run out (duration -1: until it is ended), ticked by whoever drives it: the battle panel for
// skill buffs, the production clock for the ad speed buff.
#pragma once

struct SkillConfig;

class BaseBuff {
public:
    virtual ~BaseBuff() = default;

    float duration = 0.0f;
    // The record of the skill level that cast it; null for the ad speed buff. Points into the
    // configuration, which is read once at boot and never changes afterwards.
    const SkillConfig* skillConfig = nullptr;
    bool isDouble = false; // the effect is doubled
    bool isFinished = false;
    float curTimer = 0.0f; // time lived

    // The record's multiple[0] and multiple[1], doubled when isDouble; 0 when absent.
    virtual float value1() const;
    virtual float value2() const;
    virtual void Activate(const SkillConfig* config);
    // Advances the buff by one frame of `deltaTime` seconds.
    virtual void Tick(float deltaTime);
    virtual void End() = 0;
};
