// The doubled-sons offer: as many sons as the player has, for coins at the price of their tier
// (capped at rewardPeopleLimitCount), or for an ad (its Award button, AddSon) while the count is
// below rewardPeopleHideAdBtnCount.
#pragma once

#include "game/ui/views/Dialog.h"

#include <cstdint>

namespace engine {
class Button;
class Text;
} // namespace engine
class Award;

class DoublePeopleDialog : public Dialog {
public:
    engine::Handle<engine::Text> priceText;
    engine::Handle<Award> award;
    engine::Handle<engine::Button> buyBtn;
    int64_t rewardCount = 0;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnClickBuyDoublePeople();
    std::string_view ClassName() const override { return "DoublePeopleDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
