// House taps: the tap itself, the ten-second tap record and the house reactions the rooms play.
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/core/CountMath.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"

#include <string>

// Turns a house tap into sons and keeps the record of taps within ten seconds. ClickHouse updates
// the counters and the record before AddSon and its own event, so listeners see the new numbers.
// SwichRoomId reads the same tap count to choose the houses it announces.
void GameMgr::ClickHouse() {
    PlayerVo& p = *_playerVo;
    p.clickHouseCount += 1;
    CheckTenSecTapMaxTimes();
    p.clickSpawnSonCount = countmath::SaturatingAdd(p.clickSpawnSonCount, p.clickAddCount);
    AddSon(p.clickAddCount);
    _events.ClickHouseEvent.Raise();
}

int32_t GameMgr::TapGetMaxTimes(std::vector<int64_t>& times) {
    const int64_t now = Utils::GetCurrentTimepByDateTime(engine::WallClock::UtcNow());
    size_t drop = 0;
    // Times are in seconds and in the order they were appended, so the scan stops at the first one
    // young enough: at 100, a tap at 90 stays and one at 89 goes.
    while (drop < times.size() && now - times[drop] > 10) {
        ++drop;
    }
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(drop));
    times.push_back(now);
    return static_cast<int32_t>(times.size());
}

void GameMgr::CheckTenSecTapMaxTimes() {
    const int32_t n = TapGetMaxTimes(TenTapTimes);
    if (_playerVo->TenTapMaxTimes < n) {
        _playerVo->TenTapMaxTimes = n;
        _events.TenMaxTapTimeUpdateEvent.Raise();
    }
    // Built only when the log is on: this runs on every house tap.
    if (engine::Log::IsEnabled()) {
        engine::Log::Info("max att times" + std::to_string(_playerVo->TenTapMaxTimes));
    }
}

void GameMgr::SwichRoomId(int32_t id) {
    const bool hundredth = _playerVo->clickHouseCount == 100;
    int32_t value = id;
    // The value carries over between rounds: with id 1000 and only 1002 owned, the event gives
    // 1000, 1002, 1002, 1002. At exactly 100 taps it gives 1001 to 1004 in turn.
    for (int32_t house = 1001; house <= 1004; ++house) {
        if (hundredth || CheckOwnerItem(house)) {
            value = house;
        }
        _events.SwitchRommIdEvent.Raise(value);
    }
}

void GameMgr::RewardTipImageAppear(engine::Vec3 position, const engine::Texture* rewardImage) {
    _events.PressRewardImage.Raise(position, rewardImage);
}
