// The achievement tracker: listens to the game manager's events, reads one counter per
// achievement and marks the stages it reaches (state 0, counted in GameMgr::achieveRedCount until
// received). It also makes the tutorial's reports tied to house taps and to role 101's teases.
//
// Created once after the main panel opens and never unsubscribes while it lives; destroying it
// (tests) unsubscribes.
#pragma once

#include "game/achieve/AchieveType.h"

#include <cstdint>

struct Boss;

class AchievementSystem {
public:
    AchievementSystem() = default;
    ~AchievementSystem();
    AchievementSystem(const AchievementSystem&) = delete;
    AchievementSystem& operator=(const AchievementSystem&) = delete;

    // Subscribes, creates the missing stage lists and counts the reached, unreceived stages.
    void Init();

private:
    // Marks the stages of achievement `type` that counter value `v` reaches.
    static void UpdateAchieve(AchieveType type, int64_t v);

    void OnSpeedChange();
    void OnSonChange();
    void OnClickHouse();
    void OnTeaseValueChange(int32_t roleId, int32_t value);
    void OnItemSell(int32_t kind, int32_t itemId);
    void OnBossDie(Boss& boss);
    void OnPassLevel();
    void OnSecMaxAtt();
    void OnSecMaxCrit();
    void OnTenMaxTap();
    void OnRefreshSkill(int32_t skillId);

    bool subscribed_ = false;
};
