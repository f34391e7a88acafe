// The purchase confirmation of a shop item or skill (data: its id in decimal; below 100 a skill
// number): name, description and price; buying pays and closes, and without the money the price
// blinks red and the window stays. A skill at its last level shows its current level without a
// price.
#pragma once

#include "game/ui/views/Dialog.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
class RedBlink;

class SureBuyDialog : public Dialog {
public:
    engine::Handle<engine::Text> description;
    engine::Handle<engine::Text> nameText;
    // The price row, and its label that blinks.
    engine::Handle<engine::GameObject> price;
    engine::Handle<engine::Text> priceText;
    engine::Handle<RedBlink> redBlink;
    engine::Handle<engine::Button> buyBtn;
    // The item id or skill number shown (named so beside the object id every component has).
    int32_t itemId = 0;

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void OnClickBuyBtn();
    std::string_view ClassName() const override { return "SureBuyDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
