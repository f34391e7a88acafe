// The over-events that end a tutorial step, and the two named trigger events. The enumerator's
// name is what travels on the guide events and what a step's overEvent holds.
#pragma once

#include <cstdint>
#include <string_view>

enum class GuideOverEventEnum : int32_t {
    Click = 0,
    FirstClick = 1,
    ClickBGPlus = 2,
    ClickHouseFifteen = 3,
    ClickHouseThirtyteen = 4,
    OpenOneHouseScene = 5,
    ClickBathRoom = 6,
    ClickBackSceneBtn = 7,
    FirstRole = 8,
    FirstRoleUnclock = 9,
    GetFirstGirl = 10,
    TeaseGirl = 11,
    ClickBattleBtn = 12,
    OpenSpawnPanel = 13,
    ClickGuideDesc = 14,
    ClickProp1Btn = 15,
    MoveComplete = 16,
    BossDie = 17,
    ClickFlashBtn = 18,
    OpenShopPanel = 19,
    ClickItem = 20,
    OpenBattlePanel = 21,
    AttackMap = 22,
    ReceiveReward = 23,
    ClickSkill1Btn = 24,
};

enum class GuideTriggerEvent : int32_t {
    Auto = 0,
    FirstLoginGame = 1,
};

// The enumerator's name; empty for a value outside the enumeration.
std::string_view GuideOverEventName(GuideOverEventEnum e);
std::string_view GuideTriggerEventName(GuideTriggerEvent e);
