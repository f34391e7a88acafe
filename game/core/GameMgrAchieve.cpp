// Achievement rewards and the count of stages waiting to be received.
#include "engine/base/Log.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

// Pays out one stage of an achievement and keeps the count of stages still waiting. ReceiveAchieve
// checks the ids and the stage's state, pays by reward type, writes the new state back and raises
// the receive event last. A negative count is refused with an error and the old one stays, so
// lowering 0 changes nothing and raises no tip event.
void GameMgr::SetAchieveRedCount(int32_t value) {
    if (value < 0) {
        engine::Log::Error("red dot is wrong");
        return;
    }
    _achieveRedCount = value;
    _events.redAchieveTipChangeEvent.Raise();
}

void GameMgr::ReceiveAchieve(int32_t id, int32_t index, bool isAd) {
    auto& states = _playerVo->achieveStates;
    const AchieveConfigs* cfg = GameConfig::FindAchieve(id);
    if (!states || !cfg || id < 1 || static_cast<size_t>(id) > states->size() || index < 0) {
        return;
    }
    IntList& list = (*states)[static_cast<size_t>(id - 1)];
    if (!list || static_cast<size_t>(index) >= list->size() ||
        static_cast<size_t>(index) >= cfg->rewardCounts.size()) {
        return;
    }
    const int32_t s = (*list)[static_cast<size_t>(index)];
    // A stage not reached yet (-1) has nothing to give.
    if (s == 2 || s < 0) {
        return;
    }
    // States 1 and 3 have been claimed before and pay again only for an ad; state 0 pays either
    // way.
    if ((s == 1 || s == 3) && !isAd) {
        return;
    }
    const float r = cfg->rewardCounts[static_cast<size_t>(index)];
    int32_t next = s;
    switch (cfg->rewardType) {
    // Coins can be paid three times, as the state goes 0, 1, 3, 2: with r = 50 that makes 150, and
    // the red count falls on the first step only.
    case 0:
        if (s == 0) {
            next = 1;
            SetAchieveRedCount(_achieveRedCount - 1);
        } else if (s == 1) {
            next = 3;
        } else if (s == 3) {
            next = 2;
        }
        AddCoin(countmath::TruncToInt32(r), true);
        break;
    case 1:
    case 2:
    case 3:
        if (cfg->rewardType == 1) {
            _playerVo->achiveRewardSpeedMul += r;
            _events.SpeedChangeEvent.Raise();
        } else if (cfg->rewardType == 2) {
            _playerVo->rewardCritDamageMul += r;
            _events.rewardCritDamageMulChangeEvent.Raise();
        } else {
            _playerVo->rewardAttackMul += r;
            _events.rewardAttackMulChangeEvent.Raise();
        }
        SetAchieveRedCount(_achieveRedCount - 1);
        next = 2;
        break;
    // An unknown type pays nothing and next still equals s, yet the receive event goes out.
    default:
        break;
    }
    // The reward's events may have touched the lists; look the entry up again.
    IntList& after = (*_playerVo->achieveStates)[static_cast<size_t>(id - 1)];
    if (after && static_cast<size_t>(index) < after->size()) {
        (*after)[static_cast<size_t>(index)] = next;
    }
    _events.ReceiveAchieveEvent.Raise(id, index);
}
