// The install-day analytics event: which day since the first start to report, at most once per
// day number from 1 to 7.
#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>
#include <optional>

struct PlayerVo;

// d = whole days from the player's firstLoginTime (universal time) to `nowUtc`, truncated toward
// zero. When 1 <= d <= 7 and d differs from currentInstallDays, stores d there and returns it;
// otherwise returns nothing and changes nothing.
std::optional<int32_t> TakeInstallDayToReport(PlayerVo& player, engine::DateTime nowUtc);
