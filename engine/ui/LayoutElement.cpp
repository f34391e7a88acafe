// Layout elements tell the layout pass when they come and go.
#include "engine/ui/LayoutElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::OnEnable() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        LayoutRebuilder::MarkForRebuild(*rt);
    }
}

void LayoutElement::OnDisable() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        LayoutRebuilder::MarkForRebuild(*rt);
    }
}

} // namespace engine
