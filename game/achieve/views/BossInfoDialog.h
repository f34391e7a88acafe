// The boss information window: how many followers the chosen boss scared off (the localized
// text "BossKillInfo" with the parameter "bossKillInfo", set by the boss button before it opens
// the window), closed by its button or by back.
#pragma once

#include "game/ui/views/Dialog.h"

#include <cstdint>

namespace engine {
class Image;
class LocalizedText;
} // namespace engine

class BossInfoDialog : public Dialog {
public:
    engine::Handle<engine::LocalizedText> infoText;
    // The chosen boss's picture (ui/achieve/boss<id>.svg).
    engine::Handle<engine::Image> avatar;
    // The boss the button chose, set before it opens the window (the window takes no data).
    static inline int32_t bossId = 1;

    void OnEnter(int order, std::string_view data) override;
    std::string_view ClassName() const override { return "BossInfoDialog"; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
