// The boss information window: how many followers the chosen boss scared off (the localized
// text "BossKillInfo" with the parameter "bossKillInfo", set by the boss button before it opens
// the window), closed by its button or by back.
#pragma once

#include "game/ui/views/Dialog.h"

namespace engine {
class LocalizedText;
}

class BossInfoDialog : public Dialog {
public:
    engine::Handle<engine::LocalizedText> infoText;

    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "BossInfoDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
