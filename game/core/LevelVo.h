// The campaign's progress.
#pragma once

#include "game/core/LevelData.h"

#include <cstdint>
#include <optional>
#include <vector>

struct LevelVo {
    int32_t currentLevel = 0;              // level being fought, from 1; 0 = campaign still locked
    int64_t currentLevelBeginKillTime = 0; // Unix seconds (UTC) of the first attack; 0 = none yet
    int64_t currentLevelKillSonCount = 0;  // sons spent on the current level
    int64_t currentLevelDamage = 0;        // damage dealt to the current level
    int64_t lastAttackCount = 0;           // damage of the latest attack
    // One entry per passed level, entry i for level i + 1. Absent only in a damaged archive.
    std::optional<std::vector<LevelData>> levelDatas = std::vector<LevelData>{};
};
