// The offline reward: "+" and the earnings in the short number form, a receive button that takes
// them once, and an Award button (OfflineDoubleReward) that takes them twice for an ad.
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class Award;

class OfflineRewardDialog : public Dialog {
public:
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Button> receiveBtn;
    engine::Handle<Award> award;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnClickReceiveBtn();
    std::string_view ClassName() const override { return "OfflineRewardDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
