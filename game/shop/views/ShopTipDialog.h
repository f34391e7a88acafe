// The information window of a shop item or skill (data: its id in decimal; below 100 a skill
// number): name and description, and for a locked one the hint of how it unlocks.
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class Text;
}

class ShopTipDialog : public Dialog {
public:
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> warnTipText;

    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "ShopTipDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
