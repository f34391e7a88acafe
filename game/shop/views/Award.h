// A rewarded-ad button: placed on a window's button next to engine::Button, configured on the
// layout with the kind of reward, the recharge time and the stored uses, and given a data string
// by its window that names what to reward. A click shows an ad through the SDK facade; the
// reward is granted one frame after the ad was watched to the end.
//
// Template fields: "awardType" (an AwardType name: "AddCoin", "LevelDoubleReward", ...), "cd"
// (seconds for one use to come back), "maxTimes" (stored uses), "data" (a fixed data string).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/shop/AwardRules.h"
#include "game/shop/AwardType.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
}

class Award : public engine::Component {
public:
    AwardType awardType = AwardType::AddCoin;
    float cd = 300.0f;
    int32_t maxTimes = 3;
    std::string data;

    Award() = default;
    // A copy starts with full uses and no pending reward; its click is wired in its own Awake.
    Award(const Award& other);

    // The data string the reward reads (a level, a skill, "3.2.0", a son count, a role id).
    void SetParams(std::string_view value);
    void OnClickAwardBtn();

    int32_t currentTime() const { return rules_.currentTime; }
    float lastAdTime() const { return rules_.lastAdTime; }
    // Rewards watched but not yet granted (granted in the next frame's Update).
    size_t PendingCount() const { return rules_.PendingCount(); }
    // The rules underneath (tests replace their hooks).
    AwardRules& rules() { return rules_; }

protected:
    void Awake() override;
    void Update() override;

private:
    AwardRules rules_{AwardType::AddCoin, 300.0f, 3};
    bool wired_ = false;
};
