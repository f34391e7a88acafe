// A boss's strike clock, the part of the boss actor that needs no scene: every 2 seconds of
// frame time a living boss kills its share of the player's sons, whether the town scene is shown
// or not. The boss actor owns one and adds the hit effect when the scene is shown.
#pragma once

#include <cstdint>

struct Boss;

class BossStrikeTimer {
public:
    static constexpr float kInterval = 2.0f;

    float timer = 0.0f;

    // Advances the clock by one frame; at most one strike per frame. Returns the sons killed by
    // the strike made in this frame, or -1 when none was made (no strike due, or a dead boss).
    int64_t Update(Boss& boss, float deltaTime);
};
