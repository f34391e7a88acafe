/*
 * Resolves a localization term into a Text, remembering the localization revision it used so that
 * Update repeats the work only after that number changes.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::SetTerm(std::string_view key) {
    term.assign(key);
    Apply();
}

void LocalizedText::Apply() {
    // Recorded before the early return, so an object without a Text or a term is not retried each
    // frame.
    seen_ = Localization::Revision();
    Text* t = target.Get();
    if (t == nullptr) {
        t = gameObject().GetComponent<Text>();
    }
    if (t == nullptr || term.empty()) {
        return;
    }
    Localization::Translate(term, buffer_);
    t->SetText(buffer_);
}

void LocalizedText::OnEnable() {
    Apply();
}

void LocalizedText::Update() {
    if (Localization::Revision() != seen_) {
        Apply();
    }
}

void LocalizedText::RemapReferences(const CloneMap& map) {
    target = map.Remap(target);
}

} // namespace engine
