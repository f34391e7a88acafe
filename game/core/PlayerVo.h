// The player's record: 44 members, in the order the archive lists them.
//
// Reference members are nullable because any of them may be null in an archive: a list that the
// archive lacks is std::nullopt, a missing record element is a null unique_ptr. The defaults are
// those of a new record; SetGameData applies the first-start defaults.
#pragma once

#include "engine/base/DateTime.h"
#include "game/core/Boss.h"
#include "game/core/ItemVo.h"
#include "game/core/LanguageType.h"
#include "game/core/OrderedDict.h"
#include "game/core/SkillVo.h"
#include "game/core/girl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using IntList = std::optional<std::vector<int32_t>>;

struct PlayerVo {
    static constexpr size_t AchieveCount = 11;
    static constexpr size_t SkillCount = 6;

    int32_t userGander = 0;            // 1
    int32_t coin = 0;                  // 2
    int64_t sonsCount = 0;             // 3
    int64_t accumuSonsCount = 0;       // 4
    int64_t bossKillSonCount = 0;      // 5
    int64_t clickSpawnSonCount = 0;    // 6
    int64_t maxLiveSonCount = 0;       // 7
    float levelRewardSpeed = 0.0f;     // 8
    float achiveRewardSpeedMul = 0.0f; // 9
    float rewardSpeedMul = 0.0f;       // 10
    float baseSpeedMul = 1.0f;         // 11
    float rewardAttackMul = 0.0f;      // 12
    float rewardCritDamageMul = 0.0f;  // 13
    float rewardCritChance = 0.0f;     // 14
    int32_t clickHouseCount = 0;       // 15
    int32_t clickAddCount = 1;         // 16
    // 17: achievement stage states by achievement index; 11 absent lists in a new record.
    std::optional<std::vector<IntList>> achieveStates = std::vector<IntList>(AchieveCount);
    IntList isOwnerAchieveIds = std::vector<int32_t>{};  // 18
    IntList isUnlockAchieveIds = std::vector<int32_t>{}; // 19
    // 20: one record per role; absent in a new record, 11 after SetGameData.
    std::optional<std::vector<std::unique_ptr<girl>>> girls;
    int32_t flashCount = 0;                           // 21
    int32_t flashMaxCount = 1;                        // 22
    LanguageType selectLanguage = LanguageType::None; // 23
    bool Kai = false;                                 // 24
    int32_t Sex = -1;                                 // 25
    // 26: living bosses and the latest dead ones.
    std::optional<std::vector<std::unique_ptr<Boss>>> recentBoss =
        std::vector<std::unique_ptr<Boss>>{};
    int32_t killBossCount = 0;     // 27
    int32_t autoKillBossCount = 0; // 28
    int32_t bossCount = 0;         // 29
    int32_t secCritMaxTimes = 0;   // 30
    int32_t secAttMaxTimes = 0;    // 31
    int32_t TenTapMaxTimes = 0;    // 32
    // 33: skill state, index = skill number - 1; 6 absent entries in a new record.
    std::optional<std::vector<std::unique_ptr<SkillVo>>> skillList =
        std::vector<std::unique_ptr<SkillVo>>(SkillCount);
    // 34: shop item states by item id, in insertion order.
    std::optional<OrderedDict<int32_t, std::unique_ptr<ItemVo>>> itemVoDict =
        OrderedDict<int32_t, std::unique_ptr<ItemVo>>{};
    IntList finishGuideIds = std::vector<int32_t>{}; // 35
    int32_t currentGuidId = 0;                       // 36
    int32_t currentGuideLevel = 0;                   // 37
    engine::DateTime lastShareTime;                  // 38 (minimum date)
    engine::DateTime firstLoginTime;                 // 39 (minimum date)
    int32_t currentInstallDays = 0;                  // 40
    // 41: product names bought once; its absence marks a first start.
    std::optional<std::vector<std::optional<std::string>>> alreadyOwnerProducts;
    int32_t version = 3;      // 42
    int32_t redDotId = 0;     // 43
    int64_t lastQuitTime = 0; // 44: Unix seconds (UTC) of the last save
};
