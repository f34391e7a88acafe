// The boss information window.
#include "game/achieve/views/BossInfoDialog.h"

#include "engine/ui/LocalizedText.h"

void BossInfoDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    if (infoText) {
        infoText->Apply();
    }
}

void BossInfoDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    infoText = map.Remap(infoText);
}
