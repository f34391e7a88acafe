// A boss of the town scene, living (time <= 0) or dead.
#pragma once

#include <cstdint>

struct Boss {
    int32_t id = 0;
    int64_t count = 0;    // sons this boss killed
    int32_t attTimes = 0; // attacks it made
    int64_t time = 0;     // Unix seconds of its death; 0 while it lives
    int32_t dieWay = -1;
    float hp = 0.0f;
    float maxHp = 0.0f;

    bool IsLiving() const { return time <= 0; }
};
