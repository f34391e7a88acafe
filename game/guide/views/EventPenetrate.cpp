// The guide overlay's touch filter.
#include "game/guide/views/EventPenetrate.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void EventPenetrate::SetTarget(engine::RectTransform* rect) {
    target = engine::Handle<engine::RectTransform>(rect);
}

bool EventPenetrate::IsRaycastLocationValid(engine::Vec2 screenPoint,
                                            const engine::Camera* eventCamera) {
    engine::RectTransform* rect = target.Get();
    // A target that is gone or hidden leaves nothing to pass through to.
    if (rect == nullptr || !rect->gameObject().activeInHierarchy()) {
        return true;
    }
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, eventCamera,
                                                                       screenPoint);
}
