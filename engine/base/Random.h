// The seedable random source shared by the game: one stream, repeatable for a given seed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // Restarts the stream; the same seed gives the same draws on every platform.
    static void InitState(uint32_t seed);

    // An integer in [min, max): the upper bound is excluded; returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max]: both bounds can be drawn.
    static float Range(float min, float max);
    // A float in [0, 1], both included.
    static float Value();

private:
    static uint32_t Next();
};

} // namespace engine
