// The eleven achievements, by index (the configuration key is index + 1).
#pragma once

#include <cstdint>

enum class AchieveType : int32_t {
    SpawnSonSpeed = 0,
    SonSumCount = 1,
    ClickHouseCount = 2,
    UnlockGirl = 3,
    GrilAllItem = 4,
    KillBoss = 5,
    LevelPassCount = 6,
    OneSecondAttackCount = 7,
    OneSecondCriticalCount = 8,
    TenSecondClickHouseCount = 9,
    SonAttackMult = 10,
};
