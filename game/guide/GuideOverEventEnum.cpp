// Names of the guide's over-events and trigger events.
#include "game/guide/GuideOverEventEnum.h"

#include <array>

namespace {

// Maps over-events and triggers to the names that are compared with the guide table's texts. This
// array is indexed by the enumerator's value, so its order and length must follow
// GuideOverEventEnum.
constexpr std::array<std::string_view, 25> kOverNames = {
    "Click",
    "FirstClick",
    "ClickBGPlus",
    "ClickHouseFifteen",
    "ClickHouseThirtyteen",
    "OpenOneHouseScene",
    "ClickBathRoom",
    "ClickBackSceneBtn",
    "FirstRole",
    "FirstRoleUnclock",
    "GetFirstGirl",
    "TeaseGirl",
    "ClickBattleBtn",
    "OpenSpawnPanel",
    "ClickGuideDesc",
    "ClickProp1Btn",
    "MoveComplete",
    "BossDie",
    "ClickFlashBtn",
    "OpenShopPanel",
    "ClickItem",
    "OpenBattlePanel",
    "AttackMap",
    "ReceiveReward",
    "ClickSkill1Btn",
};

} // namespace

std::string_view GuideOverEventName(GuideOverEventEnum e) {
    // A negative value becomes a huge index and fails the bound check: 24 gives "ClickSkill1Btn",
    // while 25 and -1 give an empty name.
    const auto i = static_cast<size_t>(e);
    return i < kOverNames.size() ? kOverNames[i] : std::string_view{};
}

std::string_view GuideTriggerEventName(GuideTriggerEvent e) {
    switch (e) {
    case GuideTriggerEvent::Auto:
        return "Auto";
    case GuideTriggerEvent::FirstLoginGame:
        return "FirstLoginGame";
    }
    return {};
}
