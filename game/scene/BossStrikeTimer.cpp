// The boss strike clock.
#include "game/scene/BossStrikeTimer.h"

#include "game/core/Boss.h"
#include "game/core/GameMgr.h"

// Adds up frame time until the interval is reached, then keeps the remainder: 2.1 becomes 0.1. A
// strike due from a dead boss is used up without effect.
int64_t BossStrikeTimer::Update(Boss& boss, float deltaTime) {
    timer += deltaTime;
    if (timer < kInterval) {
        return -1;
    }
    timer -= kInterval;
    if (boss.hp <= 0.0f) {
        return -1;
    }
    return GameMgr::instance().BossAttackSon(boss);
}
