// The idle game's clock, without the scene: once a second it adds the production speed to the
// sons (carrying the fraction), every frame it advances the ad speed buff, and once the first
// tutorial guide is over it saves and requests a boss each time the boss interval runs out.
// GameController drives it from its Update; tests drive it with the engine's fixed step.
#pragma once

#include "game/core/BossAttackType.h"

#include <cstdint>
#include <functional>

struct Boss;

class ProductionClock {
public:
    float lastSpawnBossTime = 0.0f; // game clock when the boss timer last restarted
    float timer = 0.0f;             // time since the last production tick
    double count = 0.0;             // fractional sons carried from tick to tick

    // Writes the archive (set by the scene to the archive manager and ReportSave; tests count
    // calls).
    std::function<void()> saveGame;
    // Asks for a new boss (the boss rules' CreateBoss).
    std::function<void()> createBoss;

    // One frame, with the engine's frame time and game clock.
    void Frame();
    // Skills record their state, the quit time is stamped, then the archive is written.
    void OnSaveGame();
    // Tells the player about a save that failed, once until a save succeeds again (the log has
    // said why): raises TipContentEvent with "saveFailedTip". The next save point tries again.
    void ReportSave(bool saved);
    // A boss whose death is recorded restarts the boss timer.
    void OnBossHurt(BossAttackType type, Boss& boss);

    // The whole sons and the carried fraction one tick adds at `speed`; the fraction of a
    // speed that is not finite is 0, and the whole part is never negative and saturates at the
    // largest 64-bit count.
    static void SplitSpeed(double speed, int64_t& whole, double& fraction);

    // The boss timer's saves are at least this far apart on the game clock, however short the
    // interval and however long it retries for want of sons.
    static constexpr float MinTimerSaveInterval = 1.0f;

private:
    void ProductionTick();
    void AdSpeedBuffStep();
    void BossTimerStep();

    bool saveFailing_ = false;       // the last save failed and the player was told
    bool timerSaved_ = false;        // the boss timer has saved at least once
    float lastTimerSaveTime_ = 0.0f; // game clock of the boss timer's last save
};
