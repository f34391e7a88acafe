// One campaign level: its continent's name in every language, its cost and its reward.
#pragma once

#include "game/core/LanguageType.h"

#include <cstdint>
#include <string>

struct LevelConfig {
    int32_t levelId = 0;
    std::string continentName; // English, and the fallback
    std::string continentName_cn;
    std::string continentName_tran;
    std::string continentName_ja;
    std::string continentName_ru;
    std::string continentName_pt;
    int64_t needSonCount = 0; // damage needed to pass the level
    int32_t coinReward = 0;
    int32_t speedReward = 0; // sons per second added by the reward
    int32_t roleReward = 0;  // role id unlocked by the reward; 0 or less for none

    const std::string& GetContinentName(LanguageType language) const;
    const std::string& GetContinentName() const;
};

template <class Visitor>
void Fields(Visitor&& v, LevelConfig& c) {
    v("levelId", c.levelId);
    v("continentName", c.continentName);
    v("continentName_cn", c.continentName_cn);
    v("continentName_tran", c.continentName_tran);
    v("continentName_ja", c.continentName_ja);
    v("continentName_ru", c.continentName_ru);
    v("continentName_pt", c.continentName_pt);
    v("needSonCount", c.needSonCount);
    v("coinReward", c.coinReward);
    v("speedReward", c.speedReward);
    v("roleReward", c.roleReward);
}
