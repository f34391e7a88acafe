// What a rewarded-ad button grants, and what its data string names.
#pragma once

#include <cstdint>
#include <string_view>

enum class AwardType : int32_t {
    AddCoin = 0,             // coins of the ad record (the last coin record); no data
    AddSpawnSpeed = 1,       // a minute of the ad speed buff; no data
    AddChargeTime = 2,       // stun charges filled up; no data
    RefreshSkill = 3,        // data: skill number
    LevelDoubleReward = 4,   // data: level number
    AchieveDoubleReward = 5, // data: "<achievement id>.<stage index>[.<more>]"
    AddSon = 6,              // data: son count
    OfflineDoubleReward = 7, // twice the offline earnings; no data
    UnlockSexModel = 8,      // data: role id
    UnlockDoubleModel = 9,   // data: role id
};

// The enumerator's name (the analytics event is "ad_award" followed by it); empty when unknown.
std::string_view AwardTypeName(AwardType type);
