// The rectangle marker: size and lower-left corner on the root canvas.
#include "game/core/views/UIRectPosition.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/views/UtilsCoordinates.h"

namespace {

engine::Canvas* TopCanvas(engine::Transform& from) {
    engine::Canvas* top = nullptr;
    for (engine::Transform* t = &from; t != nullptr; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) {
            top = c;
        }
    }
    return top;
}

} // namespace

void UIRectPosition::Awake() {
    if (const auto* rt = GetComponent<engine::RectTransform>()) {
        const engine::Vec2 size = rt->size();
        width = size.x;
        heigth = size.y;
    }
    parent = TopCanvas(transform());
    UpdatePos();
}

void UIRectPosition::UpdatePos() {
    engine::Canvas* canvas = parent.Get();
    const auto* rt = GetComponent<engine::RectTransform>();
    if (canvas == nullptr || rt == nullptr) {
        return;
    }
    // The transform follows the anchors only once the layout is reconciled (a parent may have
    // been resized since the anchored position was set).
    rt->Reconcile();
    engine::Vec2 point;
    if (!UtilsCoordinates::WorldPositionToUIposition(*canvas, canvas->worldCamera(),
                                                     transform().position(), point)) {
        return;
    }
    x = point.x - rt->pivot.x * width;
    y = point.y - rt->pivot.y * heigth;
}
