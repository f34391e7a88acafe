// The share day check.
#include "game/shop/ShareRules.h"

#include "engine/base/WallClock.h"

namespace {

// Compares two moments by their whole-day number in universal time. Stamps at 23:59 and 00:01 are
// different days, though two minutes apart.
constexpr int64_t kTicksPerDay = 86'400 * engine::DateTime::TicksPerSecond;

int64_t UtcDay(engine::DateTime t) {
    if (t.kind == engine::DateTimeKind::Local) {
        t = engine::WallClock::ToUniversal(t);
    }
    return t.ticks / kTicksPerDay;
}

} // namespace

bool ShareRules::SharedToday(engine::DateTime lastShareTime) {
    return UtcDay(lastShareTime) == UtcDay(engine::WallClock::UtcNow());
}
