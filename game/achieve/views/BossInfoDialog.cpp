// The boss information window.
#include "game/achieve/views/BossInfoDialog.h"

#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/UiTemplates.h"

#include <string>

// Refreshes the window for the boss in the static bossId each time it is entered: the text is
// applied again to pick up the parameter just set, and a picture that fails to load leaves the old
// one.
void BossInfoDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    if (infoText) {
        infoText->Apply();
    }
    if (avatar) {
        if (auto sprite = engine::LoadUiSprite("ui/achieve/boss" + std::to_string(bossId) + ".svg",
                                               180, 180)) {
            avatar->sprite = sprite;
        }
    }
}

void BossInfoDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    infoText = map.Remap(infoText);
    avatar = map.Remap(avatar);
}
