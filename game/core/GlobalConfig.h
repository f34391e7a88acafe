// The game's global constants.
#pragma once

#include <cstdint>
#include <vector>

struct GlobalConfig {
    float killSonPercent = 0;      // fraction of the sons spent, and dealt as damage, per attack
    int32_t unlockBattleSpeed = 0; // base production speed that opens the campaign
    float critRate = 0;            // base chance of a critical hit, 0 to 1
    float critDamage = 0;          // base damage factor of a critical hit
    float levelRewardDeadSonCountRate = 0; // fraction of a level's spent sons its reward gives back
    int64_t shareGetSonCount = 0;          // sons granted for a share
    int32_t adAddSpawnSpeedMul = 0;        // speed factor of the ad speed buff
    int32_t buyDoubleSonNeedCoin = 0;      // kept for the document's shape; nothing reads it
    int32_t initSonCount = 0;              // sons of a new player
    std::vector<int64_t> rewardPeopleCounts; // thresholds of the doubled-people offer
    std::vector<int32_t> rewardPeoplePrice;  // prices of the doubled-people offer
    int32_t rewardPeopleHideAdBtnCount = 0;
    int64_t rewardPeopleLimitCount = 0;
    bool isShield = false; // restricted mode; set by the boot sequence after loading
};

template <class Visitor>
void Fields(Visitor&& v, GlobalConfig& c) {
    v("killSonPercent", c.killSonPercent);
    v("unlockBattleSpeed", c.unlockBattleSpeed);
    v("critRate", c.critRate);
    v("critDamage", c.critDamage);
    v("levelRewardDeadSonCountRate", c.levelRewardDeadSonCountRate);
    v("shareGetSonCount", c.shareGetSonCount);
    v("adAddSpawnSpeedMul", c.adAddSpawnSpeedMul);
    v("buyDoubleSonNeedCoin", c.buyDoubleSonNeedCoin);
    v("initSonCount", c.initSonCount);
    v("rewardPeopleCounts", c.rewardPeopleCounts);
    v("rewardPeoplePrice", c.rewardPeoplePrice);
    v("rewardPeopleHideAdBtnCount", c.rewardPeopleHideAdBtnCount);
    v("rewardPeopleLimitCount", c.rewardPeopleLimitCount);
    v("isShield", c.isShield);
}
