// The stun-gun dialog: sells one stun charge (flash) for sons at a price that grows tenfold
// with every charge held, up to the most the player can hold. Its text says the price, or that
// the charges are full.
#pragma once

#include "game/ui/views/Dialog.h"

#include <string>

namespace engine {
class LocalizedText;
} // namespace engine
class RedBlink;

class StungunDialog : public Dialog {
public:
    // The terms of the two texts the description shows.
    std::string maxtip = "MaxFlashCountTip";
    std::string flashNeedCount = "FlashNeedSonCount";
    engine::Handle<engine::LocalizedText> des;
    // Blinks the price when the sons do not reach it.
    engine::Handle<RedBlink> redBlink;
    engine::Handle<engine::Button> payBtn;

    StungunDialog() = default;
    StungunDialog(const StungunDialog& other);

    void Register() override;
    void OnEnter(int order, std::string_view data) override;
    void Topay();
    std::string_view ClassName() const override { return "StungunDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
