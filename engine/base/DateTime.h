// A calendar instant as the save archive stores it: 100-ns ticks since 0001-01-01 and a kind.
#pragma once

#include <cstdint>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMillisecond = 10'000;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr DateTime FromUnixMilliseconds(int64_t ms, DateTimeKind kind) {
        return DateTime{UnixEpochTicks + ms * TicksPerMillisecond, kind};
    }
    // Whole seconds since 1970 of the clock reading, truncated toward zero (no zone conversion).
    constexpr int64_t ClockUnixSeconds() const { return (ticks - UnixEpochTicks) / TicksPerSecond; }
    constexpr int64_t ClockUnixMilliseconds() const {
        return (ticks - UnixEpochTicks) / TicksPerMillisecond;
    }
    // Stays within the calendar's range (0 to MaxTicks): a sum beyond an end is that end, and a
    // NaN adds nothing.
    constexpr DateTime AddSeconds(double seconds) const {
        const double delta = seconds * static_cast<double>(TicksPerSecond);
        const int64_t start = ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks;
        if (!(delta == delta)) {
            return DateTime{start, kind};
        }
        if (delta >= static_cast<double>(MaxTicks - start)) {
            return DateTime{MaxTicks, kind};
        }
        if (delta <= -static_cast<double>(start)) {
            return DateTime{0, kind};
        }
        const int64_t sum = start + static_cast<int64_t>(delta);
        return DateTime{sum < 0 ? 0 : sum > MaxTicks ? MaxTicks : sum, kind};
    }

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
};

} // namespace engine
