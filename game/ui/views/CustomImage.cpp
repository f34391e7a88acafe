// The polygon-shaped image.
#include "game/ui/views/CustomImage.h"

#include "engine/render/PolygonCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

// Tests a touch against the polygon in world space, fetching the collider on first use and keeping
// its handle. While no collider is found, touches are refused and the next call searches again.
bool CustomImage::IsRaycastLocationValid(engine::Vec2 screenPoint,
                                         const engine::Camera* eventCamera) {
    if (!lookedUp_ || !_polygon) {
        _polygon = engine::Handle<engine::PolygonCollider2D>(
            gameObject().GetComponent<engine::PolygonCollider2D>());
        lookedUp_ = true;
    }
    if (!_polygon) {
        return false;
    }
    const engine::Vec2 world =
        engine::RectTransformUtility::ScreenToWorldPoint(eventCamera, screenPoint);
    return _polygon->OverlapPoint(world);
}
