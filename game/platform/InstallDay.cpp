// Install days.
#include "game/platform/InstallDay.h"

#include "engine/base/WallClock.h"
#include "game/core/PlayerVo.h"

// Counts full 24-hour spans since the first login, not calendar dates: 23 hours give 0 and report
// nothing, 49 hours give 2. A local login time is converted first, so that both tick counts are
// universal. The new day is stored in the player object only; saving it is left to the caller.
std::optional<int32_t> TakeInstallDayToReport(PlayerVo& player, engine::DateTime nowUtc) {
    engine::DateTime first = player.firstLoginTime;
    if (first.kind == engine::DateTimeKind::Local) {
        first = engine::WallClock::ToUniversal(first);
    }
    constexpr int64_t kTicksPerDay = engine::DateTime::TicksPerSecond * 86400;
    const int64_t days = (nowUtc.ticks - first.ticks) / kTicksPerDay;
    if (days < 1 || days > 7 || days == player.currentInstallDays) {
        return std::nullopt;
    }
    player.currentInstallDays = static_cast<int32_t>(days);
    return static_cast<int32_t>(days);
}
