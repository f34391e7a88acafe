// The offline reward, the daily share reward and the quit-time stamp the offline reward reads.
//
// The offline reward pays production for the time since lastQuitTime, ignoring gaps under 300 s
// and capping at 3600 s. Every save stamps the current time, so a clock that was once set far
// ahead and then corrected pays again from the next save on; a clock behind the stamp pays
// nothing, and a paid gap is stamped over, so the same gap never pays twice.
#include "engine/base/WallClock.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"

#include <algorithm>

namespace {

constexpr int64_t kMinOfflineSeconds = 300;
constexpr int64_t kMaxOfflineSeconds = 3600;

int64_t NowUnixSeconds() {
    return Utils::GetCurrentTimepByDateTime(engine::WallClock::UtcNow());
}

} // namespace

void GameMgr::StampQuitTime() {
    _playerVo->lastQuitTime = NowUnixSeconds();
}

bool GameMgr::CheckOutlineReward() {
    const PlayerVo& p = *_playerVo;
    if (p.lastQuitTime == 0) {
        return false;
    }
    const int64_t d = NowUnixSeconds() - p.lastQuitTime;
    // Also a clock behind the stamp (d < 0): nothing.
    if (d < kMinOfflineSeconds) {
        return false;
    }
    const double reward = speed() * static_cast<double>(std::min(d, kMaxOfflineSeconds));
    outlineReward = std::max<int64_t>(countmath::TruncToInt64(reward), 0);
    return true;
}

void GameMgr::ReceiveOutlineReward(bool isDouble) {
    const int64_t reward =
        isDouble ? countmath::SaturatingAdd(outlineReward, outlineReward) : outlineReward;
    // Received once: the pending reward is spent and its gap stamped over.
    outlineReward = 0;
    StampQuitTime();
    AddSon(reward);
}

void GameMgr::ShareFaceBook() {
    _playerVo->lastShareTime = engine::WallClock::UtcNow();
    AddSon(GameConfig::globalConfig.shareGetSonCount);
}
