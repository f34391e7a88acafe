// Role progression operations.
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

void GameMgr::AddTeaseValue(int32_t girlId, int32_t amount) {
    auto& girls = _playerVo->girls;
    const int32_t index = girlId % 100 - 1;
    if (!girls || index < 0 || static_cast<size_t>(index) >= girls->size() || !(*girls)[index]) {
        return;
    }
    girl& g = *(*girls)[index];
    g.value += amount;
    if (g.value2 >= 0) {
        g.value2 += amount;
    }
    _events.TeaseValueChangeEvent.Raise(girlId, g.value);
    _events.SpeedChangeEvent.Raise();
    // The unlock red dot (OpenRedDot) joins here with the rest of the role operations.
}
