// One passed campaign level; a value record (copied, not shared), stored inline in the archive.
#pragma once

#include <cstdint>

struct LevelData {
    int64_t deadSonCount = 0; // sons spent to pass the level
    bool isRewarded = false;  // normal reward collected
    bool isAdRewrad = false;  // ad reward collected
    int64_t time = 0;         // seconds the level took, at least 1

    friend bool operator==(const LevelData&, const LevelData&) = default;
};
