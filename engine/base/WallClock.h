// The calendar clock. Nothing in the game reads the system clock directly: tests freeze and move
// this one to play days forward or turn the clock back.
#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>

namespace engine {

class WallClock {
public:
    // Current instant in universal time (kind Utc) and in local time (kind Local).
    static DateTime UtcNow();
    static DateTime Now();
    // Local time minus universal time, in seconds, for the current instant.
    static int64_t UtcOffsetSeconds();

    // Converts a universal instant to local time and back, with the clock's zone.
    static DateTime ToLocal(DateTime utc);
    static DateTime ToUniversal(DateTime local);

    // Test control: stop the clock at a Unix time (milliseconds) in a zone with a fixed offset.
    static void Freeze(int64_t unixMilliseconds, int64_t utcOffsetSeconds = 0);
    static void Advance(double seconds);
    // Back to the system clock and zone.
    static void Unfreeze();
    static bool IsFrozen();
};

} // namespace engine
