// xorshift128: small, fast and identical everywhere, unlike the standard distributions.
#include "engine/base/Random.h"

namespace engine {
namespace {

uint32_t g_state[4] = {123456789u, 362436069u, 521288629u, 88675123u};

} // namespace

void Random::InitState(uint32_t seed) {
    // Spread the seed over the state with the usual multiplier so nearby seeds diverge.
    g_state[0] = seed;
    for (int i = 1; i < 4; ++i) {
        g_state[i] =
            1812433253u * (g_state[i - 1] ^ (g_state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    if ((g_state[0] | g_state[1] | g_state[2] | g_state[3]) == 0) {
        g_state[0] = 1; // the all-zero state would repeat forever
    }
}

uint32_t Random::Next() {
    uint32_t t = g_state[0] ^ (g_state[0] << 11);
    g_state[0] = g_state[1];
    g_state[1] = g_state[2];
    g_state[2] = g_state[3];
    g_state[3] = g_state[3] ^ (g_state[3] >> 19) ^ t ^ (t >> 8);
    return g_state[3];
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    return static_cast<float>(Next() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

} // namespace engine
