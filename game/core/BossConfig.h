// The bosses of the town scene: how often they come, how strong they are and what they pay.
#pragma once

#include <cstdint>
#include <vector>

struct BossConfig {
    std::vector<float> bossTypeDamages;
    int32_t bossAppearInterval = 0; // seconds between boss appearances
    std::vector<int32_t> perTenLevelAppearMaxBossCounts;
    int32_t baseHp = 0;
    float bossAttFactor = 0;
    int32_t normalAtt = 0;
    int32_t electricAtt = 0;
    std::vector<float> rewardFactorRange;
};

template <class Visitor>
void Fields(Visitor&& v, BossConfig& c) {
    v("bossTypeDamages", c.bossTypeDamages);
    v("bossAppearInterval", c.bossAppearInterval);
    v("perTenLevelAppearMaxBossCounts", c.perTenLevelAppearMaxBossCounts);
    v("baseHp", c.baseHp);
    v("bossAttFactor", c.bossAttFactor);
    v("normalAtt", c.normalAtt);
    v("electricAtt", c.electricAtt);
    v("rewardFactorRange", c.rewardFactorRange);
}
