// One gift pack's layout (the template named by the gift's productName): its title, the regular
// price crossed out, the price, and a row per reward (sons, coins, stun charges), each row shown
// only when the pack holds that reward. Its buy button starts the store purchase; the reward
// itself comes through the purchase dispatch.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GiftConfig.h"

#include <cstdint>

namespace engine {
class Button;
class Text;
} // namespace engine

class GiftItem : public engine::Component {
public:
    engine::Handle<engine::Text> worthText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> peopleRewardCount;
    engine::Handle<engine::Text> coinRewardCount;
    engine::Handle<engine::Text> flashRewardCount;
    engine::Handle<engine::Button> buyBtn;
    engine::Handle<engine::Button> closeBtn;
    GiftConfig config;

    // Fills the layout from the gift record `id`; false when there is none.
    bool Init(int32_t id);
    void OnClickBuyGiftBtn();
    void OnClickCloseBtn();

protected:
    void Awake() override;
    // The store's price list may arrive after the layout was filled: the price is shown again
    // each time the pack shows.
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowPrice();

    bool wired_ = false;
};
