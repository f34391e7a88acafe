// One role's progress; the role id is id + 100.
#pragma once

#include <cstdint>

struct girl {
    int32_t id = 0;        // 1 to 11
    int32_t value = -1;    // tease value: -1 locked, 0 unlocked, above 0 teased
    float speedMul = 0.0f; // production multiplier (records made by SetGameData get 1.0)
    int32_t value2 = -1;   // tease value of the double model; -1 while that model is locked
    bool isSex = false;    // alternate model unlocked
    int32_t adTimes = 0;   // ads watched toward the double model
};
