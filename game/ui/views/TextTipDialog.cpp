// The text tip.
#include "game/ui/views/TextTipDialog.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "game/ui/views/UIMgr.h"

// Shows the translation of the term passed as data, through content if it is set and otherwise
// straight on the label, then starts a coroutine that closes the top window after kShowSeconds.
void TextTipDialog::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    if (content) {
        if (!content->target && tipContent) {
            content->target = tipContent;
        }
        content->SetTerm(data);
        content->Apply();
    } else if (tipContent) {
        tipContent->SetText(engine::Localization::Translate(data));
    }
    // The same instance can be entered again, and an older timer would cut the new tip short.
    StopAllCoroutines();
    StartCoroutine(CloseLater());
}

engine::Routine TextTipDialog::CloseLater() {
    co_await engine::WaitForSeconds{kShowSeconds};
    UIMgr::instance().CloseWindows();
}

void TextTipDialog::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    tipContent = map.Remap(tipContent);
    content = map.Remap(content);
}
