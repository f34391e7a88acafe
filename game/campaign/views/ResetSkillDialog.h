// Offers to end a skill's cooldown at once, for coins or for a rewarded ad. Its data is the skill
// number (1 to 4).
#pragma once

#include "game/shop/AwardRules.h"
#include "game/ui/views/BaseWindows.h"

#include <cstdint>

namespace engine {
class Button;
class Text;
} // namespace engine

class ResetSkillDialog : public BaseWindows {
public:
    // The ad button and the rules behind it (kind RefreshSkill; recharge and uses set on the
    // layout).
    engine::Handle<engine::Button> awardBtn;
    AwardRules award{AwardType::RefreshSkill, 300.0f, 5};
    engine::Handle<engine::Text> coinCountText;
    engine::Handle<engine::Button> payBtn;
    engine::Handle<engine::Button> closeBtn;
    int32_t skillId = 0;

    ResetSkillDialog() = default;
    ResetSkillDialog(const ResetSkillDialog& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "ResetSkillDialog"; }

    void OnClickPayToReset();
    void OnClickCloseBtn();

protected:
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool wired_ = false;
};
