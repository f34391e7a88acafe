// The calendar clock, system-backed unless a test froze it.
#include "engine/base/WallClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

// Answers every time query from one of two sources: the system clock and zone, or a frozen instant
// with a fixed offset. Freeze and Advance select the frozen source and Unfreeze goes back. The
// mutex guards the flag, the instant and the offset, and it is not recursive, so a method that
// calls another locking method must not hold it.
std::mutex g_mutex;
bool g_frozen = false;
int64_t g_frozenMs = 0;
int64_t g_frozenOffset = 0;

int64_t SystemUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset belongs to the instant asked for, daylight saving included, and counts seconds east
// of universal time: 7200 for UTC+2. localtime_r fills the caller's own struct instead of a shared
// one.
int64_t SystemOffsetAt(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

} // namespace

DateTime WallClock::UtcNow() {
    std::lock_guard lock(g_mutex);
    return DateTime::FromUnixMilliseconds(g_frozen ? g_frozenMs : SystemUnixMs(),
                                          DateTimeKind::Utc);
}

int64_t WallClock::UtcOffsetSeconds() {
    std::lock_guard lock(g_mutex);
    return g_frozen ? g_frozenOffset : SystemOffsetAt(SystemUnixMs() / 1000);
}

DateTime WallClock::Now() {
    // Takes no lock here because both calls take it themselves.
    return ToLocal(UtcNow());
}

DateTime WallClock::ToLocal(DateTime utc) {
    // A local value passes through, so converting twice does not add the offset twice.
    if (utc.kind == DateTimeKind::Local) {
        return utc;
    }
    int64_t offset;
    {
        std::lock_guard lock(g_mutex);
        offset = g_frozen ? g_frozenOffset : SystemOffsetAt(utc.ClockUnixSeconds());
    }
    return DateTime{utc.ticks + offset * DateTime::TicksPerSecond, DateTimeKind::Local};
}

DateTime WallClock::ToUniversal(DateTime local) {
    if (local.kind == DateTimeKind::Utc) {
        return local;
    }
    int64_t offset;
    {
        std::lock_guard lock(g_mutex);
        offset = g_frozen ? g_frozenOffset : SystemOffsetAt(local.ClockUnixSeconds());
    }
    return DateTime{local.ticks - offset * DateTime::TicksPerSecond, DateTimeKind::Utc};
}

void WallClock::Freeze(int64_t unixMilliseconds, int64_t utcOffsetSeconds) {
    std::lock_guard lock(g_mutex);
    g_frozen = true;
    g_frozenMs = unixMilliseconds;
    g_frozenOffset = utcOffsetSeconds;
}

void WallClock::Advance(double seconds) {
    std::lock_guard lock(g_mutex);
    // A running clock is first stopped at the present system time and offset, so the step starts
    // from now.
    if (!g_frozen) {
        g_frozen = true;
        g_frozenMs = SystemUnixMs();
        g_frozenOffset = SystemOffsetAt(g_frozenMs / 1000);
    }
    // Stays within the calendar (years 1 to 9999), so a huge or NaN step never overflows the
    // reading nor the ticks made from it.
    constexpr int64_t kFirstMs = -DateTime::UnixEpochTicks / DateTime::TicksPerMillisecond;
    constexpr int64_t kLastMs =
        (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
    const double target = static_cast<double>(g_frozenMs) + seconds * 1000.0;
    if (target >= static_cast<double>(kLastMs)) {
        g_frozenMs = kLastMs;
    } else if (target <= static_cast<double>(kFirstMs)) {
        g_frozenMs = kFirstMs;
    } else if (target == target) {
        // NaN fails both range tests and also this one, since it never equals itself, and leaves
        // the reading as it was. An instant of 1000 ms advanced by 1.5 s becomes 2500.
        g_frozenMs = static_cast<int64_t>(target);
    }
}

void WallClock::Unfreeze() {
    std::lock_guard lock(g_mutex);
    g_frozen = false;
}

bool WallClock::IsFrozen() {
    std::lock_guard lock(g_mutex);
    return g_frozen;
}

} // namespace engine
